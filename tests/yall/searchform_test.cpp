// The search form's base: its starting state, a form derived from it that
// edits a term's pattern in its own window, and what its destruction lets
// go of (the window, the screen under it, the terms and their array).

#include "yall/searchform.h"

#include <gtest/gtest.h>

#include <string>

#include "form_fixture.h"
#include "yall/tracked_alloc.h"

namespace {

using form_test::FormTest;

// The way the application builds its search form on the base.
class pattern_form : public search_manager {
 public:
  pattern_form() {
    search_window.r1 = 4, search_window.c1 = 10, search_window.r2 = 8, search_window.c2 = 50;
    search_window.box = 1;
    // Points into the base's array, which may move when another term is added. It stays valid here
    // because the form adds just one.
    item = add_item();
    add_field(1, 1, 2, 30, &pattern, 40, kCaseNone, kEntryClearOnKey);
  }
  // Returning false refuses the field and keeps the form running, so an empty pattern never
  // reaches the term.
  bool check_field() override {
    if (current->length == 0) return false;
    item->set_pattern(current->buffer);
    return true;
  }
  ystring pattern{"old"};
  search_item* item;
};

using SearchFormTest = FormTest;

TEST_F(SearchFormTest, StartsWithoutTermsOverItsClosedWindow) {
  search_manager form;
  EXPECT_EQ(form.items, nullptr);
  EXPECT_EQ(form.items_end, nullptr);
  EXPECT_EQ(form.item_count, 0);
  EXPECT_FALSE(form.search_window.is_open());
  EXPECT_EQ(form.window, &form.search_window);
  EXPECT_EQ(form.first_field, nullptr);
  // Only the first option starts switched on.
  const uint8_t options[4] = {1, 0, 0, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(form.options[i], options[i]) << i;
}

TEST_F(SearchFormTest, TermsKeepTheirSettingsWhenTheArrayGrows) {
  search_manager form;
  for (int i = 0; i < 9; ++i) {
    // Used only until the next add_item(), which may move the array.
    search_item* item = form.add_item();
    item->set_pattern(std::to_string(i).c_str());
    item->logic = static_cast<uint8_t>(i % 2);
    item->look[kLookSubject] = 1;
    // An engine built before the array grows under it.
    EXPECT_TRUE(item->search(("x" + std::to_string(i)).c_str()));
  }
  ASSERT_EQ(form.item_count, 9);
  // items_end marks the end of the allocated array, not the last term in use, so it may lie beyond
  // nine.
  EXPECT_GE(form.items_end - form.items, 9);
  for (int i = 0; i < 9; ++i) {
    EXPECT_STREQ(form.items[i].pattern().text(), std::to_string(i).c_str()) << i;
    EXPECT_EQ(form.items[i].logic, i % 2) << i;
    EXPECT_EQ(form.items[i].look[kLookSubject], 1) << i;
  }
  EXPECT_TRUE(form.items[0].search("a0"));
}

TEST_F(SearchFormTest, ADerivedFormEditsATermInItsOwnWindow) {
  // Both are taken before the inner block, so the checks after it see what the form's destructor
  // gave back.
  const window_test::Grid before = window_test::snapshot();
  const int live_before = tracked_live_count();
  {
    pattern_form form;
    ASSERT_EQ(form.search_window.open(), 0);
    // Searching before the edit lets the later "brand new" search show that set_pattern() replaces
    // whatever the term had prepared for its earlier pattern.
    form.item->search("warm up the engine");
    // Three backspaces empty "old", so the first Enter is refused by check_field(). Then "new" is
    // typed and the second Enter ends the run.
    script("{BS}{BS}{BS}{Enter}new{Enter}");
    EXPECT_EQ(form.run(0), 1);
    EXPECT_TRUE(script_ended());
    EXPECT_STREQ(form.pattern.text(), "new");
    EXPECT_STREQ(form.item->pattern().text(), "new");
    EXPECT_TRUE(form.item->search("brand new"));
    // Row 6 is the window's top 4, plus 1 for the frame, plus the field's row 1; column 13 is 10
    // plus 1 plus 2.
    EXPECT_EQ(window_test::row_text(6, 13, 3), "new") << "the field in the window's interior";
  }
  EXPECT_EQ(window_manager.active, nullptr) << "the open window closes with the form";
  EXPECT_GRID_EQ(window_test::snapshot(), before);
  EXPECT_EQ(tracked_live_count(), live_before) << "terms, array, fields and window are all freed";
}

TEST_F(SearchFormTest, AClosedWindowStaysClosedWhenTheFormGoes) {
  // A window that isn't the form's. A destructor that closed the topmost window without checking
  // its own would take this one away.
  ASSERT_NE(OpenWindow(1, 1, 5, 20, 0, 0x1F, 0x17, -1, -1), 0);
  const int other = window_manager.active->handle;
  {
    pattern_form form;
    ASSERT_EQ(form.search_window.open(), 0);
    ASSERT_EQ(form.search_window.close(), 0);
  }
  ASSERT_NE(window_manager.active, nullptr);
  EXPECT_EQ(window_manager.active->handle, other);
}

}  // namespace
