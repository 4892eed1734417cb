#pragma once
// The configuration fixture lives in tests/support; this name stays for
// tests that include it from beside them.
#include "support/config_fixture.h"
