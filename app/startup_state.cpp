// app/startup_state: storage of the process-wide start-up state.
#include "app/startup_state.h"

char ownAddress[START_ADDRESS_SIZE] = "127.0.0.1";
char startAddress[START_ADDRESS_SIZE] = "127.0.0.1";
int searchOnly = 0;
int timerEnabled = 1;
int debugLevel = 0;
HWND mainWindow = nullptr;
