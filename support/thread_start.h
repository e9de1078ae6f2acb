// support/thread_start: starting a detached thread, the one way the program
// starts its threads (the look-up workers and the search threads). Tests make
// the next starts fail through support/thread_fake.h.
#pragma once

#include <system_error>
#include <thread>

// true when the test hook asks this start to fail; takes one such failure.
bool thread_start_failure_due(void);

// Runs body(arg) on a new detached thread. false when no thread could be
// started: arg then still belongs to the caller.
template <typename Arg>
bool thread_start(void (*body)(Arg *), Arg *arg)
{
    if (thread_start_failure_due())
        return false;
    try {
        std::thread(body, arg).detach();
        return true;
    } catch (const std::system_error &) {
        return false;
    }
}
