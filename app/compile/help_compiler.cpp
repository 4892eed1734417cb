// The help compiler: two passes over the help source, the first counting
// the topics so that the index can be written ahead of the text, the second
// copying the topics and filling their index records, which are written
// again once their offsets are known.

#include "app/compile/help_compiler.h"

#include <cstdlib>
#include <cstring>

#include "app/compile/help_file.h"
#include "app/compile/raw_lines.h"
#include "app/config/colour_defaults.h"
#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/core/run_options.h"
#include "yall/fatal.h"
#include "yall/keyboard.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "yall/video.h"
#include "yall/yfile.h"

namespace {

constexpr size_t kSourceLineSize = 1024;  // source lines are read in pieces of up to 1023 bytes
constexpr int32_t kStartCategory = 1000;

HelpInstaller g_installer = nullptr;

int share_mode() { return g_config ? g_config->file_share_mode : platform::kShareDenyNone; }

bool is_marker(const char* line, char letter) {
  return line[0] == '*' && to_upper_cp437(line[1]) == letter;
}
bool is_topic_start(const char* line) { return is_marker(line, 'B') && line[2] == ' '; }

// The category and title of a "*B " line.
void fill_record(HelpIndexRecord& record, const char* line, const char* file_name, unsigned line_number) {
  record.category = static_cast<uint16_t>(std::strtol(line + 3, nullptr, 10));
  record.title[0] = '\0';
  const char* comma = std::strchr(line + 3, ',');
  if (!comma) return;
  char title[kSourceLineSize];
  copy_bounded(title, comma + 1, sizeof title);
  trim_right_space(title);
  const char* start = title;
  while (*start == ' ' || *start == '\t') ++start;
  if (std::strlen(start) > kHelpTitleMax)
    ConfigError("\n* %s: Help title \"%s\" cut to %zu characters at line %u.", file_name, start, kHelpTitleMax,
                line_number);
  copy_bounded(record.title, start, sizeof record.title);
}

int64_t count_topics(yfile& source) {
  RawLineReader lines(source, kSourceLineSize);
  int64_t n = 0;
  while (const char* piece = lines.next())
    if (lines.starts_line() && is_topic_start(piece)) ++n;
  return n;
}

bool write_head(yfile& out, const HelpIndexRecord* records, int64_t count) {
  if (out.fwrite("*I\r\n", 1, 4) != 4) return false;
  for (int64_t i = 0; i < count; ++i)
    if (!WriteHelpIndexRecord(out, records[i])) return false;
  return true;
}

// Counts the links of the page the way the viewer lays them out, and
// reports the line at which a page overflows the viewer's link table.
class PageLinks {
 public:
  explicit PageLinks(const char* file_name) : file_name_(file_name) {}
  void new_page() { links_ = HelpLinkTable{}; }
  void line(const char* piece, unsigned line_number) {
    HelpLine text;
    copy_bounded(text, piece, sizeof text);
    trim_right_space(text);
    HelpLine shown;
    bool full_before = links_.dropped > 0;
    LayoutHelpLine(text, 0, shown, links_);
    if (!full_before && links_.dropped > 0)
      ConfigError("\n* %s: Help page with more than %d links at line %u.", file_name_, kHelpMaxLinks, line_number);
  }

 private:
  const char* file_name_;
  HelpLinkTable links_;
};

// The second pass: the topics are copied and their records filled. At most
// `topics` records are filled, even when the source has changed since the
// first pass. Returns the number filled, or -1 when a write failed.
int64_t copy_topics(yfile& source, yfile& out, HelpIndexRecord* records, int64_t topics, const char* file_name) {
  RawLineReader lines(source, kSourceLineSize);
  PageLinks links(file_name);
  int64_t position = HelpHeadSize(topics);
  int64_t filled = 0;
  bool in_topic = false;
  bool copying = false;    // the line the piece belongs to is copied
  bool start_line = false;  // the piece belongs to a "*B " line
  while (const char* piece = lines.next()) {
    if (lines.starts_line()) {
      start_line = false;
      if (is_topic_start(piece) && filled < topics) {
        fill_record(records[filled++], piece, file_name, lines.line_number());
        in_topic = true;
        start_line = true;
        links.new_page();
        copying = true;
      } else if (is_topic_start(piece)) {
        in_topic = false;  // a topic the first pass did not see has no record
        copying = false;
      } else if (in_topic && is_marker(piece, 'E')) {
        in_topic = false;
        copying = true;
      } else if (in_topic && is_marker(piece, 'P')) {
        links.new_page();
        copying = true;
      } else {
        if (in_topic) links.line(piece, lines.line_number());
        copying = in_topic;
      }
    }
    if (!copying) continue;
    if (out.fwrite(piece, 1, lines.length()) != lines.length()) return -1;
    position += static_cast<int64_t>(lines.length());
    if (start_line) records[filled - 1].offset = static_cast<int32_t>(position);
  }
  return filled;
}

}  // namespace

bool CompileHelpFile(const char* source, const char* compiled) {
  YTRACK("CompileHelpFile");
  yfile in;
  if (!in.fopen(source, "rb", share_mode())) return false;
  yfile out;
  if (!out.fopen(compiled, "wb", share_mode())) return false;
  if (!run_options().quiet) ConfigPrintf("\n* Reading %s", source);

  int64_t topics = count_topics(in);
  HelpIndexRecord* records = YCALLOC(HelpIndexRecord, topics + 1);
  bool ok = records != nullptr && in.fseek(0, SEEK_SET) == 0 && write_head(out, records, topics + 1) &&
            out.fwrite("\r\n\r\n", 1, 4) == 4;
  int64_t filled = ok ? copy_topics(in, out, records, topics, debug_basename(source)) : -1;
  ok = filled >= 0;
  if (ok) {
    records[filled].offset = kHelpEndOffset;
    ok = out.fseek(0, SEEK_SET) == 0 && write_head(out, records, topics + 1);
  }
  if (records) YFREE(records);
  in.fclose();
  if (out.fclose() != 0) ok = false;
  // A half-written file must not pass for a compiled one.
  if (!ok) remove_file(compiled);
  return ok;
}

int CompileHelp(int force) {
  YTRACK("CompileHelp");
  char* source = g_config->help_source.path;
  char* compiled = g_config->help_compiled;
  join_path(source, g_config->home_dir, source, sizeof g_config->help_source.path);
  join_path(compiled, g_config->home_dir, compiled, sizeof g_config->help_compiled);

  // The DOS stamps of the two files miss a source edited within two
  // seconds of its compiling; the source's own stamp, when one was kept
  // from that compiling, does not.
  const bool edited = g_config->help_source.modified_ns != 0 && ConfigSourceChanged(g_config->help_source);
  int compiled_now = 0;
  if (force > 1 || edited || file_time_diff(source, compiled) > 0 || !HelpFileIsSound(compiled)) {
    if (file_exists(source) && CompileHelpFile(source, compiled)) {
      StampConfigSource(g_config->help_source, source);
      compiled_now = 1;
    }
  }
  if (g_installer) g_installer(HelpInstallValues());
  return compiled_now;
}

HelpInstallation HelpInstallValues() {
  auto help = [](int slot) { return static_cast<int32_t>(g_config->colours[ColourSlot(kColourHelp, slot)]); };
  HelpInstallation v;
  v.file = g_config->help_compiled;
  v.hot_key = kKeyF1;
  v.window_attribute = help(1);
  v.text_attribute = help(2);
  v.link_attribute = help(3);
  v.selection_attribute = help(4);
  v.r1 = 0;
  v.c1 = 0;
  v.r2 = Video().rows - 2;
  v.c2 = Video().columns - 1;
  v.box = help(0);
  v.title = 0;
  v.category = kStartCategory;
  return v;
}

void SetHelpInstaller(HelpInstaller installer) { g_installer = installer; }
