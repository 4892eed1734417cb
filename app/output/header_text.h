#pragma once
// The texts of a message's header as the header view shows it and as the
// write command prints it above a message: the area's title and echo id,
// the number line with the reply links and the attributes, the sender and
// recipient texts with their addresses, and the dates. Both lay them out
// in the same columns (N names, A addresses, D dates, from the
// configuration), so a printed header reads like the one on screen.

#include <cstdint>
#include <string>

class Area;
struct MsgRecord;
struct ftn_node_address;

namespace header_text {

// Cut to width, or padded with blanks to it (a negative width is 0).
std::string fit(std::string text, int width);
std::string cut(std::string text, int width);
std::string trimmed_end(std::string text);

// An address in form 2; one the message wrote with a number out of range
// (given, not empty) as written.
std::string address(const ftn_node_address& a);
std::string address(const ftn_node_address& a, const char* given);

// The area's kind bits of its driver, 0 without one.
uint32_t area_type(const Area* area);
bool internet_area(const Area* area);

// The columns of a header width wide: a negative date column counts from
// the right edge; each column is held within the row and behind the one
// before it, so no field width is negative.
struct Columns {
  int name, address, date, date_width, width;
};
Columns columns(int width);

// The sender or recipient text: "real <address>" for a message that came
// with an RFC header and a real name, the Internet address for one with an
// RFC header only, else the real name or the name.
std::string person(const char* raw, const char* real, const char* inet, const char* name);
// " [board] description " (by the board-number setting) or " description ",
// trimmed, then " (" the area's own address ") ".
std::string title(const Area& area);
// " echo id " or " echo id (AREA line's echo id) ".
std::string echo(const Area& area, const MsgRecord& msg);
// The number line: the message's number or position with the count, its
// reply links and its attribute text, fitted to the columns' width.
std::string number_line(const Area* area, const MsgRecord& msg, const Columns& c);
// The destination in a net area, with " via net/node" when the base's
// stored destination differs from it; empty elsewhere.
std::string destination(const Area* area, const MsgRecord& msg);
// A time in the language table's date format, at most width characters;
// empty for 0.
std::string date(uint32_t when, int width);
// A file attach, file request or update request: the subject lists files.
bool file_message(const MsgRecord& msg);

}  // namespace header_text
