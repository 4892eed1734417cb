// The help viewer's way into the open help file: the index search by
// category or title and the page boundaries of yall/helpfile.h on the
// settings' file, the topic that a search makes current, and the message
// for a topic not found.

#include <cstdio>

#include "yall/helpview_detail.h"
#include "yall/winmgr.h"
#include "yall/winout.h"

namespace {

HelpIndexRecord current_topic;

// A hit leaves the topic current; a miss keeps the one that was.
bool found(bool hit, const HelpIndexRecord& record) {
  if (hit) current_topic = record;
  return hit;
}

}  // namespace

namespace helpview_detail {

void help_message(const char* text) {
  if (window_manager.active) window_manager.active->text_attr = help_settings.text_attr;
  WindowPuts(text);
  FlushAndReadKey();
}

}  // namespace helpview_detail

const HelpIndexRecord& CurrentHelpTopic() { return current_topic; }

bool FindHelpCategory(int number) {
  HelpIndexRecord record;
  if (found(SeekHelpCategory(help_settings.file, help_settings.index_offset, number, record), record)) return true;
  char text[96];
  std::snprintf(text, sizeof text, "\nHelp category not found:  %d\nPress a key to continue.", number);
  helpview_detail::help_message(text);
  return false;
}

bool FindHelpTopic(const char* title) {
  if (!title) title = "";
  HelpIndexRecord record;
  if (found(SeekHelpTitle(help_settings.file, help_settings.index_offset, title, record), record)) return true;
  char text[kHelpLineMax + 96];
  std::snprintf(text, sizeof text, "\nHelp category not found:  %s\nPress a key to continue.", title);
  helpview_detail::help_message(text);
  return false;
}

int SeekHelpPage(long topic_start, int page) { return SeekTopicPage(help_settings.file, topic_start, page); }
