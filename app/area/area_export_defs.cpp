// The export of the area list as configuration lines: one AREADEF line per
// area and one AREASEP line per separator, in list order, with the columns
// aligned over all areas, so that the file can be read back as the
// configuration's area definitions.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "yall/fatal.h"
#include "yall/ystring.h"
#include "yall/yfile.h"

namespace {

std::string quoted(const char* text) { return std::string("\"") + text + "\""; }

std::string quoted_if_blank(const char* text) { return std::strchr(text, ' ') ? quoted(text) : std::string(text); }

std::string group_text(uint32_t group) {
  char buf[16];
  if (group & 0x8000) {
    std::snprintf(buf, sizeof buf, "#%u", static_cast<unsigned>(group & 0x7FFF));
    return buf;
  }
  if (group >= 'A' && group <= 'Z') return std::string(1, static_cast<char>(group));
  return "0";
}

const char* type_word(uint32_t type) {
  if (type & kAreaEmail) return "EMail";
  if (type & kAreaNews) return "News ";
  if (type & kAreaNet) return "Net  ";
  if (type & kAreaEcho) return "Echo ";
  return "Local";
}

// The area's own address, or "." for the main address. An address that
// prints as nothing (net 0) is written as "." too, so that the columns
// behind it are not taken for it when the line is read back.
std::string address_text(const ftn_node_address& aka) {
  if (g_config && !g_config->aka_list.empty() && g_config->aka_list[0].address.compare(aka) == 0) return ".";
  char buf[kFtnAddressTextSize];
  aka.print(buf, nullptr, 0);
  return buf[0] ? std::string(buf) : std::string(".");
}

std::string origin_text(uint32_t index) {
  if (index == 0 || !g_config || index >= static_cast<uint32_t>(g_config->origins.count)) return "";
  return quoted(g_config->origins[static_cast<int32_t>(index)].text);
}

struct DefinitionTexts {
  std::string echoid, desc, group, path, address, attributes, origin;
};

DefinitionTexts texts_of(const ymo_area& d) {
  DefinitionTexts t;
  t.echoid = quoted_if_blank(d.echoid());
  t.desc = quoted(d.description());
  t.group = group_text(d.group);
  t.path = quoted_if_blank(d.path());
  t.address = address_text(d.aka);
  ystring attr;
  AttrToText(d.attributes, attr);
  t.attributes = std::string("(") + attr.c_str() + ")";
  t.origin = origin_text(d.origin_index);
  return t;
}

int width(size_t n) { return static_cast<int>(n); }

}  // namespace

bool AreaCatalog::WriteAreaDefinitions(const char* file) const {
  YTRACK("WriteAreaDefinitions");
  yfile f;
  if (!f.fopen(file, "wt", g_config ? g_config->file_share_mode : platform::kShareDenyNone)) return false;

  std::vector<DefinitionTexts> rows;
  size_t w_echo = 0, w_desc = 0, w_group = 0, w_path = 0, w_addr = 0, w_attr = 0;
  for (uint32_t i = 0; i < count; ++i) {
    rows.push_back(texts_of(*areas[i]->driver));
    const DefinitionTexts& t = rows.back();
    w_echo = std::max(w_echo, t.echoid.size());
    w_desc = std::max(w_desc, t.desc.size());
    w_group = std::max(w_group, t.group.size());
    w_path = std::max(w_path, t.path.size());
    w_addr = std::max(w_addr, t.address.size());
    w_attr = std::max(w_attr, t.attributes.size());
  }

  for (uint32_t i = 0; i < count; ++i) {
    const ymo_area& d = *areas[i]->driver;
    const DefinitionTexts& t = rows[i];
    if (d.format == kFormatSeparator) {
      std::string type = type_word(d.type);
      type.erase(type.find_last_not_of(' ') + 1);
      f.printf("AREASEP %-*s %-*s %*s %s\n", width(w_echo), t.echoid.c_str(), width(w_desc), t.desc.c_str(),
               width(w_group), t.group.c_str(), type.c_str());
    } else {
      f.printf("AREADEF %-*s %-*s %*s %s %s %-*s %-*s %-*s %s\n", width(w_echo), t.echoid.c_str(), width(w_desc),
               t.desc.c_str(), width(w_group), t.group.c_str(), type_word(d.type), FormatExportWord(d.format),
               width(w_path), t.path.c_str(), width(w_addr), t.address.c_str(), width(w_attr),
               t.attributes.c_str(), t.origin.c_str());
    }
  }
  return f.fclose() == 0;
}
