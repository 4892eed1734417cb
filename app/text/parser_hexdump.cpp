// The hex-dump view of an area: in place of the parse, the driver's dump
// of the stored header and control data, then the text as hex lines.

#include <cstring>

#include "app/area/area.h"
#include "app/text/parser_internal.h"
#include "yall/services.h"
#include "yall/tracked_alloc.h"
#include "ymb3/drivers.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

void BuildHexDumpLines(ParseState& st) {
  MsgRecord& msg = *st.msg;
  ShowWaitWindow(" Generating Hexdump - Please Wait ");
  if (msg.txt) YFREE(msg.txt);
  msg.txt = nullptr;
  MsgLine* cursor = st.area->driver->make_dump_msg(&msg.lines, msg);
  if (cursor && msg.txt) {
    AppendFormattedLine(&cursor, "%s", "");
    AppendFormattedLine(&cursor, "%s", "Hexdump of message text:");
    AppendFormattedLine(&cursor, "%s", "");
    // The one-file-per-message formats keep their header before the text.
    const MsgBaseDriverRow* row = MsgBaseDriverOf(st.settings.format);
    const unsigned long base = row ? row->header_size : 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(msg.txt);
    const size_t length = std::strlen(msg.txt);
    char dump[128];
    for (size_t at = 0; at < length; at += 16) {
      const int n = length - at < 16 ? static_cast<int>(length - at) : 16;
      AppendFormattedLine(&cursor, "%04lX   %s", base + at, hex_dump_line(dump, bytes + at, n, nullptr, 2));
    }
  }
  ShowWaitWindow(nullptr);
}
