#pragma once
// The printer: a device name is a file path, except the DOS names of the
// printer itself ("PRN", "LPT1" to "LPT9", case ignored), which stand for
// the printer device of this machine. That device is set by
// set_printer_device, else taken from the environment variable YLVPRINTER
// (a file or device path, such as /dev/usb/lp0 or a spool file); by
// default none is set, and a printer name then resolves to nothing.

#include <string>
#include <string_view>

namespace platform {

// "PRN" or "LPT" and one digit 1-9, case ignored.
bool is_printer_name(std::string_view name);
// The path a device name opens: a printer name's device ("" while none is
// set), any other name as given.
std::string printer_path(std::string_view name);
// Replaces the device behind the printer names; "" sets none (the
// environment is then not consulted again).
void set_printer_device(std::string_view path);

}  // namespace platform
