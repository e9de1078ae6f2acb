// Shared test support: a thread that interrupts the thread that started it
// with SIGUSR1 every few milliseconds, through a handler installed without
// SA_RESTART, so that whatever wait that thread is in returns early with
// EINTR. Header only, for tests that link no test library.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

struct signal_pester {
    struct sigaction previous;
    std::atomic<bool> done{false};
    std::thread thread;
};

inline void ignoreSignal(int) {}

inline void startPester(signal_pester *pester, int everyMs)
{
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = ignoreSignal;  // no SA_RESTART: the signal interrupts the wait
    sigaction(SIGUSR1, &action, &pester->previous);
    const pthread_t waiter = pthread_self();
    pester->done = false;
    pester->thread = std::thread([pester, waiter, everyMs] {
        while (!pester->done) {
            pthread_kill(waiter, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
        }
    });
}

// Ends the pestering and puts the earlier handler back.
inline void stopPester(signal_pester *pester)
{
    pester->done = true;
    pester->thread.join();
    sigaction(SIGUSR1, &pester->previous, nullptr);
}
