// The setting pick lists over PickString: display strings built for the
// call, the list run at its fixed place, and the choice written into the
// area's settings.

#include "app/ui/setting_picks.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/config/colour_defaults.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/lang/language_strings.h"
#include "app/ui/ui_colours.h"
#include "app/ui/window_helpers.h"
#include "yall/helpview.h"
#include "yall/keyboard.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strpick.h"
#include "yall/strutil.h"
#include "yall/video.h"
#include "yall/winout.h"
#include "yall/yfile.h"

namespace {

constexpr int kListRow = 6;
constexpr int kNoticeMs = 10000;
constexpr int kFileLineRead = 256;

// Falls back to 25 rows, and below to 80 columns, while the video layer reports no size.
int screen_rows() { return Video().rows > 0 ? Video().rows : 25; }
int screen_columns() { return Video().columns > 0 ? Video().columns : 80; }

void notice(const char* text) {
  // The text opens the wait window and the null further down closes it, once a key arrives or the
  // time runs out.
  ShowWaitWindow(text);
  ReadKeyTimeout(kNoticeMs);
  ShowWaitWindow(nullptr);
}

// One list: its texts and how it is shown.
struct ListLook {
  const char* title;
  const char* status;  // null: none
  int help;            // 0: none of its own
};

// PickString's opening callback takes no arguments, so run_list leaves the title here for
// open_title to find.
const char* g_title = "";
void open_title() {
  SetWindowTitle(g_title, 2, UiColour(kColourMenu, kRoleTitle));
  AddWindowShadow();
}

// Runs PickString over the strings at the lists' place; the index or -1.
int run_list(const std::vector<std::string>& shown, int start, const ListLook& look) {
  // PickString wants writable, null-terminated char pointers, hence the copy. The pointers are
  // taken only after texts is complete, since a later push_back could move the strings, and texts
  // must live until PickString returns.
  std::vector<std::string> texts = shown;
  std::vector<char*> strings;
  for (std::string& t : texts) strings.push_back(t.data());
  strings.push_back(nullptr);
  g_title = look.title;
  if (look.status) SetStatusText(look.status);
  // Pushed and popped under the same condition, so the help stack stays balanced; a list with help
  // 0 leaves the caller's category in force.
  if (look.help) PushHelpCategory(look.help);
  const int count = static_cast<int>(shown.size());
  // The frame takes one row above and one below the items. Three items give bottom 10, with items
  // on rows 7 to 9; forty items on a 25-row screen are held to 15 visible rows and give bottom 22.
  const int bottom = std::min(count, screen_rows() - 10) + kListRow + 1;
  const int chosen = PickString(kListRow, 0, bottom, -1, UiBox(kColourMenu), UiColour(kColourMenu, kRoleBorder),
                                UiColour(kColourMenu, kRoleWindow), UiColour(kColourMenu, kRoleInput),
                                strings.data(), start, open_title);
  if (look.help) PopHelpCategory();
  return chosen;
}

std::string cut(std::string text, int width) {
  // A width of 0 or less means no cut, so a very narrow screen leaves the text whole.
  if (width > 0 && static_cast<int>(text.size()) > width) text.resize(static_cast<size_t>(width));
  return text;
}

// The tagline and origin lists share their entries' form: " %s ", or the
// file's name in brackets for an "@" entry.
std::string line_entry(const char* entry) {
  char out[512];
  TaglineDisplay(entry, out, sizeof out, screen_columns());
  return out;
}

// A tagline or origin list over the configured texts; copies the choice
// (or a line of the file an "@" entry names) into the area's field.
template <size_t N>
int pick_text(Area& area, const ConfigList<ConfigText<N>>& list, int32_t& remembered, char* field, size_t room,
              const ListLook& look, const char* empty) {
  // An empty list ends here with its notice, before any index into it is used.
  if (list.empty()) {
    notice(empty);
    return 0;
  }
  std::vector<std::string> shown;
  for (const ConfigText<N>& e : list) shown.push_back(line_entry(e.text));
  const int chosen = run_list(shown, remembered, look);
  // Esc arrives as a negative index and leaves both the field and the remembered position as they
  // were.
  if (chosen < 0 || !area.context) return 0;
  const char* entry = list[chosen].text;
  // Plain text is copied as configured, not as displayed, so the blanks and the screen-width cut
  // never reach the area. Only this branch moves remembered; choosing an "@" entry leaves the
  // list's starting position alone.
  if (entry[0] != '@') {
    remembered = chosen;
    copy_bounded(field, entry, room);
    return 1;
  }
  char line[kFileLineRead];
  // The second list reuses the title and the empty notice of the first. Esc there gives up the
  // whole choice instead of going back to the first list.
  if (!PickLineFromFile(entry + 1, line, sizeof line, look.title, empty)) return 0;
  copy_bounded(field, line, room);
  return 1;
}

}  // namespace

// An "@" entry shows only what follows the last backslash: "@C:\tags\fun.txt" becomes " [fun.txt]
// ". The cut counts the added blanks and brackets, so on 80 columns at most 76 characters remain
// and a long entry loses its closing blank or bracket.
void TaglineDisplay(const char* entry, char* out, size_t size, int screen_width) {
  std::string text;
  if (entry[0] == '@') {
    const char* name = entry + 1;
    if (const char* slash = std::strrchr(name, '\\')) name = slash + 1;
    text = std::string(" [") + name + "] ";
  } else {
    text = std::string(" ") + entry + " ";
  }
  copy_bounded(out, cut(text, screen_width - 4).c_str(), size);
}

int PickLineFromFile(const char* file, char* out, size_t size, const char* title, const char* empty) {
  char path[kPathBufSize];
  std::vector<std::string> lines;
  // A null name, a path that cannot be built and a file that does not open all leave lines empty,
  // and so share the notice below with an empty file.
  if (file && add_path_copy(path, g_config ? g_config->home_dir : "", file, sizeof path)) {
    yfile f;
    if (f.fopen(path, "r", g_config ? g_config->file_share_mode : 0)) {
      char line[kFileLineRead];
      while (f.fgets(line, sizeof line)) {
        // Trailing blanks and control characters (the line end) go.
        size_t n = std::strlen(line);
        while (n > 0 && static_cast<unsigned char>(line[n - 1]) <= ' ') line[--n] = 0;
        // Blank lines are kept as entries, so a file holding just one blank line still opens a
        // list.
        lines.emplace_back(line);
      }
    }
  }
  if (lines.empty()) {
    notice(empty);
    return 0;
  }
  std::vector<std::string> shown;
  const int width = screen_columns() - 4;
  for (const std::string& l : lines) shown.push_back(cut(" " + l + " ", width));
  const int chosen = run_list(shown, 0, ListLook{title, nullptr, 0});
  if (chosen < 0) return 0;
  // The text as shown, without the display blanks: the leading one, and
  // the trailing one unless the line was cut before it.
  const std::string& line = lines[static_cast<size_t>(chosen)];
  // For the line "abc" the shown " abc " first loses its leading blank, then is shortened to the
  // line's 3 characters. A 100-character line on 80 columns was cut to 76 with its blank, so out
  // receives the first 75 characters: what the user saw, not the whole line.
  std::string text = shown[static_cast<size_t>(chosen)].substr(1);
  if (text.size() > line.size()) text.resize(line.size());
  copy_bounded(out, text.c_str(), size);
  return 1;
}

int PickTagline(Area& area) {
  if (!g_config || !area.context) return 0;
  // tagline_current goes in by reference, so a plain choice here is where the bar starts the next
  // time.
  return pick_text(area, g_config->taglines, g_config->tagline_current, area.context->tagline,
                   sizeof area.context->tagline,
                   ListLook{LangText(LangId::TAGLINES2), LangText(LangId::CHANGEDEFAULTTAGLINE), 1009},
                   LangText(LangId::NOTAGLINESDEFINEDPRESS));
}

int PickOrigin(Area& area) {
  if (!g_config || !area.context) return 0;
  // Same path as PickTagline, with the origin's own list, remembered index and field.
  return pick_text(area, g_config->origins, g_config->origin_current, area.context->origin, sizeof area.context->origin,
                   ListLook{LangText(LangId::ORIGINS2), LangText(LangId::CHANGEDEFAULTORIGIN), 1006},
                   LangText(LangId::NOORIGINSDEFINEDPRESSK));
}

int PickUsername(Area& area) {
  if (!g_config || !area.context) return 1;
  const ConfigList<UserName>& users = g_config->user_names;
  if (users.empty()) {
    notice(LangText(LangId::NOUSERNAMESDEFINEDPRES));
    return 1;
  }
  std::vector<std::string> shown;
  for (const UserName& u : users) {
    char address[kFtnAddressTextSize + 8];
    u.address.print(address, nullptr, 0);
    char text[128];
    // The name is padded to 35 columns to line up the addresses; a longer name is not cut but
    // pushes its address to the right.
    std::snprintf(text, sizeof text, " %-35s %s ", u.name, address);
    shown.emplace_back(text);
  }
  const int chosen = run_list(
      shown, g_config->username_current,
      ListLook{LangText(LangId::USERNAMES), LangText(LangId::CHANGEDEFAULTUSERNAME), 1008});
  if (chosen < 0) return 1;
  // Both the shared configuration and this area change: the index sets where the next list starts,
  // the fields below take effect for the area.
  g_config->username_current = chosen;
  AreaContext& c = *area.context;
  copy_bounded(c.username, users[chosen].name, sizeof c.username);
  c.username_address = users[chosen].address;
  // The first AKA whose address matches the chosen user's becomes the area's, taken as a whole
  // entry. When none matches, the area keeps the AKA it had.
  for (const AkaEntry& aka : g_config->aka_list)
    if (aka.address.match(users[chosen].address)) {
      c.aka = aka;
      break;
    }
  return 1;
}

int PickTemplate(Area& area) {
  if (!g_config || !area.context) return -1;
  const ConfigList<TemplateEntry>& templates = g_config->templates;
  if (templates.empty()) {
    notice(LangText(LangId::NOTEMPLATESDEFINEDPRES));
    return -1;
  }
  std::vector<std::string> shown;
  for (const TemplateEntry& t : templates) {
    char address[kFtnAddressTextSize + 8];
    t.address.print(address, nullptr, 0);
    char text[128];
    // The list shows the description, while the area receives the entry's file name.
    std::snprintf(text, sizeof text, " %-45s %s ", t.description, address);
    shown.emplace_back(text);
  }
  const int chosen = run_list(
      shown, g_config->template_current,
      ListLook{LangText(LangId::TEMPLATES2), LangText(LangId::CHANGEDEFAULTTEMPLATE), 1007});
  if (chosen < 0) return -1;
  copy_bounded(area.context->template_file, templates[chosen].file, sizeof area.context->template_file);
  g_config->template_current = chosen;
  return chosen;
}

int PickAka(Area& area) {
  if (!g_config || !area.context) return 1;
  const ConfigList<AkaEntry>& akas = g_config->aka_list;
  // A single AKA leaves nothing to choose, so the notice appears below two entries, not just for
  // an empty list.
  if (akas.count < 2) {
    notice(LangText(LangId::NOAKASDEFINEDPRESSKEY));
    return 1;
  }
  std::vector<std::string> shown;
  int start = 0;
  for (int32_t i = 0; i < akas.count; ++i) {
    char address[kFtnAddressTextSize + 48];
    akas[i].address.print(address, akas[i].domain, kFtnPrintDomainBehind);
    shown.push_back(std::string(" ") + address + " ");
    // The bar starts on the area's present address. The loop runs on after a hit, so among equal
    // addresses the last one wins; without a hit it starts at the top.
    if (akas[i].address.compare(area.context->aka.address) == 0) start = i;
  }
  const int chosen = run_list(shown, start,
                              ListLook{LangText(LangId::AKAS), LangText(LangId::CHANGEDEFAULTADDRESSAK), 1005});
  // Only the address is replaced here; the other members of the area's aka entry stay, unlike in
  // PickUsername, which copies the whole entry.
  if (chosen >= 0) area.context->aka.address = akas[chosen].address;
  return 1;
}

int PickCharsetPair(Area& area) {
  if (!g_config || !area.context) return 1;
  const ConfigList<CharsetTableEntry>& pairs = g_config->charset_tables;
  // An unset local character set counts as "IBMPC" for the filter below.
  const char* local = g_config->local_charset[0] ? g_config->local_charset : "IBMPC";
  if (pairs.count < 2) {
    notice(LangText(LangId::NOXLATIMPORTSDEFINEDPR));
    return 1;
  }
  // Only pairs that convert to the local character set are offered, so an index into offered or
  // shown is not an index into pairs. The entries are pointed to, not copied.
  std::vector<const CharsetTableEntry*> offered;
  int from_width = 0, to_width = 0;
  for (const CharsetTableEntry& p : pairs)
    if (strcasecmp(p.to, local) == 0) {
      offered.push_back(&p);
      from_width = std::max(from_width, static_cast<int>(std::strlen(p.from)));
      to_width = std::max(to_width, static_cast<int>(std::strlen(p.to)));
    }
  // The table may hold several pairs and still none for the local set, so this second check keeps
  // an empty list from being run.
  if (offered.empty()) {
    notice(LangText(LangId::NOXLATIMPORTSDEFINEDPR));
    return 1;
  }
  std::vector<std::string> shown;
  int start = 0;
  for (size_t i = 0; i < offered.size(); ++i) {
    char text[96];
    // Width and precision are both the longest name's length, so nothing is cut. If the longest
    // source name has 7 characters, "IBMPC" is right-aligned as "   IBMPC -> IBMPC ".
    std::snprintf(text, sizeof text, " %*.*s -> %-*.*s ", from_width, from_width, offered[i]->from, to_width,
                  to_width, offered[i]->to);
    shown.emplace_back(text);
    if (strcasecmp(offered[i]->from, area.context->import_charset) == 0) start = static_cast<int>(i);
  }
  const int chosen = run_list(shown, start,
                              ListLook{LangText(LangId::CHARSETS), LangText(LangId::CHANGEDEFAULTIMPORTCHA), 1010});
  if (chosen < 0) return 1;
  // The first blank-separated word of the shown text: the import name.
  const std::string& text = shown[static_cast<size_t>(chosen)];
  // Skips the leading blank and the alignment padding. In "   IBMPC -> IBMPC " begin is 3 and end
  // is 8, which yields "IBMPC".
  const size_t begin = text.find_first_not_of(' ');
  const size_t end = text.find(' ', begin);
  copy_bounded(area.context->import_charset, text.substr(begin, end - begin).c_str(),
               sizeof area.context->import_charset);
  return 1;
}
