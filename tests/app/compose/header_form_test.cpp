// The header edit form on the header rows: the fields as filled and drawn,
// the start field by mode, leaving with Esc, Ctrl-Enter and the quit flag,
// the addresses parsed relative to the own address, the capitalisation of
// names, the internet write-back, the domain of a matched own address, the
// soft-return replacement, and the toggles inside the form.

#include <functional>

#include "app/compose/header_form_internal.h"
#include "app/reader/header_form_view.h"
#include "app/reader/viewer.h"
#include "app/ui/ui_colours.h"
#include "header_form_fixture.h"
#include "yall/services.h"

namespace header_test {
namespace {

using window_test::attr_at;
using window_test::row_text;

// The attach-list hooks record what they were asked.
struct AttachCalls {
  int built = 0;
  int emptied = 0;
  std::string subject;
};
AttachCalls& attach_calls() {
  static AttachCalls calls;
  return calls;
}

class HeaderFormTest : public HeaderTest {
 protected:
  void SetUp() override {
    HeaderTest::SetUp();
    g_editor_settings->options &= static_cast<uint8_t>(~kEditAttrHelp);
    attach_calls() = AttachCalls{};
    header_form_hooks().build_attach_list = [](MsgRecord&, char* subject) {
      ++attach_calls().built;
      attach_calls().subject = subject;
    };
    header_form_hooks().empty_attach_list = [] { ++attach_calls().emptied; };
  }
};

TEST_F(HeaderFormTest, WithoutWindowOrMessageNothingRuns) {
  HeaderFormView v = view();
  v.msg = nullptr;
  EXPECT_TRUE(HeaderEditForm(kComposeNew, v));
  v = view();
  window_.close();
  EXPECT_TRUE(HeaderEditForm(kComposeNew, v));
  EXPECT_EQ(paints_, 0);
}

TEST_F(HeaderFormTest, FieldsAsFilledAndDrawn) {
  msg_->dest.set("2:5020/7.1");
  msg_->odest = msg_->dest;
  copy_bounded(msg_->dest_domain, "fidonet", sizeof msg_->dest_domain);
  EXPECT_TRUE(run_form(kComposeReply, "{Esc}"));
  EXPECT_EQ(trimmed(row_text(2, 8, 36)), "Test User");
  EXPECT_EQ(trimmed(row_text(2, 44, 36)), "2:5020/100@fidonet");
  EXPECT_EQ(trimmed(row_text(3, 8, 36)), "All");
  EXPECT_EQ(trimmed(row_text(3, 44, 36)), "2:5020/7.1@fidonet");
  EXPECT_EQ(trimmed(row_text(4, 8, 72)), "Hello");
  EXPECT_EQ(attr_at(2, 8), kWindowAttr);
  // The key hints end one column before the right edge, two apart.
  const std::string nodelist = " #F10: Nodelist ";
  const std::string book = " F10: Addressbook ";
  const int nodelist_column = 79 - static_cast<int>(nodelist.size());
  const int book_column = nodelist_column - 2 - static_cast<int>(book.size());
  EXPECT_EQ(row_text(5, nodelist_column, static_cast<int>(nodelist.size())), nodelist);
  EXPECT_EQ(row_text(5, book_column, static_cast<int>(book.size())), book);
  EXPECT_EQ(attr_at(5, nodelist_column), kTitleAttr);
  EXPECT_EQ(paints_, 1);
  EXPECT_EQ(attach_calls().emptied, 1);
  // Esc wrote nothing back.
  EXPECT_STREQ(msg_->to, "All");
}

TEST_F(HeaderFormTest, RecipientAddressHiddenWithoutLookupOutsideNetAreas) {
  make_area(kAreaEcho);
  copy_bounded(msg_->to, "Somebody", sizeof msg_->to);
  // Something in the date area of row 3 that the form blanks.
  window_.print_at(3, 60, 0x17, "01 Jan 24  10:00:00");
  EXPECT_TRUE(run_form(kComposeNew, "{Esc}"));
  EXPECT_EQ(row_text(3, 60, 20), std::string(20, ' '));
  EXPECT_EQ(attr_at(3, 60), kToAttr);
  EXPECT_EQ(attr_at(3, 79), kToAttr);

  // Enter on the name goes straight to the subject.
  EXPECT_FALSE(run_form(kComposeNew, "{Enter}X{CtrlEnter}"));
  EXPECT_STREQ(msg_->subject, "X");
  EXPECT_STREQ(msg_->to, "Somebody");
}

TEST_F(HeaderFormTest, StartField) {
  struct Row {
    const char* label;
    uint32_t type;
    int32_t mode;
    bool dest_net;
    bool subject;  // else the recipient's name
  } rows[] = {
      {"new", kAreaEcho, kComposeNew, false, false},
      {"forward", kAreaNet, kComposeForward, true, false},
      {"reply", kAreaEcho, kComposeReply, false, true},
      {"quote reply", kAreaNet, kComposeQuoteReply, true, true},
      {"change", kAreaNet, kComposeChange, true, true},
      {"comment in echo", kAreaEcho, kComposeComment, false, true},
      {"comment in net with destination", kAreaNet, kComposeComment, true, true},
      {"comment in net without destination", kAreaNet, kComposeComment, false, false},
  };
  for (const Row& r : rows) {
    make_area(r.type);
    copy_bounded(msg_->to, "All", sizeof msg_->to);
    copy_bounded(msg_->subject, "Hello", sizeof msg_->subject);
    msg_->dest.reset();
    if (r.dest_net) msg_->dest.set("2:5020/7");
    EXPECT_FALSE(run_form(r.mode, "Q{CtrlEnter}")) << r.label;
    EXPECT_STREQ(r.subject ? msg_->subject : msg_->to, "Q") << r.label;
    EXPECT_STREQ(r.subject ? msg_->to : msg_->subject, r.subject ? "All" : "Hello") << r.label;
  }
}

TEST_F(HeaderFormTest, QuitFlagKeepsTheHeader) {
  keyboard_state.quit = 1;
  EXPECT_FALSE(run_form(kComposeNew, "Q{CtrlEnter}"));
  keyboard_state.quit = 0;
  EXPECT_STREQ(msg_->to, "All");
  EXPECT_EQ(attach_calls().emptied, 1);
  EXPECT_EQ(paints_, 1);
}

TEST_F(HeaderFormTest, DestinationParsedFromTheOwnAddress) {
  struct Row {
    const char* label;
    const char* typed;
    const char* dest;
  } rows[] = {
      {"bare node", "30", "2:5020/30"},
      {"net and node", "5030/7", "2:5030/7"},
      {"full address", "1:10/20", "1:10/20"},
      {"point", "2:5020/1.3", "2:5020/1.3"},
      {"point alone", ".4", "2:5020/100.4"},
      {"domain ignored", "3:633/2@othernet", "3:633/2"},
      {"zone without net: no net, printed empty", "1:", ""},
      {"not a number", "abc", "2:5020/100"},
      {"leading blank", " 1:10/20", "2:5020/100"},
      {"trailing text", "1:10/20 xyz", "1:10/20"},
  };
  for (const Row& r : rows) {
    make_area(kAreaNet);
    msg_->dest.reset();
    msg_->odest.reset();
    // From the recipient's name, Tab to the address, which was empty.
    const std::string keys = std::string("{Tab}") + r.typed + "{CtrlEnter}";
    EXPECT_FALSE(run_form(kComposeNew, keys.c_str())) << r.label;
    EXPECT_EQ(printed(msg_->dest), r.dest) << r.label;
    EXPECT_EQ(printed(msg_->odest), r.dest) << r.label;
  }
}

TEST_F(HeaderFormTest, AnAddressOutOfRangeIsNeverAccepted) {
  std::string erase = "{End}";
  for (int i = 0; i < 16; ++i) erase += "{BS}";
  const struct {
    const char* label;
    std::string keys;
  } rows[] = {
      {"Enter stays in the field", "{Tab}2:99999/1{Enter}" + erase + "7{CtrlEnter}"},
      {"Ctrl-Enter comes back to the field", "{Tab}2:99999/1{CtrlEnter}" + erase + "7{CtrlEnter}"},
      {"a point", "{Tab}2:5020/1.70000{CtrlEnter}" + erase + "7{CtrlEnter}"},
  };
  for (const auto& r : rows) {
    make_area(kAreaNet);
    msg_->dest.reset();
    SetStatusText("");
    EXPECT_FALSE(run_form(kComposeNew, r.keys.c_str())) << r.label;
    EXPECT_EQ(printed(msg_->dest), "2:5020/7") << r.label;
    EXPECT_STREQ(StatusText(), header_form::kAddressOutOfRange) << r.label;
  }
}

TEST_F(HeaderFormTest, EmptyDestinationIsTheOriginsNode) {
  msg_->orig.set("2:5020/100.5");
  EXPECT_FALSE(run_form(kComposeNew, "{CtrlEnter}"));
  EXPECT_EQ(printed(msg_->orig), "2:5020/100.5");
  EXPECT_EQ(printed(msg_->dest), "2:5020/100");
}

TEST_F(HeaderFormTest, OriginParsedFromTheSenderAddress) {
  struct Row {
    const char* label;
    const char* typed;
    const char* orig;
    const char* domain;
  } rows[] = {
      {"other zone empties the domain", "1:10/20", "1:10/20", ""},
      {"with a domain", "2:5020/1.3@fidonet", "2:5020/1.3", "fidonet"},
      {"front domain", "othernet#3:633/2", "3:633/2", "othernet"},
      {"node keeps the domain", "7", "2:5020/7", "fidonet"},
  };
  for (const Row& r : rows) {
    make_area(kAreaNet);
    msg_->orig.set("2:5020/100");
    copy_bounded(msg_->orig_domain, "fidonet", sizeof msg_->orig_domain);
    msg_->dest.set("2:5020/7");
    // From the subject of a reply back to the sender's address.
    const std::string keys = std::string("{ShiftTab}{ShiftTab}{ShiftTab}") + r.typed + "{CtrlEnter}";
    EXPECT_FALSE(run_form(kComposeReply, keys.c_str())) << r.label;
    EXPECT_EQ(printed(msg_->orig), r.orig) << r.label;
    EXPECT_STREQ(msg_->orig_domain, r.domain) << r.label;
    // The stored origin is not the form's business.
    EXPECT_EQ(printed(msg_->oorig), "2:5020/100") << r.label;
  }
}

TEST_F(HeaderFormTest, DomainOfTheMatchedOwnAddress) {
  // The sender's address left alone: the domain follows the own address
  // that matching picks for the destination.
  EXPECT_FALSE(run_form(kComposeNew, "{Tab}1:10/20{CtrlEnter}"));
  EXPECT_EQ(printed(msg_->orig), "2:5020/100");
  EXPECT_STREQ(msg_->orig_domain, "zone1net");

  // Changed by hand (the same address without its domain), it keeps what
  // the typed text gave: a zone without a domain, so none.
  copy_bounded(msg_->orig_domain, "fidonet", sizeof msg_->orig_domain);
  EXPECT_FALSE(run_form(kComposeNew, "{ShiftTab}2:5020/100{Tab}{Tab}1:10/20{CtrlEnter}"));
  EXPECT_STREQ(msg_->orig_domain, "");

  // Without matching for the area's kind nothing changes.
  copy_bounded(msg_->orig_domain, "fidonet", sizeof msg_->orig_domain);
  context().aka_matching = 0;
  EXPECT_FALSE(run_form(kComposeNew, "{Tab}1:10/20{CtrlEnter}"));
  EXPECT_STREQ(msg_->orig_domain, "fidonet");
}

TEST_F(HeaderFormTest, NameCapitalisation) {
  struct Row {
    const char* label;
    const char* typed;
    const char* stored;
  } rows[] = {
      {"lower case", "john smith", "John Smith"},
      {"upper case", "JOHN SMITH", "John Smith"},
      {"hyphen", "mary-ann jones", "Mary-Ann Jones"},
      {"initials", "j.r.r. tolkien", "J.R.R. Tolkien"},
      {"underscore and slash", "anne_marie/bob", "Anne_Marie/Bob"},
      {"apostrophe is inside a word", "o'brien", "O'brien"},
      {"comma", "smith,john", "Smith,John"},
  };
  context().edit_flagb02 = 1;
  for (const Row& r : rows) {
    const std::string keys = std::string(r.typed) + "{CtrlEnter}";
    EXPECT_FALSE(run_form(kComposeNew, keys.c_str())) << r.label;
    EXPECT_STREQ(msg_->to, r.stored) << r.label;
  }
  // The sender's name as shown is capitalised too.
  copy_bounded(msg_->by, "test user", sizeof msg_->by);
  EXPECT_FALSE(run_form(kComposeNew, "{CtrlEnter}"));
  EXPECT_STREQ(msg_->by, "Test User");

  // With the switch off names stay as typed; addresses and subjects never
  // change case.
  context().edit_flagb02 = 0;
  EXPECT_FALSE(run_form(kComposeNew, "john SMITH{Tab}{Tab}re: your MAIL{CtrlEnter}"));
  EXPECT_STREQ(msg_->to, "john SMITH");
  EXPECT_STREQ(msg_->subject, "re: your MAIL");
}

TEST_F(HeaderFormTest, InternetAreaWriteBack) {
  make_area(kAreaEmail | kAreaNet);
  copy_bounded(context().internet_gate.name, "Gate", sizeof context().internet_gate.name);
  context().internet_gate.address.set("2:5020/999");
  copy_bounded(msg_->from_addr, "me@here.example", sizeof msg_->from_addr);
  copy_bounded(msg_->realby, "Real Me", sizeof msg_->realby);
  msg_->orig.reset();
  msg_->dest.reset();
  EXPECT_FALSE(run_form(kComposeNew, "Joe Bloggs{Tab}joe@there.example{CtrlEnter}"));
  EXPECT_STREQ(msg_->by, "Real Me");
  EXPECT_STREQ(msg_->realby, "Real Me");
  EXPECT_STREQ(msg_->to, "Joe Bloggs");
  EXPECT_STREQ(msg_->realto, "Joe Bloggs");
  EXPECT_STREQ(msg_->from_addr, "me@here.example");
  EXPECT_STREQ(msg_->raw_from, "me@here.example");
  EXPECT_STREQ(msg_->to_addr, "joe@there.example");
  EXPECT_STREQ(msg_->raw_to, "joe@there.example");
  EXPECT_EQ(printed(msg_->orig), "2:5020/100");
  EXPECT_EQ(printed(msg_->oorig), "2:5020/100");
  EXPECT_EQ(printed(msg_->dest), "2:5020/999");
  EXPECT_EQ(printed(msg_->odest), "2:5020/999");
}

TEST_F(HeaderFormTest, InternetNameInAnFtnArea) {
  const std::string long_address = "someone.with.a.long.name@example.org";  // 36 characters
  struct Row {
    const char* label;
    const char* gate_name;
    std::string typed;
    const char* to;
    std::string replyaddr;
  } rows[] = {
      {"short, no gateway name", "", "joe@example.org", "joe@example.org", ""},
      {"long, no gateway name", "", long_address, "UUCP", long_address},
      {"with a gateway name", "Gate", "joe@example.org", "Gate", "joe@example.org"},
  };
  for (const Row& r : rows) {
    make_area(kAreaNet);
    copy_bounded(context().internet_gate.name, r.gate_name, sizeof context().internet_gate.name);
    msg_->replyaddr[0] = '\0';
    copy_bounded(msg_->to, "All", sizeof msg_->to);
    // Ctrl-Enter: no check of the name, only the write-back.
    const std::string keys = r.typed + "{CtrlEnter}";
    EXPECT_FALSE(run_form(kComposeNew, keys.c_str())) << r.label;
    if (*r.gate_name) {
      EXPECT_STREQ(msg_->to, "All") << r.label;  // the check sets the gateway's name
    } else {
      EXPECT_STREQ(msg_->to, r.to) << r.label;
    }
    EXPECT_EQ(std::string(msg_->replyaddr), r.replyaddr) << r.label;
  }
}

TEST_F(HeaderFormTest, SubjectLeftBuildsTheAttachList) {
  header_form_hooks().build_attach_list = [](MsgRecord&, char* subject) {
    ++attach_calls().built;
    attach_calls().subject = subject;
    std::strcat(subject, " C:\\FILES\\A.ZIP");
  };
  EXPECT_FALSE(run_form(kComposeReply, "Files{Enter}"));
  EXPECT_EQ(attach_calls().built, 1);
  EXPECT_EQ(attach_calls().subject, "Files");
  EXPECT_STREQ(msg_->subject, "Files C:\\FILES\\A.ZIP");
  // The edited field keeps its edit fill behind the text.
  EXPECT_EQ(row_text(4, 8, 21), "Files C:\\FILES\\A.ZIP\xB0");
  EXPECT_EQ(attach_calls().emptied, 0);

  // Esc after a file-attach subject empties the list.
  EXPECT_TRUE(run_form(kComposeReply, "Files{Esc}"));
  EXPECT_EQ(attach_calls().emptied, 1);
}

TEST_F(HeaderFormTest, SoftReturnReplacement) {
  const std::string subject = std::string("a") + static_cast<char>(0x8D) + "b";
  g_editor_settings->separator_char = '_';
  EXPECT_FALSE(run_form(kComposeReply, (subject + "{CtrlEnter}").c_str()));
  EXPECT_STREQ(msg_->subject, "a_b");
  g_editor_settings->separator_char = 0;
  EXPECT_FALSE(run_form(kComposeReply, (subject + "{CtrlEnter}").c_str()));
  EXPECT_EQ(std::string(msg_->subject), subject);
}

TEST_F(HeaderFormTest, TogglesOnlyWhileTheFormRuns) {
  EXPECT_FALSE(run_form(kComposeReply, "{AltP}{AltC}{CtrlEnter}"));
  EXPECT_TRUE(AttrEqual(msg_->attr, attrs("PVT CRA")));
  EXPECT_EQ(trimmed(row_text(1, 44, 36)), "Pvt Cra");
  EXPECT_FALSE(AttributeKeysInstalled());
  // The attribute line's view is the one it was before.
  EXPECT_EQ(CurrentAttributeLineView().window, window_.handle());
}

}  // namespace
}  // namespace header_test

namespace header_test {
namespace {

TEST_F(HeaderFormTest, InTheReadersHeaderView) {
  window_.close();
  YMsgHeaderView header;
  header.window_attr = kWindowAttr;
  header.to_attr = kToAttr;
  header.open_view();
  header.attach(area_.get(), msg_);
  keys_script("Changed{CtrlEnter}");
  EXPECT_FALSE(HeaderEditForm(kComposeReply, header));
  EXPECT_STREQ(msg_->subject, "Changed");
  // The view painted itself again: its labels and the new subject.
  EXPECT_EQ(row_text(2, 0, 8), " From : ");
  EXPECT_EQ(row_text(4, 0, 15), " Subj : Changed");
  header.close_view();
}

}  // namespace
}  // namespace header_test
