// platform/random/random_fake: the test hook of platform/random (both
// builds).
#pragma once

// The next random_fill on any thread fails without asking the system.
void random_fake_fail_next(void);
