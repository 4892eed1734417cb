// The reader's commands on the view, the modes, outside programs and the
// reports, driven through the real reader loop over small JAM areas: the
// margin limits, the bookmark, ROT13 and back, real numbers, attribute
// editing that writes only a changed message, the twit and style-code
// cycles, utilities from argument vectors (real programs), uudecode that
// stays in its directory and asks before an existing file, the semaphores,
// the user list and the PATH report; and every default reader key bound to
// a command that is built.

#include "app/reader/reader_commands.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/area/area_context.h"
#include "app/config/key_binding.h"
#include "app/config/switch_keywords.h"
#include "app/keys/key_names.h"
#include "app/keys/key_table.h"
#include "app/text/codecs.h"
#include "app/ui/ui_colours.h"
#include "app/ui/wait_window.h"
#include "reader_loop_fixture.h"
#include "yall/checksum.h"
#include "yall/paths.h"
#include "yall/platform/files.h"
#include "yall/platform/process.h"

namespace {

using namespace reader_loop_test;

// The key code of a key-file key name ("^L", "TABULATOR").
KeyCode named(const char* name) {
  const KeyNameEntry* entry = FindKeyName(name);
  EXPECT_NE(entry, nullptr) << name;
  return entry ? entry->value : 0;
}

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One message of a base written by the test itself (the loop fixture's
// letters all come from one address).
struct Mail {
  std::string from;
  std::string orig;
  std::string text;
  std::string subject = "Subject";
};

class ReaderCommandsTest : public ReaderLoopTest {
 protected:
  void SetUp() override {
    ReaderLoopTest::SetUp();
    SetUudecodeDirectory("");
  }
  void TearDown() override {
    SetUudecodeDirectory("");
    platform::set_processes(nullptr);
    ReaderLoopTest::TearDown();
  }
  // The loop's areas with the home directory as GLOBALPATH and AREAPATH.
  void start(const std::string& extra = "") {
    setup(extra);
    copy_bounded(g_config->home_dir, home().c_str(), sizeof g_config->home_dir);
    copy_bounded(g_config->area_dir, home().c_str(), sizeof g_config->area_dir);
  }
  void mails(const std::string& name, const std::vector<Mail>& list) {
    jamfixture::Base b;
    for (const Mail& m : list) {
      jamfixture::Message j;
      j.attribute = kJamTypeEcho;
      j.subfields = {{kJamOAddress, m.orig}, {kJamSenderName, m.from}, {kJamReceiverName, "All"},
                     {kJamSubject, m.subject}};
      j.text = m.text;
      b.add(j);
    }
    b.write(home() + "jam/" + name);
  }
  // Runs the reader with F2 taking what the snapshot lambda wants.
  void run_with(std::initializer_list<KeyCode> codes, std::function<void()> snapshot) {
    snapshot_action() = std::move(snapshot);
    keys(codes);
    run();
  }
  // The executable shell script name in the home directory.
  std::string script(const std::string& name, const std::string& body) {
    const std::string path = home() + name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }
  ExternalUtility& utility(uint32_t number, uint32_t options, const std::string& command) {
    ExternalUtility& u = g_config->external_utils.append();
    u.number = number;
    u.options = options;
    copy_bounded(u.command, command.c_str(), sizeof u.command);
    return u;
  }
  bool waited(const std::string& text) const {
    for (const std::string& w : services_.waits)
      if (w == text) return true;
    return false;
  }
  std::string header_rows() const {
    std::string all;
    for (int r = 0; r < 6; ++r) all += row(r) + "|";
    return all;
  }
};

// ---- the view -------------------------------------------------------------------------

TEST_F(ReaderCommandsTest, TheMarginStopsAtAThirdOfTheScreenAndAtItsWidth) {
  start();
  struct Case {
    const char* label;
    int margin;
    void (*command)();
    int after;
    int bells;
  } cases[] = {
      {"narrower", 40, DecreaseMarginCmd, 39, 0},
      {"narrower down to 26", 27, DecreaseMarginCmd, 26, 0},
      {"26 is not above 80 / 3", 26, DecreaseMarginCmd, 26, 1},
      {"wider", 79, IncreaseMarginCmd, 80, 0},
      {"not beyond the width", 80, IncreaseMarginCmd, 80, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    g_config->disp_margin = c.margin;
    reading_state().repaint = false;
    bells_.bells = 0;
    c.command();
    EXPECT_EQ(g_config->disp_margin, c.after);
    EXPECT_EQ(bells_.bells, c.bells);
    EXPECT_EQ(reading_state().repaint, c.bells != 0) << "a change reloads, the limit repaints";
  }
}

TEST_F(ReaderCommandsTest, BookmarkRot13AndRealNumbers) {
  start();
  std::vector<uint32_t> bookmarks, shown;
  std::vector<std::string> bodies, headers;
  const KeyCode tab = named("TABULATOR");
  // Message 2: Tab sets the bookmark, Tab again clears it; u twice; y twice.
  run_with({kKeyEnter, kKeyRight, tab, kF2, tab, kF2, key('u'), kF2, key('u'), kF2, key('y'), kF2, key('y'), kF2,
            kCtrlQ},
           [&] {
             bookmarks.push_back(CurrentArea()->bookmark);
             shown.push_back(reader_state().msg->msgno);
             bodies.push_back(look().body);
             headers.push_back(header_rows());
           });
  ASSERT_EQ(bookmarks.size(), 6u);
  EXPECT_EQ(bookmarks[0], shown[0]);
  EXPECT_NE(shown[0], 0u);
  EXPECT_EQ(bookmarks[1], 0u);
  EXPECT_EQ(bodies[1], "Two");
  EXPECT_EQ(bodies[2], "Gjb") << "ROT13 of the text";
  EXPECT_EQ(bodies[3], "Two") << "twice gives it back";
  // Real numbers: the message number and the count, else the position;
  // y goes from the one to the other and back.
  const std::string real = ": #" + std::to_string(shown[4]) + " [3]";
  const bool real_first = has(headers[3], real.c_str());
  EXPECT_TRUE(has(headers[real_first ? 4 : 3], ": 2 of 3")) << headers[3] << "\n" << headers[4];
  EXPECT_TRUE(has(headers[real_first ? 3 : 4], real.c_str())) << headers[3] << "\n" << headers[4];
  EXPECT_EQ(headers[5], headers[3]);
  EXPECT_EQ(bells_.bells, 0);
}

TEST_F(ReaderCommandsTest, TheScrollBarNarrowsTheText) {
  start();
  g_config->disp_margin = 60;
  const bool before = UiSwitch(kSwitchScrollBarMsg);
  const int width = ReaderWrapWidth();
  ToggleScrollBarCmd();
  EXPECT_NE(UiSwitch(kSwitchScrollBarMsg), before);
  EXPECT_EQ(ReaderWrapWidth(), before ? width + 1 : width - 1);
  ToggleScrollBarCmd();
  EXPECT_EQ(ReaderWrapWidth(), width);
}

// The attribute editor: Alt-P toggles private, Enter ends the toggles. A
// message nothing was toggled in is not written; a toggled one is saved.
TEST_F(ReaderCommandsTest, AttributeEditingSavesOnlyAChange) {
  start();
  const std::string header_file = home() + "jam/one.jhr";
  // The message headers behind the base header (whose counter the reading
  // itself moves).
  auto headers = [&] { return file_text(header_file).substr(1024); };
  const std::string before = headers();
  const KeyCode ctrl_s = named("^S");
  const KeyCode alt_p = 0x1900;
  keys({kKeyEnter, ctrl_s, kKeyEnter, kCtrlQ});
  run();
  EXPECT_TRUE(headers() == before) << "nothing toggled, nothing written";

  run_options().startup_area[0] = '\0';
  // The reader comes back on the next message, the first one being read.
  keys({kKeyEnter, ctrl_s, alt_p, kKeyEnter, kCtrlQ});
  run();
  EXPECT_TRUE(headers() != before);
  Area& one = area("ECHO.ONE");
  OpenArea(one);
  MsgRecord* msg = NewMsgRecord();
  ASSERT_TRUE(ReadMessageHeader(one, *msg, one.msgnos.numbers[1]));
  EXPECT_TRUE(msg->attr.has(kAttrPvt)) << "the toggled attribute is in the base";
  FreeMsgRecord(msg);
  CloseArea(one);
}

// ---- the cycling modes ----------------------------------------------------------------

TEST_F(ReaderCommandsTest, TheTwitCycle) {
  start();
  SelectAreaByIndex(*g_area_catalog, AreaIndexByEcho("ECHO.ONE"));
  Area& one = *CurrentArea();
  OpenArea(one);
  struct Case {
    const char* label;
    int area_mode, configured;
    std::vector<KeyCode> keys;  // queued: they survive the wait's flush
    int area_after, configured_after;
    std::vector<std::string> notices;
  } cases[] = {
      {"one step, Enter keeps it", 1, 2, {kKeyEnter}, 2, 2, {" Twit Msgs Blanked "}},
      {"a key steps again", 1, 2, {key('t'), kKeyEnter}, 3, 3, {" Twit Msgs Blanked ", " Twit Msgs Skipped "}},
      {"5 wraps to 1", 5, 2, {kKeyEnter}, 1, 1, {" Twit Msgs Displayed "}},
      {"Esc: the configured mode, not the old one", 4, 2, {key('t'), kKeyEsc}, 2, 2,
       {" Twit Msgs Killed ", " Twit Msgs Displayed "}},
      {"a mode outside 1-5 stays", 9, 2, {kKeyEnter}, 9, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ClearStuffedKeys();
    one.context->twit_mode = c.area_mode;
    g_config->twit_mode = c.configured;
    for (KeyCode k : c.keys) StuffKey(k);
    services_.waits.clear();
    TwitModeCmd();
    EXPECT_EQ(one.context->twit_mode, c.area_after);
    EXPECT_EQ(g_config->twit_mode, c.configured_after);
    EXPECT_EQ(services_.waits, c.notices);
    EXPECT_EQ(WaitWindowHandle(), 0);
  }
  ClearStuffedKeys();
  CloseArea(one);
}

TEST_F(ReaderCommandsTest, TheStyleCodeCycle) {
  start();
  struct Case {
    const char* label;
    int styles, strip;
    std::vector<KeyCode> keys;
    int styles_after, strip_after;
    std::string last_notice;
  } cases[] = {
      {"disabled to enabled", 0, 0, {kKeyEnter}, 1, 0, " Stylecodes enabled "},
      {"stripped but disabled to enabled", 0, 1, {kKeyEnter}, 1, 0, " Stylecodes enabled "},
      {"enabled to stripped", 1, 0, {kKeyEnter}, 1, 1, " Stylecodes enabled and stripped "},
      {"stripped to disabled", 1, 1, {kKeyEnter}, 0, 0, " Stylecodes disabled "},
      {"two steps", 0, 0, {key('x'), kKeyEnter}, 1, 1, " Stylecodes enabled and stripped "},
      {"Esc keeps the old settings", 1, 1, {kKeyEsc}, 1, 1, " Stylecodes disabled "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ClearStuffedKeys();
    g_config->switch_bytes[kSwitchStyleCodes] = static_cast<uint8_t>(c.styles);
    g_config->stylecode_hide = static_cast<uint8_t>(c.strip);
    for (KeyCode k : c.keys) StuffKey(k);
    services_.waits.clear();
    StyleCodesCmd();
    EXPECT_EQ(g_config->switch_bytes[kSwitchStyleCodes], c.styles_after);
    EXPECT_EQ(g_config->stylecode_hide, c.strip_after);
    ASSERT_FALSE(services_.waits.empty());
    EXPECT_EQ(services_.waits.back(), c.last_notice);
  }
  ClearStuffedKeys();
}

// ---- outside programs -----------------------------------------------------------------

// The command line is split before the message's texts go in: a subject
// that reads like shell commands is one argument of the real program, and
// nothing else runs. The file tokens work in capitals too.
TEST_F(ReaderCommandsTest, AUtilityGetsItsArgumentsLiterally) {
  mails("one", {{"Anna", "2:5020/1", "First line\rSecond line\r", "a;touch x"}});
  start();
  const std::string tool = script("tool.sh", "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n");
  utility(3, 0, tool + " @FILE @Path @TmpFile @subject");
  keys({kKeyEnter, static_cast<KeyCode>(cmd::READEXTUTIL03), kF2, kCtrlQ});
  std::vector<std::string> bodies;
  snapshot_action() = [&] { bodies.push_back(look().body); };
  ::testing::internal::CaptureStdout();
  run();
  ::testing::internal::GetCapturedStdout();

  std::vector<std::string> args;
  std::istringstream in(file_text(home() + "args.txt"));
  for (std::string line; std::getline(in, line);) args.push_back(line);
  ASSERT_EQ(args.size(), 4u) << file_text(home() + "args.txt");
  EXPECT_EQ(args[0], home() + "yelvar.msg");
  EXPECT_EQ(args[1], home());
  EXPECT_EQ(args[2].rfind(home() + "YLVTMP", 0), 0u) << args[2];
  EXPECT_EQ(args[2].size(), home().size() + 12);
  EXPECT_EQ(args[3], "a;touch x");
  EXPECT_FALSE(std::filesystem::exists(home() + "x"));
  EXPECT_FALSE(std::filesystem::exists("x"));
  EXPECT_EQ(file_text(home() + "yelvar.msg"), "First line\nSecond line\n");
  EXPECT_EQ(file_text(args[2]), file_text(home() + "yelvar.msg")) << "without read-back the files stay";
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0], "First line|Second line") << "the message is shown again";
}

TEST_F(ReaderCommandsTest, AUtilityThatIsNotConfiguredPlaysTheErrorSound) {
  start();
  platform::FakeProcesses processes;
  platform::set_processes(&processes);
  utility(2, 0, "tool");
  keys({kKeyEnter, static_cast<KeyCode>(cmd::READEXTUTIL01), kF2, kCtrlQ});
  run();
  EXPECT_TRUE(processes.runs.empty());
  EXPECT_EQ(bells_.bells, 1);
}

// The save menu reaches the same utilities, any configured number.
TEST_F(ReaderCommandsTest, TheSaveMenuRunsTheReadersUtilities) {
  start();
  platform::FakeProcesses processes;
  platform::set_processes(&processes);
  utility(40, 0, "savetool @file");
  ASSERT_NE(menu_hooks.run_external_utility, nullptr);
  MsgRecord* msg = NewMsgRecord();
  ::testing::internal::CaptureStdout();
  menu_hooks.run_external_utility(40, *msg);
  ::testing::internal::GetCapturedStdout();
  FreeMsgRecord(msg);
  ASSERT_EQ(processes.runs.size(), 1u);
  EXPECT_EQ(processes.runs[0].argv, (std::vector<std::string>{"savetool", home() + "yelvar.msg"}));
}

// Read-back: the text the utility left replaces the message's on screen
// (not in the base); the temporary file is wiped, the message file too
// with 0x40.
TEST_F(ReaderCommandsTest, AUtilityReadsTheMessageBack) {
  mails("one", {{"Anna", "2:5020/1", "Old text\r--- Tear\r * Origin: Somewhere (2:5020/1)\r"}});
  start();
  const std::string tool = script("rewrite.sh", "echo 'New text' > \"$1\"\n");
  utility(1, 0x08 | 0x40, tool + " @file @tmpfile");
  std::vector<std::string> bodies;
  snapshot_action() = [&] { bodies.push_back(look().body); };
  keys({kKeyEnter, static_cast<KeyCode>(cmd::READEXTUTIL01), kF2, key('<'), kF2, kCtrlQ});
  ::testing::internal::CaptureStdout();
  run();
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_TRUE(has(bodies[0], "New text")) << bodies[0];
  EXPECT_FALSE(has(bodies[0], "Old text")) << bodies[0];
  EXPECT_TRUE(has(bodies[0], "Origin: Somewhere")) << "tearline and origin go back: " << bodies[0];
  EXPECT_TRUE(has(bodies[1], "Old text")) << "the base still has the old text: " << bodies[1];
  EXPECT_FALSE(std::filesystem::exists(home() + "yelvar.msg"));
  for (const auto& entry : std::filesystem::directory_iterator(home()))
    EXPECT_NE(entry.path().filename().string().rfind("YLVTMP", 0), 0u) << entry.path();
}

TEST_F(ReaderCommandsTest, TheShellRunsThroughTheProcessService) {
  start();
  platform::FakeProcesses processes;
  platform::set_processes(&processes);
  std::vector<std::string> subjects;
  snapshot_action() = [&] { subjects.push_back(look().subject); };
  keys({kKeyEnter, key('o'), kF2, kCtrlQ});
  ::testing::internal::CaptureStdout();
  run();
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(processes.runs.size(), 1u);
  ASSERT_EQ(subjects.size(), 1u);
  EXPECT_TRUE(has(subjects[0], "First")) << "the message is shown again";
}

TEST_F(ReaderCommandsTest, TheSemaphores) {
  start();
  copy_bounded(g_config->sem_netmail, "netmail.now", sizeof g_config->sem_netmail);
  // ^Z: the netmail semaphore in AREAPATH, with its notice (x takes it away).
  keys({kKeyEnter, named("^Z"), key('x'), kCtrlQ});
  run();
  EXPECT_TRUE(std::filesystem::exists(home() + "netmail.now"));
  EXPECT_TRUE(waited(" netmail.now "));
  EXPECT_EQ(WaitWindowHandle(), 0);

  // The named file: touched as typed; an empty answer touches nothing.
  const std::string named_file = home() + "touched.flag";
  for (const char* typed : {"", named_file.c_str()}) {
    type(typed);
    keys({kKeyEnter});
    TouchSemaphoreCmd();
  }
  EXPECT_TRUE(std::filesystem::exists(named_file));
}

// ---- uudecode ---------------------------------------------------------------------------

class UudecodeCommand : public ReaderCommandsTest {
 protected:
  // A message whose text holds one uuencoded file under the name.
  void encoded(const std::string& name, const std::string& bytes) {
    std::string text = "Here it comes\rbegin 644 " + name + "\r";
    for (size_t at = 0; at < bytes.size(); at += kUuLineBytes) {
      char line[kUuLineSize];
      uuencode_line(line, bytes.data() + at, std::min(kUuLineBytes, bytes.size() - at));
      text += std::string(line) + "\r";
    }
    text += "`\rend\r";
    mails("one", {{"Anna", "2:5020/1", text}});
    start();
    dir_ = home() + "decoded/";
    platform::make_directory(dir_.c_str());
    SetUudecodeDirectory(dir_.c_str());
  }
  // ^X, the answers to a question, and x for the closing notice.
  void decode() {
    services_.waits.clear();
    run_options().startup_area[0] = '\0';
    keys({kKeyEnter, named("^X"), key('x'), kCtrlQ});
    run();
  }
  std::string dir_;
};

TEST_F(UudecodeCommand, ANameWithAPathWritesItsBaseNameInTheDirectory) {
  const std::string payload = "binary\x01\x02\xff payload of some length, more than one line of it....";
  // (An absolute name that would fail if it were followed, and short: the
  // text is wrapped at the margin.)
  for (const std::string& name : {std::string("../escaped.bin"), std::string("/no-such-dir/absolute.bin")}) {
    SCOPED_TRACE(name);
    encoded(name, payload);
    decode();
    const std::string base = name.substr(name.rfind('/') + 1);
    EXPECT_EQ(file_text(dir_ + base), payload);
    EXPECT_FALSE(std::filesystem::exists(home() + base));
    EXPECT_TRUE(waited(" Completed uudecode of " + dir_ + base + " "));
    std::filesystem::remove(dir_ + base);
  }
}

TEST_F(UudecodeCommand, AnExistingFileIsWrittenOnlyAsAnswered) {
  struct Case {
    const char* label;
    std::vector<KeyCode> answers;  // to the question, then the new name
    std::string old_file;          // after the decode
    std::string new_file;          // "other.bin"
    bool completed;
  } cases[] = {
      {"overwrite", {key('o')}, "new bytes", "", true},
      {"append", {key('a')}, "old bytes" "new bytes", "", true},
      {"another name", {key('r'), 0}, "old bytes", "new bytes", true},
      {"Esc at the name", {key('r'), kKeyEsc}, "old bytes", "", false},
      {"Esc at the question", {kKeyEsc, kKeyEsc}, "old bytes", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    encoded("kept.bin", "new bytes");
    std::ofstream(dir_ + "kept.bin", std::ios::binary) << "old bytes";
    std::filesystem::remove(dir_ + "other.bin");
    services_.waits.clear();
    run_options().startup_area[0] = '\0';
    keys({kKeyEnter, named("^X")});
    for (KeyCode k : c.answers) {
      if (k != 0) {
        keys({k});
        continue;
      }
      // The name field starts with the old name: a typed key replaces it,
      // and only the last component of what is typed counts.
      type("../other.bin");
      keys({kKeyEnter});
    }
    keys({key('x'), kCtrlQ});
    run();
    EXPECT_EQ(file_text(dir_ + "kept.bin"), c.old_file);
    EXPECT_EQ(std::filesystem::exists(dir_ + "other.bin") ? file_text(dir_ + "other.bin") : "", c.new_file);
    EXPECT_FALSE(std::filesystem::exists(home() + "other.bin"));
    EXPECT_EQ(waited(" Could not find anything to uudecode in this message "), !c.completed);
  }
}

TEST_F(UudecodeCommand, ADirectorySettingThatIsNoDirectoryWritesNothing) {
  encoded("file.bin", "bytes");
  SetUudecodeDirectory((home() + "missing").c_str());
  decode();
  EXPECT_TRUE(waited(" Invalid path for uudecoding - file not written "));
  EXPECT_FALSE(waited(" Wait - uudecoding the current message "));
  EXPECT_FALSE(std::filesystem::exists(home() + "missing"));
  EXPECT_FALSE(std::filesystem::exists(home() + "yelvar.msg"));
}

TEST_F(UudecodeCommand, AMessageWithoutAFileSaysSo) {
  mails("one", {{"Anna", "2:5020/1", "Nothing encoded here\r"}});
  start();
  decode();
  EXPECT_TRUE(waited(" Wait - uudecoding the current message "));
  EXPECT_TRUE(waited(" Could not find anything to uudecode in this message "));
}

// ---- the reports ------------------------------------------------------------------------

// Two names whose CRC-16 is the same (found by search, so the test holds
// whatever the names).
std::pair<std::string, std::string> same_crc_names() {
  std::map<uint16_t, std::string> seen;
  for (char a = 'A'; a <= 'Z'; ++a)
    for (char b = 'a'; b <= 'z'; ++b)
      for (char c = 'a'; c <= 'z'; ++c) {
        const std::string name = std::string("Jo ") + a + b + c;
        const uint16_t crc = strcrc16(name.c_str(), false, 0);
        auto [it, fresh] = seen.emplace(crc, name);
        if (!fresh) return {it->second, name};
      }
  return {};
}

TEST_F(ReaderCommandsTest, TheUserListNamesEachSenderOnceNewestFirst) {
  const auto [first, twin] = same_crc_names();
  ASSERT_FALSE(first.empty());
  mails("one", {{"Anna Berg", "2:5020/1", "1\r"},
                {"Carl Dahl", "2:5020/2.3", "2\r"},
                {"Anna Berg", "2:5020/9", "3\r"},
                {first, "1:1/1", "4\r"},
                {twin, "1:1/2", "5\r"}});
  start();
  // The name field holds "yelvar.lst": Enter takes it. The report drops
  // the keys that wait while it reads: the rest comes from the console.
  keys({kKeyEnter, key('>'), named("^L"), kKeyEnter});
  console({0, 'Q'});
  std::vector<uint32_t> positions;
  snapshot_action() = [&] { positions.push_back(CurrentArea()->driver->lastread_index); };
  run();
  auto line = [](const std::string& name, const std::string& address) {
    char out[80];
    std::snprintf(out, sizeof out, "%-36.36s%24.24s\r\n", name.c_str(), address.c_str());
    return std::string(out);
  };
  // The newest of the two names of one CRC stands for both.
  EXPECT_EQ(file_text(home() + "yelvar.lst"),
            line(twin.substr(3) + ", Jo", "1:1/2") + line("Berg, Anna", "2:5020/9") + line("Dahl, Carl", "2:5020/2.3"));
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_EQ(positions[0], 5u) << "the reading position stays";
}

TEST_F(ReaderCommandsTest, ThePathReportRunsFromTheNewestDownToTheReadingPosition) {
  std::vector<Mail> list;
  for (int i = 1; i <= 6; ++i) {
    const std::string node = std::to_string(i % 4 + 1);  // 2, 3, 4, 1, 2, 3
    list.push_back({"Sender " + std::to_string(i), "2:5020/" + node,
                    "Text\r\x01PATH: 5020/" + node + " 5020/100\r\x01PATH: 5020/200\r"});
  }
  mails("one", list);
  start();
  copy_bounded(g_config->path_report_file, "paths.txt", sizeof g_config->path_report_file);
  // From position 2: messages 6 down to 2; 2 comes from the address of 6
  // and adds nothing, 1 is not read.
  keys({kKeyEnter, key('2'), kKeyEnter, named("^K"), kKeyEnter});
  console({'Q'});
  run();
  EXPECT_EQ(file_text(home() + "paths.txt"),
            "Sender_6  2:5020/3   5020/3 5020/100 5020/200\n"
            "Sender_5  2:5020/2   5020/2 5020/100 5020/200\n"
            "Sender_4  2:5020/1   5020/1 5020/100 5020/200\n"
            "Sender_3  2:5020/4   5020/4 5020/100 5020/200\n");
  EXPECT_EQ(area("ECHO.ONE").driver->lastread_index, 2u);
}

// ---- the table ----------------------------------------------------------------------------

// Every key of the default reader bindings runs a command that is built.
TEST_F(ReaderCommandsTest, NoDefaultReaderKeyOnlyBeeps) {
  start();
  const KeySlice& slice = KeySliceOf(kKeySetReader);
  ASSERT_GT(slice.count, 0);
  for (int32_t i = slice.first; i < slice.first + slice.count; ++i) {
    const KeyBinding& b = g_config->key_bindings[i];
    const KeyCode command = b.command;
    // The body-scrolling commands are handled before the table.
    if (command >= cmd::READERTEXTEND && command <= cmd::READERPAGEUP) continue;
    const ReaderCommandRow* row = FindReaderCommand(command);
    ASSERT_NE(row, nullptr) << std::hex << command;
    EXPECT_TRUE(row->built) << std::hex << "key " << b.key << " command " << command;
  }
}

}  // namespace
