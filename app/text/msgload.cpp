// The text engine's hooks into message loading and control-line
// recognition.

#include "app/text/msgload.h"

#include "app/area/area.h"
#include "app/search/search_spec.h"
#include "app/text/kludges.h"
#include "app/text/message_io.h"
#include "app/text/msgid.h"
#include "app/text/parser.h"

namespace {

// The fixed 1 is getvalue: a load through this hook also decodes the names, and the subject unless
// it lists files.
void parse_loaded_text(Area& area, MsgRecord& msg, int width) { ParseMessageText(&area, msg, width, 1); }

const char* parsing_echoid() {
  const Area* area = ParsingArea();
  // ParsingArea is null outside a parse and also during the parse of a null area; both give the
  // empty echo id.
  return area ? area->echoid() : "";
}

}  // namespace

void InstallTextEngine() {
  message_text_hooks().build_lines = parse_loaded_text;
  InstallHeaderFieldDecoder();
  kludge_hooks().message_id_to_kludge = MessageIdToKludge;
  kludge_hooks().current_echoid = parsing_echoid;
  SetNewsgroupSpecMatcher(MatchSearchSpec);
}
