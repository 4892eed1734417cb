// The context of an open area filled from the configuration: the own
// address entry, the best-address switch and the control-line setting by
// area type, the current entries of the configured lists, and the plain
// copies. Then the context loaded for reading or composing: the items of
// the area's group laid over it (chosen by echo id, group letter or
// number), the user name with its address by mode, '@file' values, the
// template, the mailing list, and what stays between loads.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "app/area/area_context.h"
#include "app/config/config_reader.h"
#include "app/config/editor_settings.h"
#include "app/lang/language_strings.h"
#include "area_fixture.h"
#include "yall/platform/files.h"

namespace {

// Checks how an area's context is built, by setting up a configuration, filling or loading the
// context and comparing the fields of the result. The ContextTest cases write straight into
// g_config and call InitAreaContext on an area that is never opened, apart from one that goes
// through OpenArea. The LoadTest cases read a configuration text first, because the group items
// come from the file the reader leaves, and then call LoadAreaContext with a compose mode. In
// both, the configuration must be complete before the fill or load that is to see it, and the
// checks mostly run on a copy, since closing an area drops its context.
class ContextTest : public AreaTest {
 protected:
  // Two own addresses that differ in node, domain and number, so that a test can tell which entry
  // was found. The number 3 is set on the second entry alone.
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
    // The driver's type, address and attributes are set before InitAreaContext, which reads them.
    // The context starts zeroed, so a field the call leaves alone reads as 0 or as an empty
    // string.
    Area area(new SepArea);
    area.driver->type = type;
    area.driver->aka.set(aka);
    area.driver->attributes.set(kAttrPvt);
    area.context = YCALLOC(AreaContext, 1);
    InitAreaContext(area);
    // Copied while the area still exists, as the local area is destroyed on return.
    AreaContext copy = *area.context;
    return copy;
  }
};

TEST_F(ContextTest, OwnAddressEntry) {
  // The driver holds a bare address. The domain and the number 3 can come only from the configured
  // entry with the same address, and the user name's address starts out equal to it.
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

// The five control-line settings have five different values, so the number found in the context
// names the setting it was taken from.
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
  // E-mail and news areas carry two type bits, and the more special one decides the control lines:
  // net with e-mail gives 2, not 1, and echo with news gives 4, not 3. The best-address switch has
  // no setting of its own for them here: e-mail follows net (1) and news follows echo (0).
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
  // With the lists still empty, the current indexes point at nothing, and each text must come out
  // empty.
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
  // An index outside its list, on either side, gives an empty text. Origins and taglines count
  // from 0, while template 0 stands for no template, so with two templates only index 1 yields a
  // file: 0 gives none although plain.tpl is there, and 2 is past the end.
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
    // The user name and the picture name have current indexes of their own, which the cases leave
    // alone, so they stay the same throughout.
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
  // The two flags lie in different option words. The context holds each as a plain 0 or 1 and not
  // as the masked bit, which is why the checks below compare with 1.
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
  // A second fill is needed to see the new value, as x is a copy made before the change. The
  // temporary lives until the comparison is done.
  EXPECT_STREQ(Fill().search_default, "word");
  g_editor_settings->options = 0;
  EXPECT_EQ(Fill().edit_flag20, 0);
}

// Unlike Fill, this goes through OpenArea, and so shows that opening makes the context itself and
// looks up the driver's address in the configured list.
TEST_F(ContextTest, OpeningAnAreaFillsItsContext) {
  auto area = MakeJamArea("FIDO.TEST", kAreaEcho);
  area->driver->aka.set("2:5020/2");
  OpenArea(*area);
  ASSERT_NE(area->context, nullptr);
  EXPECT_STREQ(area->context->aka.domain, "othernet");
  CloseArea(*area);
}

// ---- loading the context ---------------------------------------------------

void Silent(const char*) {}

class LoadTest : public AreaTest {
 protected:
  // The reader's state outlasts a single test, so it is reset here and again at the end. The sink
  // swallows what the reader would print on the console.
  void SetUp() override {
    AreaTest::SetUp();
    ResetConfigReader();
    SetConfigConsoleSink(Silent);
  }
  void TearDown() override {
    // The areas are closed before the base fixture is taken down, while the configuration they
    // were opened under still exists.
    CloseAll();
    SetConfigConsoleSink(nullptr);
    ResetConfigReader();
    AreaTest::TearDown();
  }
  // A fresh configuration read from text (the group store, the item file
  // and the record as the reader leaves them).
  void Configure(const std::string& text) {
    CloseAll();
    // The base class versions are named outright: the overrides of this class would also take the
    // silent sink away. Values set in g_config before this call do not carry over, so a test
    // changes the record after Configure, not before.
    AreaTest::TearDown();
    AreaTest::SetUp();
    ResetConfigReader();
    dir_.write("yelvar.cfg", "ADDRESS 2:5020/1\n" + text);
    ReadConfigLines(path("yelvar.cfg").c_str(), 0);
    // A failed assertion returns from Configure alone, and the calling test goes on with whatever
    // was read.
    ASSERT_EQ(config_reader().error_count, 0u);
  }
  // An opened JAM area of its own base; group: its letter or 0x8000 + n.
  Area& Open(const char* echo, uint32_t group = 0, uint32_t type = kAreaEcho) {
    // The base name is numbered by the areas made so far (base0, base1, ...). Closed areas stay in
    // the list until CloseAll, so no two areas in it share a base.
    auto area = MakeJamArea(echo, type, "base" + std::to_string(areas_.size()));
    area->driver->aka.set("2:5020/1");
    area->driver->group = group;
    OpenArea(*area);
    areas_.push_back(std::move(area));
    // The reference stays good when the vector grows, because the vector moves the pointers and
    // not the areas.
    return *areas_.back();
  }
  // The context of a new area loaded for mode (the area is closed again:
  // the driver holds only a few bases open at a time).
  AreaContext Load(const char* echo, int32_t mode = kComposeReading, uint32_t group = 0) {
    Area& area = Open(echo, group);
    LoadAreaContext(area, mode);
    // The copy has to come before CloseArea, which leaves the area without a context.
    AreaContext copy = *area.context;
    CloseArea(area);
    return copy;
  }
  // Load has already closed its areas but keeps them in the list, so the open count is checked to
  // avoid closing one twice.
  void CloseAll() {
    for (auto& area : areas_)
      if (area->driver->open_count > 0) CloseArea(*area);
    areas_.clear();
  }

  // Owns the areas made by Open until CloseAll; its size also numbers their base files.
  std::vector<std::unique_ptr<Area>> areas_;
};

TEST_F(LoadTest, WithoutGroupsTheRecordStands) {
  Configure("ORIGIN Record origin\nTEMPLATE first.tpl\nTEMPLATE second.tpl\n"
            "MAILLISTAREA LIST.AREA list@example.org\n"
            "MAILINGLISTNAMED NAMED.AREA Named-List named@example.org\n");
  g_config->template_current = 1;

  // A context is made when the area has none.
  auto area = MakeJamArea("PLAIN.AREA");
  area->driver->aka.set("2:5020/1");
  LoadAreaContext(*area, kComposeNew);
  ASSERT_NE(area->context, nullptr);
  EXPECT_STREQ(area->context->origin, "Record origin");
  EXPECT_STREQ(area->context->template_file, "second.tpl");
  EXPECT_STREQ(area->context->whoto_name, g_config->whoto_name);

  // A later load refreshes only the template.
  g_config->template_current = 0;
  // A mark that the record could not supply. If the second load filled the whole context again, it
  // would be overwritten with "Record origin".
  copy_bounded(area->context->origin, "kept", sizeof area->context->origin);
  LoadAreaContext(*area, kComposeReading);
  EXPECT_STREQ(area->context->template_file, "");
  EXPECT_STREQ(area->context->origin, "kept");

  // The mailing list's name, else its address, is whom new messages go to.
  EXPECT_STREQ(Load("list.area").whoto_name, "list@example.org");
  EXPECT_STREQ(Load("NAMED.AREA").whoto_name, "Named-List");
}

TEST_F(LoadTest, GroupOrder) {
  struct Case {
    const char* label;
    const char* config;
    const char* echo;
    uint32_t group;
    const char* origin;  // which block the area takes
  };
  // The first matching group in the order of definition wins, whatever kind of match it is. For
  // FIDO.TEST in group 0x8003, both "#3" and "FIDO.*" match, and the one written first is taken;
  // in group 0x8004 "#3" does not match, and the second block applies. A letter gets no preference
  // over an earlier "*". An ORIGIN after ENDOFGROUP belongs to the record again, and is what an
  // area without a matching group gets.
  const Case cases[] = {
      {"echo id group defined before the number", "GROUP FIDO.*\nORIGIN first\nENDOFGROUP\nGROUP #3\nORIGIN second\n",
       "FIDO.TEST", 0x8003, "first"},
      {"number group defined before the echo id",
       "GROUP #3\nORIGIN first\nENDOFGROUP\nGROUP FIDO.*\nORIGIN second\n", "FIDO.TEST", 0x8003, "first"},
      {"another number", "GROUP #3\nORIGIN first\nENDOFGROUP\nGROUP FIDO.*\nORIGIN second\n", "FIDO.TEST",
       0x8004, "second"},
      {"letter before a catch-all", "GROUP *\nORIGIN star\nENDOFGROUP\nGROUP B\nORIGIN letter\n", "FIDO.TEST",
       'B', "star"},
      {"letter defined first", "GROUP B\nORIGIN letter\nENDOFGROUP\nGROUP FIDO.*\nORIGIN echo\n", "FIDO.TEST", 'B',
       "letter"},
      {"member pattern", "GROUP Local\nMEMBERPATTERNS LOC.*\nORIGIN member\n", "loc.one", 0, "member"},
      {"no group matches", "GROUP FIDO.*\nORIGIN fido\nENDOFGROUP\nORIGIN record\n", "OTHER", 'B', "record"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    Configure(k.config);
    EXPECT_STREQ(Load(k.echo, kComposeReading, k.group).origin, k.origin);
  }

  // Without grouping by the area's group the echo id alone decides.
  Configure("GROUP B\nORIGIN letter\nENDOFGROUP\nGROUP FIDO.*\nORIGIN echo\n");
  // With the switch off, group B is passed over although it is defined first and the area has that
  // letter. The table above has the same configuration with the opposite result, "letter".
  g_config->group_by_area_group = 0;
  EXPECT_STREQ(Load("FIDO.TEST", kComposeReading, 'B').origin, "echo");
}

TEST_F(LoadTest, GroupItemsOverTheRecord) {
  Configure(
      "ADDRESS 2:5020/7@othernet\n"
      "TEARLINE Record tear\n"
      "QUOTEWRAP Yes\n"
      "DEFAULTFLAGSECHO LOC\n"
      "GROUP FIDO.*\n"
      "ADDRESS 2:5020/7@othernet\n"
      "ATTRIBUTES PVT K/S\n"
      "AREAREPLY NETMAIL\n"
      "MAILGATEWAY Gate, 2:5020/9\n"
      "NETWORKLABEL Fidonet\n"
      "ORGANIZATION Group org\n"
      "TAGLINE Group tagline\n"
      "TAGLINEPREFIX %\n"
      "PLAY beep.wav\n"
      "XLATEXPORT CP866\n"
      "WRITETONAME Everybody\n"
      "ENDOFGROUP\n");
  // The load reads without composing, and still takes all these items. The gateway text is split
  // at its comma into a name and an address.
  AreaContext x = Load("FIDO.TEST");
  EXPECT_EQ(x.aka.address.compare(ftn_node_address(2, 5020, 7, 0)), 0);
  EXPECT_STREQ(x.aka.domain, "othernet");
  // The attributes start from the area type's defaults.
  EXPECT_TRUE(x.attributes.has(kAttrLoc));
  EXPECT_TRUE(x.attributes.has(kAttrPvt));
  EXPECT_TRUE(x.attributes.has(kAttrKs));
  EXPECT_STREQ(x.reply_area, "NETMAIL");
  EXPECT_STREQ(x.internet_gate.name, "Gate");
  EXPECT_EQ(x.internet_gate.address.compare(ftn_node_address(2, 5020, 9, 0)), 0);
  EXPECT_STREQ(x.netname, "Fidonet");
  EXPECT_STREQ(x.organization, "Group org");
  EXPECT_STREQ(x.tagline, "Group tagline");
  EXPECT_EQ(x.tagline_char, '%');
  EXPECT_EQ(x.sound.type, kSoundFile);
  EXPECT_STREQ(x.sound.file, "beep.wav");
  EXPECT_STREQ(x.export_charset, "CP866");
  EXPECT_STREQ(x.whoto_name, "Everybody");
  // What the group does not set comes from the record.
  EXPECT_STREQ(x.tearline, "Record tear");
  EXPECT_EQ(x.quote_wrap, g_config->quote_wrap);

  // An area outside the group keeps the record's values.
  AreaContext other = Load("OTHER");
  // Back to the address the driver was given in Open, not the group's.
  EXPECT_EQ(other.aka.address.compare(ftn_node_address(2, 5020, 1, 0)), 0);
  EXPECT_STREQ(other.organization, "");
  EXPECT_FALSE(other.attributes.has(kAttrPvt));
}

TEST_F(LoadTest, UserNameByMode) {
  // Each group matches a single echo id, so the echo id of a case picks the way its user name is
  // written.
  Configure(
      "GROUP U.COMMA\nUSERNAME John Smith, 2:5020/100\nENDOFGROUP\n"
      "GROUP U.BLANK\nUSERNAME John Smith 2:5020/100\nENDOFGROUP\n"
      "GROUP U.PLAIN\nUSERNAME John Smith\nENDOFGROUP\n"
      "GROUP U.SHORT\nUSERNAME John Smith, 100\nENDOFGROUP\n"
      "GROUP U.NODE\nUSERNAME Agent 007\nENDOFGROUP\n"
      "GROUP U.EMPTY\nUSERNAME John Smith,\nENDOFGROUP\n");
  struct Case {
    const char* label;
    const char* echo;
    int32_t mode;
    const char* name;
    ftn_node_address address;
  };
  const ftn_node_address area_address(2, 5020, 1, 0);
  const ftn_node_address given(2, 5020, 100, 0);
  // The text is split into name and address when a message is written under that name: new, reply,
  // quote-reply, comment and forward. After a comma an address may be short, and "100" is
  // completed from the area's 2:5020/1 to 2:5020/100. After a blank the last word counts as an
  // address only if it has a net, so "Agent 007" stays whole. Reading, change and receipt do not
  // split at all, and the area's address stands.
  const Case cases[] = {
      {"comma, reply", "U.COMMA", kComposeReply, "John Smith", given},
      {"blank, reply", "U.BLANK", kComposeReply, "John Smith", given},
      {"plain, reply", "U.PLAIN", kComposeReply, "John Smith", area_address},
      {"abbreviated address", "U.SHORT", kComposeNew, "John Smith", given},
      {"a word without a net is part of the name", "U.NODE", kComposeForward, "Agent 007", area_address},
      {"a comma without an address", "U.EMPTY", kComposeComment, "John Smith", area_address},
      {"quote-reply", "U.COMMA", kComposeQuoteReply, "John Smith", given},
      {"reading takes the whole text", "U.COMMA", kComposeReading, "John Smith, 2:5020/100", area_address},
      {"a change takes the whole text", "U.BLANK", kComposeChange, "John Smith 2:5020/100", area_address},
      {"a receipt takes the whole text", "U.COMMA", kComposeReceipt, "John Smith, 2:5020/100", area_address},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    AreaContext x = Load(k.echo, k.mode);
    EXPECT_STREQ(x.username, k.name);
    EXPECT_EQ(x.username_address.compare(k.address), 0);
    // An address given with the user name becomes the area's own address too, not just the address
    // of the name.
    EXPECT_EQ(x.aka.address.compare(k.address), 0);
  }
}

TEST_F(LoadTest, DisplaySwitchesOnlyWhenReading) {
  // The record and the group disagree on the control lines, so 0 shows the record's value and 1
  // the group's.
  Configure("SHOWCONTROLLINES No\nGROUP FIDO.*\nSHOWCONTROLLINES Yes\nSHOWALLQUOTES Yes\n");
  const int32_t modes[] = {kComposeReceipt, kComposeCrosspost, kComposeQuoteBuffer, kComposeNew, kComposeChange};
  for (int32_t mode : modes) {
    SCOPED_TRACE(mode);
    AreaContext x = Load("FIDO.TEST", mode);
    EXPECT_EQ(x.view_kludges, 0);
    EXPECT_EQ(x.view_quotes, g_config->view_quotes);
  }
  AreaContext reading = Load("FIDO.TEST");
  EXPECT_EQ(reading.view_kludges, 1);
  EXPECT_EQ(reading.view_quotes, 1);
}

// The value files are written before Configure, and no file is made for @missing.txt, to see what
// is left when there is no line to take.
TEST_F(LoadTest, FileValuesAndTemplates) {
  dir_.write("nets.txt", "Random net\n");
  dir_.write("names.txt", "Random Name, 2:5020/55\n");
  Configure(
      "TEMPLATE record.tpl\nTEMPLATE other.tpl\n"
      "GROUP FIDO.*\n"
      "ORIGIN @origins.txt\n"
      "NETWORKLABEL @nets.txt\n"
      "GIF @missing.txt\n"
      "USERNAME @names.txt\n"
      "TEMPLATE group.tpl\n"
      "ENDOFGROUP\n"
      "GROUP FORCED.*\nASKTEMPLATEALWAYS Yes\nTEMPLATE forced.tpl\n");
  AreaContext x = Load("FIDO.TEST", kComposeReply);
  // The origin writer expands an origin itself; a netname is expanded here.
  EXPECT_STREQ(x.origin, "@origins.txt");
  EXPECT_STREQ(x.netname, "Random net");
  EXPECT_STREQ(x.gif_name, "@missing");  // no line: the value as written, cut to 8
  // The line taken from the file is treated like a value written in the configuration: in a reply
  // it is split at the comma, and its address becomes the own address.
  EXPECT_STREQ(x.username, "Random Name");
  EXPECT_EQ(x.aka.address.compare(ftn_node_address(2, 5020, 55, 0)), 0);

  // Template 0 is none, so the group's template stands; a current template
  // wins over it; a forced template keeps what the context holds.
  struct Case {
    const char* label;
    const char* echo;
    int32_t current;
    const char* file;
  };
  // The index counts record.tpl as 0 and other.tpl as 1. With 0, FIDO.TEST falls back to
  // group.tpl, but under ASKTEMPLATEALWAYS the group's forced.tpl is not used and the name stays
  // empty. With 1, both areas get other.tpl.
  const Case cases[] = {
      {"group template", "FIDO.TEST", 0, "group.tpl"},
      {"current template", "FIDO.TEST", 1, "other.tpl"},
      {"forced, none current", "FORCED.X", 0, ""},
      {"forced, current", "FORCED.X", 1, "other.tpl"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    g_config->template_current = k.current;
    EXPECT_STREQ(Load(k.echo, kComposeNew).template_file, k.file);
  }
}

// The same area is loaded over and over without being closed, so a name picked once must not stick
// to its context. The set drops repeats and must end up with both names.
TEST_F(LoadTest, SeveralItemsArePickedAnew) {
  Configure("GROUP FIDO.*\nUSERNAME First Name\nUSERNAME Second Name\n");
  Area& area = Open("FIDO.TEST");
  // A fixed seed gives the same run of rand() values each time with the same C library.
  std::srand(3);
  std::set<std::string> seen;
  for (int i = 0; i < 40; ++i) {
    LoadAreaContext(area, kComposeReading);
    seen.insert(area.context->username);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"First Name", "Second Name"}));
}

// Follows one area through two loads, a close and a reopening, to show which values outlive a
// load. Load cannot be used for this, as it makes a new area each time.
TEST_F(LoadTest, LoadsLayOverWhatTheLastLeft) {
  Configure("MAILLISTAREA FIDO.TEST list@example.org\n"
            "GROUP FIDO.*\nUSERNAME John Smith, 2:5020/100\nSHOWCONTROLLINES Yes\n");
  Area& area = Open("FIDO.TEST");
  LoadAreaContext(area, kComposeReply);
  // The address a user-name item gave stays the own address for the next
  // load, until the area is closed.
  LoadAreaContext(area, kComposeReading);
  EXPECT_EQ(area.context->aka.address.compare(ftn_node_address(2, 5020, 100, 0)), 0);
  EXPECT_STREQ(area.context->username, "John Smith, 2:5020/100");
  // Reading does not split the name, so this address is not parsed from the text; it is the own
  // address left by the reply load.
  EXPECT_EQ(area.context->username_address.compare(ftn_node_address(2, 5020, 100, 0)), 0);
  EXPECT_STREQ(area.context->whoto_name, "list@example.org");
  CloseArea(area);
  EXPECT_EQ(area.context, nullptr);
  OpenArea(area);
  // Reopening builds a new context from the driver, whose address the loads did not change.
  EXPECT_EQ(area.context->aka.address.compare(ftn_node_address(2, 5020, 1, 0)), 0);

  // Without the group-item file no item applies; the mailing list still does.
  platform::remove_path(path("yelvrand.yew"));
  AreaContext x = Load("FIDO.TEST", kComposeReply);
  EXPECT_STREQ(x.username, "");
  EXPECT_EQ(x.view_kludges, 0);
  EXPECT_STREQ(x.whoto_name, "list@example.org");
}

TEST_F(LoadTest, ExtraLanguageFiles) {
  dir_.write("record.lng", "MON Mo\n");
  dir_.write("group.lng", "TUE Di\n");
  Configure("LOADLANGUAGE record.lng\nGROUP FIDO.*\nLOADLANGUAGE group.lng\n");
  // Opening reads the configuration's file; loading reads the group's.
  Area& area = Open("FIDO.TEST");
  EXPECT_STREQ(LangText(LangId::MON), "Mo");
  EXPECT_STREQ(LangText(LangId::TUE), "Tue");
  LoadAreaContext(area, kComposeReading);
  EXPECT_STREQ(area.context->extra_language_file, "group.lng");
  EXPECT_STREQ(LangText(LangId::TUE), "Di");
}

}  // namespace
