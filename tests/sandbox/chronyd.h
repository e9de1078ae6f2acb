// tests/sandbox: chronyd as a real NTP server inside the sandbox. It runs
// with -x, so it never touches the clock, and with a config of its own in a
// temporary folder: local stratum 3, allow 127.0.0.0/8, port 123, no command
// port or socket, pid and drift files in that folder.
#pragma once

struct chronyd_server {
    int pid;       // 0 when not running
    char dir[64];  // its temporary folder
};

// Starts chronyd and waits until it answers with stratum 3. bind_address
// null: it serves every address of 127.0.0.0/8, and a responder bound to one
// specific address can still run beside it (the specific binding receives
// that address's packets). Otherwise it binds that address only.
bool chronyd_start(chronyd_server *server, const char *bind_address);
// Stops it by its pid, waits for it and removes its folder.
void chronyd_stop(chronyd_server *server);
