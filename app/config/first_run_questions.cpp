// The questions of the first-run installation. Each answer is appended to
// the main file as a configuration line and applied through that line's own
// handler, so that this run gets what a later read of the file gives.

#include <cstdio>
#include <cstring>

#include "app/config/area_definitions.h"
#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/config/first_run.h"
#include "yall/checksum.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/video.h"
#include "yall/winput.h"
#include "yall/ystring.h"
#include "yall/yfile.h"
#include "ymb3/msgbase.h"

namespace {

// The question window: a frame across the screen, the prompt on its first
// row and the answer behind "> " on the second.
constexpr int kWindowAttr = 0x1F;
constexpr int kBorderAttr = 0x1E;

// Carries the open main file through the questions, so that an answer reaches the file and the
// running configuration in one step. When AskInstallLine returns anything but 0, the method
// returns false with nothing written or applied. The answer buffer is shared, so each question
// overwrites the one before.
class Installer {
 public:
  explicit Installer(yfile& out) : out_(out) {}

  // Asks; on an answer writes "keyword answer" and applies it. False when
  // the user gave up.
  bool ask(const char* prompt, const char* keyword) {
    if (AskInstallLine(prompt, answer_, kInstallAnswerMax) != 0) return false;
    out_.printf("%s %s\n", keyword, answer_);
    apply(keyword, answer_);
    return true;
  }

  bool ask_netmail() {
    if (AskInstallLine("Please enter the path to your *.MSG netmail area:", answer_, kInstallAnswerMax) != 0)
      return false;
    // The fixed words below take 29 characters; with a 77-character answer and the terminator that
    // makes 107 of the 141 bytes.
    char value[kInstallAnswerMax + 64];
    std::snprintf(value, sizeof value, "NETMAIL \"Netmail\" 0 Net Opus %s", answer_);
    out_.printf("AREADEF %s\n", value);
    apply("AREADEF", value);
    return true;
  }

  bool ask_area_list() {
    if (AskInstallLine("Please enter the path *and* filename of your AREAS.BBS file:", answer_, kInstallAnswerMax) !=
        0)
      return false;
    out_.printf("AREAFILE AreasBBS %s\n", answer_);
    char value[kInstallAnswerMax + 16];
    std::snprintf(value, sizeof value, "AreasBBS %s", answer_);
    // Read straight into the program's area list, without the keyword dispatch, so the value
    // starts at the program name and leaves out AREAFILE.
    ReadAreaFile(*ProgramAreaList(), value);
    return true;
  }

 private:
  static void apply(const char* keyword, const char* value) {
    char line[kInstallAnswerMax + 64];
    // The dispatch gets a writable copy, which leaves the caller's text untouched.
    copy_bounded(line, value, sizeof line);
    DispatchKeyword(keyword_crc(keyword), keyword[0], line);
  }

  yfile& out_;
  char answer_[kInstallAnswerMax + 1] = {};
};

}  // namespace

int AskInstallLine(const char* prompt, char* answer, int maximum) {
  // Cleared first, so that Esc or a window that fails to open leaves an empty answer.
  answer[0] = 0;
  const int columns = Video().columns > 0 ? Video().columns : 80;
  const int rows = Video().rows > 0 ? Video().rows : 25;
  ywindow window;
  // Four rows near the middle: 25 rows give r1 = 10 and r2 = 13, the frame plus two rows for
  // prompt and answer.
  window.r1 = rows / 2 - 2;
  window.r2 = window.r1 + 3;
  window.c1 = 0;
  window.c2 = columns - 1;
  window.box = 0;
  window.window_attr = kWindowAttr;
  window.border_attr = kBorderAttr;
  if (window.open() != 0) return -1;
  window.print_at(0, 1, kWindowAttr, prompt);
  window.print_at(1, 1, kWindowAttr, ">");

  ystring text;
  ywinput2 form(&window);
  form.setup(kWindowAttr, kWindowAttr, kWindowAttr, ' ', 0);
  form.add_field(1, 1, 3, columns - 6, &text, maximum + 1, kCaseNone, kEntryNormal);
  const int accepted = form.run(0);
  // Closed before the result is tested, so Esc and Enter both take the window down.
  window.close();
  if (!accepted) return -1;
  copy_bounded(answer, text.text(), static_cast<size_t>(maximum) + 1);
  return answer[0] ? 0 : 1;
}

int AskFirstRunQuestions() {
  char main_path[kPathBufSize];
  if (!join_path(main_path, g_config->home_dir, g_config->main_file))
    copy_bounded(main_path, g_config->main_file, sizeof main_path);
  yfile out;
  // Append mode keeps the lines that detection wrote.
  if (!out.fopen(main_path, "at", g_config->file_share_mode)) return 0;

  Installer installer(out);
  // A reference, not a copy: the checks below see what earlier answers have already applied.
  const ConfigRecord& r = *g_config;
  if (r.user_names.empty() && !installer.ask("Please enter your name:", "USERNAME")) return -1;
  if (r.aka_list.empty() && !installer.ask("Please enter your FidoNet address:", "ADDRESS")) return -1;
  AreaDefinitionTarget& areas = *ProgramAreaList();
  if (areas.area_count() == 0 && !(installer.ask_netmail() && installer.ask_area_list())) return -1;

  // Taken only after the area questions, because the areas they add can bring in formats whose
  // base directory must then be asked for.
  const uint32_t formats = areas.formats_in_use();
  // Asked only when the format is in use and its directory is still empty; the three checks after
  // it follow the same rule.
  if ((formats & kFormatHudson) && !*r.hudson_dir &&
      !installer.ask("Please enter the path to your Hudson msgbase files:", "HUDSONPATH"))
    return -1;
  if ((formats & kFormatYelvbase) && !*r.yelvbase_dir &&
      !installer.ask("Please enter the path to your Yelvbase msgbase files:", "YELVBASEPATH"))
    return -1;
  if ((formats & kFormatJam) && !*r.jam_dir &&
      !installer.ask("Please enter the path where NET/ECHOMAIL.JAM can be placed:", "JAMPATH"))
    return -1;
  if ((formats & kFormatPcb) && !*r.pcboard_dir &&
      !installer.ask("Please enter the path to PCBoard:", "PCBOARDPATH"))
    return -1;
  out.fclose();
  return 0;
}
