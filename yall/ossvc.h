#pragma once
// Small services between the program and the operating system or other
// programs' data: the text clipboard (the editor imports its lines and
// exports a block), the sound device that plays event sounds, the parser of
// the configuration's yes/no words, the number conversions the message-base
// formats need (Microsoft Binary Format singles, binary digit strings), and
// the platform identity with the time-slice release of idle loops.
//
// The clipboard and the sound device reach the system through
// yall/platform/clipboard.h and yall/platform/mci.h.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// ---- clipboard (ossvc_clipboard.cpp) -------------------------------------

// The clipboard's text, taken line by line. Texts are in code page 437.
class clipboard_text {
 public:
  clipboard_text() = default;
  ~clipboard_text() { close(); }
  clipboard_text(const clipboard_text&) = delete;
  clipboard_text& operator=(const clipboard_text&) = delete;

  // Takes the clipboard's text (up to a zero byte, if it holds one); false,
  // and closed, when the clipboard has no text. An open clipboard is closed
  // first.
  bool open();
  // The next line into dest, which holds size bytes: the line with trailing
  // blanks and control characters removed and "\n" appended. A CR, an LF or
  // a CR LF or LF CR pair ends a line. A line longer than size - 2
  // characters comes in pieces of size - 2 characters (each with "\n", none
  // trimmed but the last), so no character is lost. A last line without a
  // line end is returned too. Null when nothing remains, when closed, or when
  // size is below 3 (no room for a character); dest is then unchanged.
  char* next_line(char* dest, size_t size);
  void close();
  bool is_open() const { return remaining_ >= 0; }
  // Replaces the clipboard's contents by the text; false for an empty text
  // or when the clipboard cannot take it.
  bool put(const char* text);

 private:
  std::string data_;          // the text taken from the clipboard
  const char* text_ = nullptr;  // the part not yet returned
  int32_t remaining_ = -1;      // its length; -1 = closed
};

// ---- sound (ossvc_sound.cpp) ------------------------------------------------

// The reply buffer of mci_command holds this many bytes.
constexpr size_t kMciReplySize = 128;

// Sends a multimedia command string. The reply (cleared first; on an error
// the error's text) goes to reply, which holds kMciReplySize bytes, unless it
// is null. True on success.
bool mci_command(const char* command, char* reply);

// The program's one sound device, addressed by the name "noise".
class mci_sound {
 public:
  mci_sound() = default;
  ~mci_sound() { shutdown(); }
  mci_sound(const mci_sound&) = delete;
  mci_sound& operator=(const mci_sound&) = delete;

  // Marks the device initialised; 0.
  int init();
  // Closes an open file; clears the initialised flag.
  void shutdown();
  // Opens a sound file (closing an open one first): 0, or -1 on failure
  // (no player set, file not found).
  int open_file(const char* path);
  // 0, or 0xFFFF when no file was open.
  int close_file();
  // Plays from the start without waiting: 0; 1 when no file is open or the
  // player cannot be started.
  int play();
  // 0; 1 when no file is open or the command failed.
  int stop();
  int pause();
  int resume();
  // True while the file plays; false on any error.
  bool is_playing();

  bool initialised() const { return initialised_ != 0; }
  bool file_open() const { return file_open_ != 0; }

 private:
  int32_t initialised_ = 0;
  int32_t file_open_ = 0;
};

// The sound-file player of the event sounds: owns the sound device.
class sound_player {
 public:
  sound_player();
  ~sound_player();
  sound_player(const sound_player&) = delete;
  sound_player& operator=(const sound_player&) = delete;

  // False when the device did not initialise.
  bool initialised() const { return init_ok_ != -1; }
  int load(const char* path) { return device_->open_file(path); }
  int unload() { return device_->close_file(); }
  int play() { return device_->play(); }
  int stop() { return device_->stop(); }
  bool is_playing() { return device_->is_playing(); }

 private:
  std::unique_ptr<mci_sound> device_;
  int32_t init_ok_ = -1;
};

// Rings the terminal bell (a terminal has no tone generator for tunes).
void sound_beep();

// ---- values and conversions (ossvc.cpp) ------------------------------------

// A configuration switch word: a leading digit gives the decimal number;
// empty (or null), T..., Y..., ON... give 1; other O..., N..., F... give 0;
// AL..., AS... give 2, other A... 3, M... 4; anything else 0 (letters in
// either case).
int32_t parse_switch_value(const char* text);
// The part of total that is left after part, in percent, rounded half up:
// 100 when total is 0. Part must not exceed total.
uint32_t percent_remaining(uint32_t total, uint32_t part);
// The smallest multiple of step above value (a multiple goes to the next
// one); a step of 0 or less gives value.
int32_t next_multiple(int32_t value, int32_t step);
// Hexadecimal digits (either case) behind leading blanks, up to the first
// other character; modulo 2^32.
uint32_t hex_to_int(const char* text);
// The value as binary digits without leading zeros, but at least width of
// them (width is taken as 0 to 32). buffer holds 33 bytes. A value of 0 with
// width 0 gives an empty text. Returns buffer.
char* int_to_binary(char* buffer, uint32_t value, int width);
// A Microsoft Binary Format single (exponent in the top byte, the sign in
// bit 23, 23 mantissa bits under a hidden leading 1) to its integer part,
// the sign ignored: 0 for an exponent of 0 and for values below 1, and
// 0xFFFFFFFF for values of 2^32 and more.
uint32_t mbf_to_long(uint32_t value);
// An integer to a Microsoft Binary Format single (sign bit 0). Bits beyond
// the 24 the format holds are dropped (values of 2^24 and more lose their
// lowest bits).
uint32_t long_to_mbf(uint32_t value);

// Decimal conversions: leading blanks, an optional sign and digits, as
// atol does but held at the 32-bit limits instead of overflowing; and the
// number as text in a static buffer (overwritten by the next call).
int32_t text_to_long(const char* text);
char* number_text(int32_t value);

struct name_value {
  const char* name;
  int32_t value;
};
// In a table of table_bytes bytes of name_value rows, the value of the row
// whose name equals text ignoring case (ASCII rule); false when there is none.
bool lookup_name_value(const char* text, const name_value* table, size_t table_bytes, int32_t* value);

// ---- platform identity (ossvc.cpp) -----------------------------------------

// The numeric platform code that callers compare; it keeps its established
// value, while the name says which system this build runs on.
constexpr int32_t kPlatformCode = 5;

class os_identity {
 public:
  constexpr os_identity() = default;
  int32_t code() const { return code_; }
  const char* name() const { return name_; }
  // The operating system's version numbers (6 and 1 for Linux 6.1).
  int major_version() const;
  int minor_version() const;
  // Gives up the processor for 5 ms (through the platform clock, so a fake
  // clock makes it instant); the keyboard's waiting loops call it between
  // polls.
  static void release_time_slice();

 private:
  int32_t code_ = kPlatformCode;
  const char* name_ = "Linux";
};

// Filled before any code runs (constant initialisation).
extern const os_identity g_os_identity;
