// app/relaunch_fake: the test hook of the relaunch.
#pragma once

// relaunchSearch starts program instead of the own executable (null: the own
// executable again). The text is not copied; it must stay readable while it
// is in use.
void relaunch_fake_program(const char *program);
