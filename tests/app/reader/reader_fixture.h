#pragma once
// The ground of the tests that run the whole reader (ReaderLoop) over the
// area selection screen's fixture: the area selector and
// the reader's hooks installed, the reading state and run options fresh;
// all of it, the reader's views and the hooks, put back afterwards.

#include "app/core/run_options.h"
#include "app/reader/position.h"
#include "app/reader/reader_loop.h"
#include "app/reader/viewer.h"
#include "app/screens/arealist_fixture.h"
#include "app/text/kludges.h"
#include "app/text/message_io.h"
#include "app/ui/menu_hooks.h"

class ReaderGroundTest : public arealist_test::ArealistTest {
 protected:
  void SetUp() override {
    ArealistTest::SetUp();
    InstallAreaSelector();
    ResetRunOptions();
    reading_state() = ReadingState{};
    reader_hooks = ReaderHooks{};
    InstallReaderHooks();
  }
  void TearDown() override {
    ReaderHeaderView().close_view();
    ReaderBodyView().close_view();
    reader_hooks = ReaderHooks{};
    menu_hooks.redraw_header = nullptr;
    menu_hooks.redraw_body = nullptr;
    reading_state() = ReadingState{};
    ResetRunOptions();
    platform::set_presenter(nullptr);
    ArealistTest::TearDown();
  }
};
