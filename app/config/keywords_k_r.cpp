// Keyword rows of the handlers from the control-line names to the
// reply-linking keywords.

#include "app/config/group_block.h"
#include "app/config/keyword_table.h"

namespace {

constexpr KeywordRow kRows[] = {
    Keyword("MEMBERPATTERNS", CfgMemberPatterns),
    OlderForm(0xD095, CfgMemberPatterns),
};

}  // namespace

std::span<const KeywordRow> KeywordRowsKtoR() { return kRows; }
