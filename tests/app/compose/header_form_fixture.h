#pragma once
// The fixture of the attribute-line and header-form tests: the screen
// services' fixture (blank 25 x 80 screen, scripted keys, fresh
// configuration), a six-row frameless header window on rows 0-5 as the
// reader's header view has it, an area around an empty driver with its
// context filled from the configuration (own addresses 2:5020/100@fidonet
// and 1:10/5@zone1net), and a message from "Test User" to "All". The form's
// hooks are reset around each test.
//
// Key scripts: "{Name}" is a key of the table of keyboard_fixture.h, any
// other character is typed; the keys go to the keyboard queue. Every script
// must end the screen it drives (Esc or Ctrl-Enter), since an empty queue
// waits.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/compose/attr_line.h"
#include "app/compose/header_form.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/config/editor_settings.h"
#include "app/ui/ui_fixture.h"
#include "yall/strutil.h"
#include "yall/ystring.h"
#include "yall/ywindow.h"
#include "ymb3/msgrecord.h"

namespace header_test {

// An empty driver whose user lookup completes every name to one text.
class LookupUserArea : public SepArea {
 public:
  char* lookup_user(char* name) override {
    ++calls;
    if (completion.empty()) return nullptr;
    copy_bounded(name, completion.c_str(), 36);
    return name;
  }
  std::string completion;
  int calls = 0;
};

class HeaderTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    AkaEntry& first = g_config->aka_list.append();
    first.address.set("2:5020/100");
    copy_bounded(first.domain, "fidonet", sizeof first.domain);
    AkaEntry& second = g_config->aka_list.append();
    second.address.set("1:10/5");
    copy_bounded(second.domain, "zone1net", sizeof second.domain);
    header_form_hooks() = HeaderFormHooks{};
    window_.r1 = 0;
    window_.c1 = 0;
    window_.r2 = 5;
    window_.c2 = 79;
    window_.box = 5;
    window_.window_attr = kWindowAttr;
    window_.border_attr = kWindowAttr;
    ASSERT_EQ(window_.open(), 0);
    SetAttributeLineView(AttributeLineView{window_.handle(), kWindowAttr});
    msg_ = NewMsgRecord();
    copy_bounded(msg_->by, "Test User", sizeof msg_->by);
    copy_bounded(msg_->to, "All", sizeof msg_->to);
    copy_bounded(msg_->subject, "Hello", sizeof msg_->subject);
    msg_->orig.set("2:5020/100");
    msg_->oorig = msg_->orig;
    copy_bounded(msg_->orig_domain, "fidonet", sizeof msg_->orig_domain);
    make_area(kAreaNet);
  }
  void TearDown() override {
    InstallAttributeKeys(0, nullptr);
    SetAttributeLineView(AttributeLineView{});
    header_form_hooks() = HeaderFormHooks{};
    FreeMsgRecord(msg_);
    msg_ = nullptr;
    area_.reset();
    window_.close();
    UiTest::TearDown();
  }

  // A fresh area of the type with the own address 2:5020/100 and its
  // context; the driver can complete user names.
  void make_area(uint32_t type) {
    driver_ = new LookupUserArea;
    area_.reset(new Area(driver_));
    area_->driver->type = type;
    area_->driver->aka.set("2:5020/100");
    area_->context = YCALLOC(AreaContext, 1);
    InitAreaContext(*area_);
  }
  AreaContext& context() { return *area_->context; }

  HeaderFormView view() {
    HeaderFormView v;
    v.window = &window_;
    v.area = area_.get();
    v.msg = msg_;
    v.window_attr = kWindowAttr;
    v.title_attr = kTitleAttr;
    v.to_attr = kToAttr;
    v.paint = [](void* self) { ++static_cast<HeaderTest*>(self)->paints_; };
    v.paint_context = this;
    return v;
  }

  // Runs the form in the mode over the queued script.
  bool run_form(int32_t mode, const char* keys) {
    keys_script(keys);
    HeaderFormView v = view();
    return HeaderEditForm(mode, v);
  }

  static void keys_script(const char* keys) { keyboard_test::stuff_script(keys); }

  static std::string printed(const ftn_node_address& a) {
    char text[64];
    a.print(text, nullptr, 0);
    return text;
  }
  static msg_attribute_set attrs(const char* keywords) {
    msg_attribute_set set{};
    AttrFromText(set, keywords);
    return set;
  }
  // The attribute names of a set, as the attribute line shows them.
  static std::string names(const msg_attribute_set& set) {
    ystring text;
    AttrToText(set, text);
    return text.text();
  }
  static std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }

  static constexpr int kWindowAttr = 0x71;
  static constexpr int kTitleAttr = 0x74;
  static constexpr int kToAttr = 0x72;

  ywindow window_;
  std::unique_ptr<Area> area_;
  LookupUserArea* driver_ = nullptr;
  MsgRecord* msg_ = nullptr;
  int paints_ = 0;
};

}  // namespace header_test
