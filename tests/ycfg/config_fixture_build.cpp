// The configuration fixture of the application's tests (ConfigTest),
// compiled into this test program too: the readers of other programs'
// configurations are driven through the same main configuration files.

#include "app/config/config_fixture.cpp"
