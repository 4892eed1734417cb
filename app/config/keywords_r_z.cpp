// Keyword rows and handlers from the robot names to the zone gate.

#include "app/config/config_globals.h"
#include "app/config/config_lists.h"
#include "app/config/config_reader.h"
#include "app/config/keyword_handlers.h"
#include "app/config/keyword_table.h"
#include "yall/tracked_alloc.h"

void CfgMailRobot() { AppendNewWords(g_config->robot_names, CurrentConfigValue()); }

void AddRobotName(const char* text) {
  char* copy = YSTRDUP(text ? text : "");
  config_reader().current_value = copy;
  CfgMailRobot();
  YFREE(copy);
  config_reader().current_value = nullptr;
}

namespace {

constexpr KeywordRow kRows[] = {
    Keyword("MAILROBOT", CfgMailRobot),
    // Accepted without any action.
    Keyword("REMPTY1", nullptr),
    Keyword("REMPTY2", nullptr),
};

}  // namespace

std::span<const KeywordRow> KeywordRowsRtoZ() { return kRows; }
