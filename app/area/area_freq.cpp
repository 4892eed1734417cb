// File requests for the mailer: the .REQ file of the destination in the
// outbound directory (binkley-style names, with the zone and point
// directories) and the flow file whose flavour letter tells the mailer how
// to send it.

#include <cstdio>
#include <string>

#include "app/area/area.h"
#include "app/config/config_globals.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"

namespace {

void ensure_dir(const std::string& path) {
  if (!is_dir(path.c_str())) make_dir(path.c_str());
}

char flavour_letter(const msg_attribute_set& attr) {
  if (attr.has(kAttrImm)) return 'I';
  if (attr.has(kAttrCra)) return 'C';
  if (attr.has(kAttrDir)) return 'D';
  if (attr.has(kAttrHld)) return 'H';
  return 'F';
}

// The request list: every blank not followed by "!" (password) or "$" (time
// stamp) ends a file's line.
std::string request_lines(const char* files) {
  std::string out;
  for (const char* p = files; *p; ++p) {
    if (*p == ' ' && p[1] != '!' && p[1] != '$')
      out += "\r\n";
    else
      out += *p;
  }
  return out + "\r\n";
}

}  // namespace

std::string OutboundBaseName(const ftn_node_address& dest, bool create_dirs) {
  char dir[kPathBufSize];
  copy_bounded(dir, g_config ? g_config->outbound_dir : "", sizeof dir);
  strip_backslash(dir);
  std::string base = dir;
  const uint16_t main_zone = g_config && !g_config->aka_list.empty() ? g_config->aka_list[0].address.zone : 0;
  char part[32];
  if (dest.zone != main_zone) {
    std::snprintf(part, sizeof part, ".%03X", dest.zone);
    base += part;
    if (create_dirs) ensure_dir(base);
  }
  std::snprintf(part, sizeof part, "/%04X%04X", dest.net, dest.node);
  base += part;
  if (dest.point != 0) {
    base += ".PNT";
    if (create_dirs) ensure_dir(base);
    std::snprintf(part, sizeof part, "/%08X", dest.point);
    base += part;
  }
  // Room for the extension of the request and flow files.
  if (base.size() + 4 > kMaxPathLen) return std::string();
  return base;
}

void WriteFileRequest(const char* files, const ftn_node_address& dest, const msg_attribute_set& attr) {
  YTRACK("WriteFileRequest");
  std::string base = OutboundBaseName(dest, true);
  if (base.empty()) return;
  // A request file that cannot be written (its directory could not be
  // made) is left out without a word; the flow file still tells the mailer.
  std::string req = base + ".REQ";
  if (FILE* f = fsopen(req.c_str(), "ab", g_config ? g_config->file_share_mode : 0x40)) {
    std::string text = request_lines(files ? files : "");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  char flow[8];
  std::snprintf(flow, sizeof flow, ".%cLO", flavour_letter(attr));
  touch_file((base + flow).c_str());
}
