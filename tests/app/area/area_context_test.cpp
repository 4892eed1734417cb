// The context of an open area filled from the configuration: the own
// address entry, the best-address switch and the control-line setting by
// area type, the current entries of the configured lists, and the plain
// copies.

#include <gtest/gtest.h>

#include "app/area/area_context.h"
#include "app/config/editor_settings.h"
#include "area_fixture.h"

namespace {

class ContextTest : public AreaTest {
 protected:
  void SetUp() override {
    AreaTest::SetUp();
    AkaEntry& first = g_config->aka_list.append();
    first.address.set("2:5020/1");
    copy_bounded(first.domain, "fidonet", sizeof first.domain);
    AkaEntry& second = g_config->aka_list.append();
    second.address.set("2:5020/2");
    copy_bounded(second.domain, "othernet", sizeof second.domain);
    second.aka_number = 3;
  }
  // A context filled for an area of the given type and address.
  AreaContext Fill(uint32_t type = kAreaEcho, const char* aka = "2:5020/1") {
    Area area(new SepArea);
    area.driver->type = type;
    area.driver->aka.set(aka);
    area.driver->attributes.set(kAttrPvt);
    area.context = YCALLOC(AreaContext, 1);
    InitAreaContext(area);
    AreaContext copy = *area.context;
    return copy;
  }
};

TEST_F(ContextTest, OwnAddressEntry) {
  AreaContext x = Fill(kAreaEcho, "2:5020/2");
  EXPECT_EQ(x.aka.address.compare(ftn_node_address(2, 5020, 2, 0)), 0);
  EXPECT_STREQ(x.aka.domain, "othernet");
  EXPECT_EQ(x.aka.aka_number, 3);
  EXPECT_EQ(x.username_address.compare(x.aka.address), 0);

  // An address that is not configured is kept without a domain.
  x = Fill(kAreaEcho, "3:633/1.5");
  EXPECT_EQ(x.aka.address.compare(ftn_node_address(3, 633, 1, 5)), 0);
  EXPECT_STREQ(x.aka.domain, "");
  EXPECT_EQ(x.aka.aka_number, 0);
  EXPECT_TRUE(x.attributes.has(kAttrPvt));
}

TEST_F(ContextTest, SettingsByAreaType) {
  ConfigRecord& c = *g_config;
  c.ctlinfo_net = 1;
  c.ctlinfo_email = 2;
  c.ctlinfo_echo = 3;
  c.ctlinfo_news = 4;
  c.ctlinfo_local = 5;
  c.switch_bytes[kSwitchBestAddressNet] = 1;
  c.switch_bytes[kSwitchBestAddressEcho] = 0;
  c.switch_bytes[kSwitchBestAddressLocal] = 1;
  struct Case {
    const char* label;
    uint32_t type;
    int32_t ctlinfo;
    int32_t aka_matching;
  };
  const Case cases[] = {
      {"net", kAreaNet, 1, 1},
      {"e-mail", kAreaNet | kAreaEmail, 2, 1},
      {"echo", kAreaEcho, 3, 0},
      {"news", kAreaEcho | kAreaNews, 4, 0},
      {"local", kAreaLocal, 5, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    AreaContext x = Fill(k.type);
    EXPECT_EQ(x.ctlinfo, k.ctlinfo);
    EXPECT_EQ(x.aka_matching, k.aka_matching);
  }
}

TEST_F(ContextTest, CurrentEntriesOfTheConfiguredLists) {
  ConfigRecord& c = *g_config;
  AreaContext x = Fill();
  EXPECT_STREQ(x.origin, "");
  EXPECT_STREQ(x.tagline, "");
  EXPECT_STREQ(x.username, "");
  EXPECT_STREQ(x.gif_name, "");
  EXPECT_STREQ(x.template_file, "");

  copy_bounded(c.origins.append().text, "Origin one", 64);
  copy_bounded(c.origins.append().text, "Origin two", 64);
  copy_bounded(c.taglines.append().text, "Tagline", 76);
  copy_bounded(c.user_names.append().name, "Test User", 36);
  copy_bounded(c.gif_names.append().text, "PIC", 9);
  copy_bounded(c.templates.append().file, "plain.tpl", 260);
  copy_bounded(c.templates.append().file, "second.tpl", 260);
  struct Case {
    const char* label;
    int32_t origin, tagline, template_index;
    const char* origin_text;
    const char* tagline_text;
    const char* template_file;
  };
  const Case cases[] = {
      {"first entries; template 0 is none", 0, 0, 0, "Origin one", "Tagline", ""},
      {"second entries", 1, 0, 1, "Origin two", "Tagline", "second.tpl"},
      {"indexes past the lists", 2, 1, 2, "", "", ""},
      {"negative indexes", -1, -1, -1, "", "", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    c.origin_current = k.origin;
    c.tagline_current = k.tagline;
    c.template_current = k.template_index;
    x = Fill();
    EXPECT_STREQ(x.origin, k.origin_text);
    EXPECT_STREQ(x.tagline, k.tagline_text);
    EXPECT_STREQ(x.template_file, k.template_file);
    EXPECT_STREQ(x.username, "Test User");
    EXPECT_STREQ(x.gif_name, "PIC");
  }
}

TEST_F(ContextTest, PlainCopies) {
  ConfigRecord& c = *g_config;
  copy_bounded(c.gate_name, "Gate", sizeof c.gate_name);
  c.gate_address.set("2:5020/9");
  copy_bounded(c.whoto_name, "All", sizeof c.whoto_name);
  copy_bounded(c.tearline_text, "Tear", sizeof c.tearline_text);
  copy_bounded(c.organization_text, "Org", sizeof c.organization_text);
  copy_bounded(c.reply_area, "NETMAIL", sizeof c.reply_area);
  c.view_kludges = 1;
  c.twit_mode = 2;
  g_editor_settings->options = kEditFlag20;
  g_editor_settings->options2 = kEditFlagB02;
  g_editor_settings->quote_mode = 7;
  AreaContext x = Fill();
  EXPECT_STREQ(x.internet_gate.name, "Gate");
  EXPECT_EQ(x.internet_gate.address.compare(ftn_node_address(2, 5020, 9, 0)), 0);
  EXPECT_STREQ(x.whoto_name, "All");
  EXPECT_STREQ(x.tearline, "Tear");
  EXPECT_STREQ(x.organization, "Org");
  EXPECT_STREQ(x.reply_area, "NETMAIL");
  EXPECT_EQ(x.view_kludges, 1);
  EXPECT_EQ(x.twit_mode, 2);
  EXPECT_EQ(x.edit_flag20, 1);
  EXPECT_EQ(x.edit_flagb02, 1);
  EXPECT_EQ(x.quote_mode, 7);
  EXPECT_STREQ(x.search_default, "");
  copy_bounded(c.search_default, "word", sizeof c.search_default);
  EXPECT_STREQ(Fill().search_default, "word");
  g_editor_settings->options = 0;
  EXPECT_EQ(Fill().edit_flag20, 0);
}

TEST_F(ContextTest, OpeningAnAreaFillsItsContext) {
  auto area = MakeJamArea("FIDO.TEST", kAreaEcho);
  area->driver->aka.set("2:5020/2");
  OpenArea(*area);
  ASSERT_NE(area->context, nullptr);
  EXPECT_STREQ(area->context->aka.domain, "othernet");
  CloseArea(*area);
}

}  // namespace
