// The command line and YLVCMD: splitting into words, the option table, the
// usage text and the keystacking syntax.

#include "app/cmdline.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/core/run_options.h"
#include "app/core/version.h"
#include "yall/fatal.h"
#include "yall/keyboard.h"
#include "yall/keyword.h"
#include "yall/paths.h"
#include "yall/strutil.h"

namespace {

// The environment value and each argument are looked at up to this length.
constexpr size_t kWordLimit = 255;

// The cast keeps characters above 127 from reaching toupper as negative values, for which it is
// undefined.
int upper(char c) { return std::toupper(static_cast<unsigned char>(c)); }

// The loop stops at the first difference or at the end of either text, so the texts are equal when
// both have ended: "install" matches "INSTALL", but "INSTALLX" does not.
bool equal_nocase(const char* a, const char* b) {
  while (*a && *b && upper(*a) == upper(*b)) ++a, ++b;
  return *a == 0 && *b == 0;
}

// find_nocase takes the needle first, the reverse of the order here.
bool contains_nocase(const char* text, const char* needle) { return find_nocase(needle, text) != nullptr; }

// A decimal value of an option: an optional sign and digits; anything
// else ends it (an empty value is 0).
int32_t decimal(const char* text) {
  // strtol stops at the limits of long; the two tests below matter where long is wider than 32
  // bits. There "3000000000" becomes 2147483647 instead of wrapping to a negative number.
  long value = std::strtol(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// A keystacking word goes to the buffer with a blank behind it. A word that
// does not fit is left out whole: half a word would stack other keys than
// the ones asked for.
void append_keystack(const char* word) {
  RunOptions& o = run_options();
  const size_t used = std::strlen(o.keystack);
  const size_t length = std::strlen(word);
  // used + length + 1 is the index of the new terminator, so it must lie inside the array. With 10
  // characters present, a word of 3 puts its blank at 13 and the terminator at 14, which needs an
  // array of at least 15.
  if (used + length + 1 >= sizeof o.keystack) return;
  std::memcpy(o.keystack + used, word, length);
  o.keystack[used + length] = ' ';
  o.keystack[used + length + 1] = 0;
}

// Takes the word without its "-" or "/". The text must be writable, which is why ApplySwitch
// passes its own copy.
void apply_option(char* text) {
  RunOptions& o = run_options();
  char* key;
  char* cursor = text;
  get_keyword_value(key, cursor, true);
  if (!*key) return;
  // What follows "=" (whole-word options take only this), and the value of
  // the letter options: the rest of the word when nothing follows "=".
  const char* given = cursor;
  const char* value = *given ? given : key + 1;
  // A bare "-M" has an empty value whose first character is the terminator, so it counts as on.
  // "-M-" has the value "-" and counts as off.
  const bool on = value[0] != '-';

  // The whole words must be tested before the letters. Otherwise "NOSCAN" would act as -N, and
  // "EXPORTSOUP" as -E with the start area "XPORTSOUP".
  if (equal_nocase(key, "EXPORTSOUP")) {
    o.soup_export = given[0] != '-';
    return;
  }
  if (equal_nocase(key, "IMPORTSOUP")) {
    o.soup_import = given[0] != '-';
    return;
  }
  if (equal_nocase(key, "INSTALL")) {
    o.install_request = 1;
    o.force_compile = 1;
    // Without a path install_dir keeps what it held; the install request and the forced compile
    // are set either way.
    if (*given) set_dir_path(o.install_dir, given);
    return;
  }
  if (equal_nocase(key, "NOSCAN")) {
    o.no_scan = given[0] != '-';
    return;
  }

  switch (upper(key[0])) {
    case '?':
    case 'H': o.usage_requested = 1; break;
    case 'C': copy_bounded(o.config_path, value, sizeof o.config_path); break;
    // The sense is inverted: -D switches the old keywords off (0), -D- switches them on (1).
    case 'D': o.old_keywords = on ? 0 : 1; break;
    case 'E': copy_bounded(o.startup_area, value, sizeof o.startup_area); break;
    // For a plain "-F" key[1] is the terminator, which gives 1; "-FF" gives 2 and "-F-" gives 0.
    case 'F': o.force_compile = !on ? 0 : upper(key[1]) == 'F' ? 2 : 1; break;
    case 'M': o.mute = on; break;
    // This letter has no off form: "-N-" does the same as "-N".
    case 'N': o.startup_share_mode = 0; break;
    case 'P': o.raise_priority = on; break;
    case 'Q': o.quiet = on; break;
    case 'S': copy_bounded(o.startup_sort_spec, value, sizeof o.startup_sort_spec); break;
    case 'T': o.startup_timeout = decimal(value); break;
    case 'V':
      // -V cancels an earlier -Q, so the later of the two decides about quiet. A plain -V also
      // resets verbose, which needs the second V.
      o.quiet = 0;
      o.verbose = upper(key[1]) == 'V';
      break;
    case 'W': o.write_area_defs = on; break;
    case 'X': o.trace_status = on; break;
    case 'Y': o.verbose_log = on; break;
    case 'Z': o.track_ring_size = decimal(value); break;
    default: break;
  }
}

// Splits the environment value at every character below 33.
void apply_words(const char* text) {
  // The words are cut by writing terminators into the text, so this works on a copy and leaves the
  // environment's own string unchanged.
  char buffer[kWordLimit + 1];
  copy_bounded(buffer, text, sizeof buffer);
  char* p = buffer;
  for (;;) {
    while (*p && static_cast<unsigned char>(*p) < 33) ++p;
    if (!*p) return;
    char* word = p;
    while (*p && static_cast<unsigned char>(*p) >= 33) ++p;
    // This must be noted before the separator is overwritten. Afterwards a cut word and the end of
    // the text look the same, and stepping on would run past the terminator.
    const bool last = *p == 0;
    *p = 0;
    ApplySwitch(word);
    if (last) return;
    ++p;
  }
}

void apply_tracker_options() {
  const RunOptions& o = run_options();
  TrackerSettings& t = tracker_settings();
  // A ring size of -1 leaves the tracker's own value in place, while the two flags below are
  // overwritten in every case.
  if (o.track_ring_size != -1) t.ring_size = o.track_ring_size;
  t.check = o.trace_status != 0;
  t.verbose = o.verbose_log != 0;
}

}  // namespace

void ApplySwitch(const char* word) {
  if (!word || !*word) return;
  char buffer[kWordLimit + 1];
  copy_bounded(buffer, word, sizeof buffer);
  if (buffer[0] != '-' && buffer[0] != '/')
    append_keystack(buffer);
  else
    apply_option(buffer + 1);
}

void ApplyCommandLine(const char* ylvcmd, int argc, char** argv) {
  // The environment goes first, so a later argument overwrites its option values. Keystacking
  // words are appended instead, so those of the environment come before those of the arguments.
  if (ylvcmd && *ylvcmd) apply_words(ylvcmd);
  bool dbridge = false;
  if (argc > 0 && argv[0] && contains_nocase(argv[0], "DBEDIT.EXE"))
    for (int i = 1; i < argc && !dbridge; ++i) dbridge = argv[i] && contains_nocase(argv[i], "INTERNAL");
  run_options().dbridge_editor = dbridge;
  // In D'Bridge editor mode the arguments are not applied as options or keys, but the words of the
  // environment value already have been.
  if (!dbridge)
    for (int i = 1; i < argc; ++i) ApplySwitch(argv[i]);
  // This has to follow the last word, because it copies the final option values to the tracker.
  apply_tracker_options();
}

void ParseCommandLine(int argc, char** argv) { ApplyCommandLine(std::getenv("YLVCMD"), argc, argv); }

// ---- usage text --------------------------------------------------------------

std::string UsageText() {
  static const char* const kOptions[][2] = {
      {"-C<configfile>", "Use a different configuration file."},
      {"-D", "Disable old obsolete configuration keywords."},
      {"-E<echoid>", "Start directly in the specified mail area."},
      {"-EXPORTSOUP", "Export SOUP packets during startup."},
      {"-F  or  -FF", "Force recompile of most (or all with -FF) configuration files."},
      {"-INSTALL[=path]", "Start the quick install procedure. Look in path, if given."},
      {"-IMPORTSOUP", "Import SOUP packets during startup."},
      {"-M", "Mute sounds. Disables all noises in Yelvar."},
      {"-N", "Disable share-compatible file opens during startup."},
      {"-NOSCAN", "Temporarily disable area scan during startup."},
      {"-P", "Increase program priority to run faster."},
      {"-S<sortspec>", "Sorts all mail areas according to the sort specs."},
      {"-T<seconds>", "Set a timeout value. Yelvar will auto-exit after timeout."},
      {"-V  or  -VV", "Verbose or Very verbose (-VV) config compile. Use -VV to debug."},
      {"-W", "Write a YELVAREA.INC file with AREADEF's of all mail areas."},
      {"-X,  -Y,  -Z", "Reserved for debugging purposes."},
  };
  char line[160];
  std::string text;
  std::snprintf(line, sizeof line, "%-41s\n", LongVersionText());
  text += line;
  text += std::string(79, '-') + "\n\n";
  text += "Commandline syntax: YLVLNX [-options] [keystacking]\n\n";
  for (const auto& option : kOptions) {
    // The option column is 16 wide: "-M" is followed by 14 blanks and "-INSTALL[=path]" by one.
    std::snprintf(line, sizeof line, "%-16s%s\n", option[0], option[1]);
    text += line;
  }
  text += "\nAny non-option parameter is stuffed into the keyboard buffer.\n\n";
  return text;
}

void PrintUsage() {
  std::fputs(UsageText().c_str(), stdout);
  std::fflush(stdout);
}

// ---- keystacking ---------------------------------------------------------------

void StuffChar(uint8_t ch) { StuffKey(static_cast<KeyCode>(ScanCodeOfChar(ch) << 8 | ch)); }

// The meaning is decided at each character, not once per word: "a13" stacks the letter a and then
// the key code 13.
void PushKeyStack(const char* text) {
  if (!text) return;
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  const auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
  // A number as a 16-bit code; more digits than a key code holds only keep
  // the low 16 bits.
  const auto number = [&](const char*& p) {
    // Masking at every step keeps the sum at 655359 or less before the next mask, so the 32-bit
    // value cannot overflow however many digits follow. "65537" ends as 1.
    uint32_t n = 0;
    while (is_digit(*p)) n = ((n * 10) + static_cast<uint32_t>(*p++ - '0')) & 0xFFFF;
    return static_cast<KeyCode>(n);
  };
  const auto skip_word = [&](const char*& p) {
    while (*p && !is_blank(*p)) ++p;
  };

  const char* p = text;
  while (*p) {
    const char c = *p;
    if (is_blank(c)) {
      ++p;
    } else if (c == '!') {
      ++p;
      // Keys stacked earlier from the same text go too: "ab!c" leaves just the c.
      FlushTypeAhead();
      ClearStuffedKeys();
    } else if (c == '"' || c == '\'') {
      ++p;
      while (*p && *p != c) StuffChar(static_cast<uint8_t>(*p++));
      // An unclosed quote ends at the terminator, which must not be stepped over or the outer loop
      // would read beyond the text.
      if (*p) ++p;
    } else if (is_digit(c)) {
      StuffKey(number(p));
      skip_word(p);
    } else if (c == '@') {
      ++p;
      if (is_digit(*p)) {
        // A scan code sits in the high byte with a zero character byte: "@59" gives 59 * 256 =
        // 15104.
        StuffKey(static_cast<KeyCode>((number(p) & 0xFF) << 8));
      } else if (*p) {
        StuffKey(static_cast<KeyCode>(ScanCodeOfChar(static_cast<uint8_t>(*p)) << 8));
        ++p;
      }
      skip_word(p);
    } else if (c == '^' || c == '~') {
      ++p;
      if (*p) {
        // Only the character byte: a character below "@" must not turn into
        // an application command code.
        const uint8_t control = static_cast<uint8_t>(upper(*p) - 64);
        // "^@" gives 64 - 64 = 0 and pushes nothing. Characters below "@" wrap within the byte:
        // "^1" gives 49 - 64 = -15, pushed as 241.
        if (control) StuffKey(control);
        ++p;
      }
    } else {
      StuffChar(static_cast<uint8_t>(c));
      ++p;
    }
  }
}
