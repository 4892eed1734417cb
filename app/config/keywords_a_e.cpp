// Keyword rows of the handlers from ADDRESS to the editor keywords.

#include "app/config/group_block.h"
#include "app/config/keyword_table.h"

namespace {

constexpr KeywordRow kRows[] = {
    Keyword("ENDOFGROUP", CfgEndOfGroup),
};

}  // namespace

std::span<const KeywordRow> KeywordRowsAtoE() { return kRows; }
