// The help compiler and the compiled help file: a source compiled and read
// back through the help file reader (yall/helpfile.h: index, pages, links),
// the limits of the index and the link table, when CompileHelp compiles,
// and damaged compiled files refused and built again.

#include "app/compile/help_compiler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "app/compile/help_file.h"
#include "app/config/colour_defaults.h"
#include "support/config_fixture.h"
#include "app/core/run_options.h"
#include "yall/keyboard.h"
#include "yall/platform/files.h"
#include "yall/strutil.h"
#include "yall/video.h"
#include "yall/yfile.h"

namespace {

const std::string kSource =
    "Comment before any topic.\n"
    "*B 1000,Main index\n"
    "Welcome to ^Index^ and ^More help^.\n"
    "Second line\n"
    "*P\n"
    "Page two 2^^3 caret\n"
    "*P\n"
    "Page three\n"
    "*E\n"
    "Text between topics is dropped.\n"
    "*b 12,  Index  \r\n"
    "Index text\r\n"
    "*e\r\n"
    "Trailing comment.\n";

const std::string kTopics = kSource.substr(kSource.find("*B 1000"), kSource.find("Text between") - kSource.find("*B 1000")) +
                            kSource.substr(kSource.find("*b 12"), kSource.find("Trailing") - kSource.find("*b 12"));

uint32_t le(const std::string& bytes, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n; i-- > 0;) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

void put_le(std::string& bytes, size_t at, uint32_t v, int n) {
  for (int i = 0; i < n; ++i, v >>= 8) bytes[at + i] = static_cast<char>(v & 0xFF);
}

// A page as the viewer lays it out: its lines as shown and its links.
struct HelpPage {
  std::vector<std::string> lines;
  HelpLinkTable links;
  bool last = false;  // ended by "*E" (or the end of the file), not by "*P"
};

// The page from the stream's position up to its "*P" or "*E" line.
void read_page(yfile& file, HelpPage& page) {
  page.lines.clear();
  page.links = HelpLinkTable{};
  page.last = true;
  HelpLine line;
  HelpLine shown;
  for (;;) {
    help_line_kind kind = ReadHelpLine(file, line);
    if (kind == kHelpLinePageEnd) {
      page.last = false;
      return;
    }
    if (kind != kHelpLineText) return;
    LayoutHelpLine(line, static_cast<int32_t>(page.lines.size()), shown, page.links);
    page.lines.emplace_back(shown);
  }
}

class HelpCompiler : public ConfigTest {
 protected:
  // Compiles text as "help.cfg" into "help.yew"; returns the compiled bytes.
  std::string compile(const std::string& text) {
    source_ = write("help.cfg", text);
    compiled_ = dir_.file("help.yew");
    EXPECT_TRUE(CompileHelpFile(source_.c_str(), compiled_.c_str()));
    return TempDir::read(compiled_);
  }
  void open() { ASSERT_TRUE(file_.fopen(compiled_.c_str(), "rb")); }
  // The pages of the topic of a category, read as the viewer reads them.
  std::vector<HelpPage> pages(uint16_t category) {
    std::vector<HelpPage> out;
    HelpIndexRecord record;
    if (!SeekHelpCategory(file_, 0, category, record)) return out;
    for (int i = 0; i < 10; ++i) {
      out.emplace_back();
      read_page(file_, out.back());
      if (out.back().last) break;
    }
    return out;
  }

  std::string source_;
  std::string compiled_;
  yfile file_;
};

TEST_F(HelpCompiler, HeadIndexAndTopicsByteForByte) {
  std::string bytes = compile(kSource);
  const size_t head = 4 + 3 * 36 + 4;
  ASSERT_EQ(bytes.size(), head + kTopics.size());
  EXPECT_EQ(bytes.substr(0, 4), "*I\r\n");
  EXPECT_EQ(bytes.substr(head - 4, 4), "\r\n\r\n");
  EXPECT_EQ(bytes.substr(head), kTopics);

  struct Row {
    const char* label;
    uint16_t category;
    const char* title;
    uint32_t offset;
  } rows[] = {
      {"first topic: just behind its *B line", 1000, "Main index", static_cast<uint32_t>(head + 19)},
      {"second topic, lower-case marker, blanks around the title", 12, "Index",
       static_cast<uint32_t>(head + kTopics.find("Index text"))},
      {"end record", 0, "", 0xFFFFFFFFu},
  };
  for (size_t i = 0; i < 3; ++i) {
    size_t at = 4 + 36 * i;
    EXPECT_EQ(le(bytes, at, 2), rows[i].category) << rows[i].label;
    EXPECT_STREQ(bytes.substr(at + 2, 30).c_str(), rows[i].title) << rows[i].label;
    EXPECT_EQ(bytes.substr(at + 2 + std::strlen(rows[i].title), 30 - std::strlen(rows[i].title)),
              std::string(30 - std::strlen(rows[i].title), '\0'))
        << rows[i].label << ": title padded with zero bytes";
    EXPECT_EQ(le(bytes, at + 32, 4), rows[i].offset) << rows[i].label;
  }
  EXPECT_EQ(bytes.find("dropped"), std::string::npos);
  EXPECT_EQ(bytes.find("comment"), std::string::npos);
  EXPECT_TRUE(HelpFileIsSound(compiled_.c_str()));
  EXPECT_EQ(errors(), 0u);
}

TEST_F(HelpCompiler, DegenerateSources) {
  struct Case {
    const char* label;
    std::string text;
    size_t size;  // of the compiled file
  } cases[] = {
      {"empty source: the head alone", "", 4 + 36 + 4},
      {"comments only", "no topic here\n*E\n*P\n", 4 + 36 + 4},
      {"*B without a blank is no topic", "*Bx 1,a\ntext\n*E\n", 4 + 36 + 4},
      {"topic without *E runs to the end", "*B 3,open\ntext", 4 + 72 + 4 + 14},
  };
  for (const Case& c : cases) {
    std::string bytes = compile(c.text);
    EXPECT_EQ(bytes.size(), c.size) << c.label;
    EXPECT_EQ(le(bytes, bytes.size() >= 80 ? 4 + 36 + 32 : 4 + 32, 4), 0xFFFFFFFFu) << c.label;
    EXPECT_TRUE(HelpFileIsSound(compiled_.c_str())) << c.label;
  }
}

TEST_F(HelpCompiler, CategoryWithoutCommaHasAnEmptyTitle) {
  compile("*B 77\nseventy-seven\n*E\n");
  open();
  HelpIndexRecord record;
  ASSERT_TRUE(SeekHelpCategory(file_, 0, 77, record));
  EXPECT_STREQ(record.title, "");
  HelpLine line;
  EXPECT_EQ(ReadHelpLine(file_, line), kHelpLineText);
  EXPECT_STREQ(line, "seventy-seven");
}

TEST_F(HelpCompiler, ReadBackPagesAndLinks) {
  compile(kSource);
  open();
  std::vector<HelpPage> main = pages(1000);
  ASSERT_EQ(main.size(), 3u);
  EXPECT_EQ(main[0].lines, (std::vector<std::string>{"Welcome to Index and More help.", "Second line"}));
  ASSERT_EQ(main[0].links.count, 2);
  EXPECT_STREQ(main[0].links.links[0].text, "Index");
  EXPECT_EQ(main[0].links.links[0].column, 11);
  EXPECT_STREQ(main[0].links.links[1].text, "More help");
  EXPECT_EQ(main[0].links.links[1].column, 21);
  EXPECT_EQ(main[0].links.links[1].row, 0);
  EXPECT_FALSE(main[0].last);
  EXPECT_EQ(main[1].lines, (std::vector<std::string>{"Page two 2^3 caret"}));
  EXPECT_EQ(main[1].links.count, 0) << "a doubled caret is a caret, not a link";
  EXPECT_EQ(main[2].lines, (std::vector<std::string>{"Page three"}));
  EXPECT_TRUE(main[2].last);

  // A link's title finds its topic whatever the case; CR LF is cut.
  HelpIndexRecord record;
  ASSERT_TRUE(SeekHelpTitle(file_, 0, main[0].links.links[0].text, record));
  EXPECT_EQ(record.category, 12);
  HelpPage index;
  read_page(file_, index);
  EXPECT_EQ(index.lines, (std::vector<std::string>{"Index text"}));
  EXPECT_TRUE(index.last);

  EXPECT_FALSE(SeekHelpCategory(file_, 0, 999, record));
  EXPECT_EQ(record.offset, kHelpEndOffset) << "the end record is the one read last";
  EXPECT_FALSE(SeekHelpTitle(file_, 0, "Nowhere", record));
}

TEST_F(HelpCompiler, SeekPages) {
  compile(kSource);
  open();
  HelpIndexRecord record;
  ASSERT_TRUE(SeekHelpCategory(file_, 0, 1000, record));
  struct Case {
    int32_t page;
    int32_t reached;
    const char* first_line;
  } cases[] = {{-1, 0, "Welcome to ^Index^ and ^More help^."},
               {0, 0, "Welcome to ^Index^ and ^More help^."},
               {1, 1, "Page two 2^^3 caret"},
               {2, 2, "Page three"},
               {3, 2, "Page three"},
               {50, 2, "Page three"}};
  for (const Case& c : cases) {
    EXPECT_EQ(SeekTopicPage(file_, record.offset, c.page), c.reached) << c.page;
    HelpLine line;
    ReadHelpLine(file_, line);
    EXPECT_STREQ(line, c.first_line) << c.page;
  }
}

TEST_F(HelpCompiler, MoreLinksThanTheTableHoldsAreCut) {
  // 13 + 13 + 7 links on three lines of at most 79 characters.
  std::string lines[3];
  for (int i = 0; i < 33; ++i) lines[i / 13] += "^L" + std::to_string(i) + "^ ";
  compile("*B 5,Many\n" + lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n*P\n^one^\n*E\n");
  EXPECT_EQ(errors(), 1u) << "one report for the page";
  EXPECT_NE(output().find("help.cfg: Help page with more than 30 links at line 4."), std::string::npos) << output();
  open();
  std::vector<HelpPage> many = pages(5);
  ASSERT_EQ(many.size(), 2u);
  EXPECT_EQ(many[0].links.count, kHelpMaxLinks);
  EXPECT_EQ(many[0].links.dropped, 3);
  EXPECT_STREQ(many[0].links.links[29].text, "L29");
  EXPECT_EQ(many[0].links.links[29].row, 2);
  EXPECT_EQ(many[0].lines[2], "L26 L27 L28 L29 L30 L31 L32") << "the rest shown as plain text";
  EXPECT_EQ(many[1].links.count, 1) << "the next page has its own table";
}

TEST_F(HelpCompiler, LongTitlesAndLines) {
  std::string long_line(1500, 'x');
  std::string star_line = "*B 9,A title that is much longer than the field " + std::string(1200, 'y');
  std::string text = star_line + "\n" + long_line + "\n*E\n*B 10,b\nshort\n*E\n";
  std::string bytes = compile(text);
  EXPECT_EQ(bytes.substr(HelpHeadSize(2)), text) << "long lines are copied whole";
  EXPECT_EQ(errors(), 1u);
  EXPECT_NE(output().find("help.cfg: Help title \"A title that is much"), std::string::npos) << output();
  open();
  HelpIndexRecord record;
  ASSERT_TRUE(SeekHelpCategory(file_, 0, 9, record));
  EXPECT_STREQ(record.title, std::string("A title that is much longer than").substr(0, 29).c_str());
  EXPECT_EQ(record.offset, HelpHeadSize(2) + static_cast<int64_t>(star_line.size()) + 1)
      << "the offset is behind the whole *B line";
  HelpLine line;
  EXPECT_EQ(ReadHelpLine(file_, line), kHelpLineText);
  EXPECT_EQ(std::string(line), std::string(kHelpLineMax, 'x')) << "the viewer's line is cut at 79";
  EXPECT_EQ(ReadHelpLine(file_, line), kHelpLineTopicEnd) << "the rest of the long line is passed over";
}

TEST_F(HelpCompiler, TopicWithoutEndStopsAtTheNextTopic) {
  compile("*B 1,first\nfirst text\n*B 2,second\nsecond text\n*E\n");
  open();
  std::vector<HelpPage> first = pages(1);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].lines, (std::vector<std::string>{"first text"}));
  EXPECT_TRUE(first[0].last);
}

// ---- damaged compiled files -------------------------------------------------

TEST_F(HelpCompiler, DamagedFilesAreNotSound) {
  const std::string good = compile(kSource);
  const size_t head = HelpHeadSize(2);
  struct Case {
    const char* label;
    std::string bytes;
  };
  std::vector<Case> cases = {
      {"empty", ""},
      {"three bytes", "*I\r"},
      {"head only half there", good.substr(0, 40)},
      {"cut inside the index", good.substr(0, 4 + 36 + 10)},
      {"cut just before CR LF CR LF", good.substr(0, head - 4)},
      {"wrong signature", "*X" + good.substr(2)},
  };
  std::string b = good;
  b[head - 2] = 'x';
  cases.push_back({"head not closed by CR LF CR LF", b});
  b = good;
  put_le(b, 4 + 72 + 32, 5, 4);
  cases.push_back({"end record that lies", b});
  b = good;
  put_le(b, 4 + 32, static_cast<uint32_t>(good.size() + 10), 4);
  cases.push_back({"offset past the end", b});
  b = good;
  put_le(b, 4 + 32, 20, 4);
  cases.push_back({"offset inside the head", b});
  b = good;
  put_le(b, 4 + 32, static_cast<uint32_t>(head + 5), 4);
  cases.push_back({"offset inside a line", b});
  b = good;
  std::memset(b.data() + 4 + 2, 'T', 30);
  cases.push_back({"title without terminator", b});
  b = good;
  put_le(b, 4 + 32, 0xFFFFFFFFu, 4);
  cases.push_back({"end record first, more records behind", b});

  EXPECT_TRUE(HelpFileIsSound(compiled_.c_str()));
  for (const Case& c : cases) {
    std::string path = dir_.write("bad.yew", c.bytes);
    EXPECT_FALSE(HelpFileIsSound(path.c_str())) << c.label;
    // The viewer's reads end cleanly on it.
    yfile f;
    ASSERT_TRUE(f.fopen(path.c_str(), "rb"));
    HelpIndexRecord record;
    if (SeekHelpCategory(f, 0, 1000, record)) {
      HelpPage page;
      read_page(f, page);
    }
    SeekHelpTitle(f, 0, "none", record);
  }
  EXPECT_FALSE(HelpFileIsSound(dir_.file("missing.yew").c_str()));
}

// ---- when CompileHelp compiles -------------------------------------------------

class CompileHelpRun : public HelpCompiler {
 protected:
  void SetUp() override {
    HelpCompiler::SetUp();
    installed_ = HelpInstallation{};
    installs_ = 0;
    SetHelpInstaller([](const HelpInstallation& v) {
      installed_ = v;
      ++installs_;
    });
    copy_bounded(g_config->help_source.path, "yhelp.cfg", sizeof g_config->help_source.path);
    copy_bounded(g_config->help_compiled, "yhelp.yew", sizeof g_config->help_compiled);
    source_ = dir_.file("yhelp.cfg");
    compiled_ = dir_.file("yhelp.yew");
  }
  void TearDown() override {
    SetHelpInstaller(nullptr);
    HelpCompiler::TearDown();
  }
  // Writes the source and the compiled file with times that far apart
  // (positive: the source is older).
  void files(const std::string& compiled_bytes, int64_t compiled_newer_by) {
    write("yhelp.cfg", kSource);
    write("yhelp.yew", compiled_bytes);
    int64_t now = std::time(nullptr);
    platform::set_file_times(source_, now - 5000, now - 5000);
    platform::set_file_times(compiled_, now - 5000 + compiled_newer_by, now - 5000 + compiled_newer_by);
  }
  std::string sound_file() {
    std::string path = dir_.file("ref.yew");
    EXPECT_TRUE(CompileHelpFile(write("ref.cfg", kSource).c_str(), path.c_str()));
    return TempDir::read(path);
  }

  static HelpInstallation installed_;
  static int installs_;
};
HelpInstallation CompileHelpRun::installed_;
int CompileHelpRun::installs_;

TEST_F(CompileHelpRun, CompilesWhenNeeded) {
  const std::string sound = sound_file();
  std::string lying = sound;
  put_le(lying, 4 + 72 + 32, 5, 4);
  struct Case {
    const char* label;
    std::string compiled;
    int64_t compiled_newer_by;
    int force;
    int result;
  } cases[] = {
      {"sound file newer than the source", sound, 1000, 0, 0},
      {"-F alone does not recompile help", sound, 1000, 1, 0},
      {"-FF or another build", sound, 1000, 2, 1},
      {"source newer", sound, -1000, 0, 1},
      {"compiled file truncated", sound.substr(0, 50), 1000, 0, 1},
      {"compiled file with a lying index", lying, 1000, 0, 1},
      {"compiled file empty", "", 1000, 0, 1},
  };
  for (const Case& c : cases) {
    files(c.compiled, c.compiled_newer_by);
    g_config->help_source.time = 0;
    EXPECT_EQ(CompileHelp(c.force), c.result) << c.label;
    EXPECT_EQ(TempDir::read(compiled_), c.result ? sound : c.compiled) << c.label;
    EXPECT_EQ(g_config->help_source.time != 0, c.result == 1) << c.label;
  }
  EXPECT_EQ(installs_, 7) << "installed whether compiled or not";
}

TEST_F(CompileHelpRun, ASourceEditedWithinTheSecondOfItsCompilingIsCompiledAgain) {
  files(sound_file(), 0);
  ASSERT_EQ(CompileHelp(2), 1);
  // The same times to the second on both files, the source a little longer.
  write("yhelp.cfg", kSource + "\n");
  ASSERT_EQ(platform::set_file_times(source_, 1700000000, 1700000000), 0);
  ASSERT_EQ(platform::set_file_times(compiled_, 1700000000, 1700000000), 0);
  EXPECT_EQ(CompileHelp(0), 1);
  EXPECT_EQ(CompileHelp(0), 0) << "compiled once, then in step";
}

TEST_F(CompileHelpRun, NamesCompletedAndProgressShown) {
  run_options().quiet = 0;
  write("yhelp.cfg", kSource);
  EXPECT_EQ(CompileHelp(0), 1);
  EXPECT_STREQ(g_config->help_source.path, source_.c_str());
  EXPECT_STREQ(g_config->help_compiled, compiled_.c_str());
  EXPECT_NE(output().find("\n* Reading " + source_), std::string::npos);
  EXPECT_TRUE(HelpFileIsSound(compiled_.c_str()));
}

TEST_F(CompileHelpRun, MissingSourceKeepsWhatThereIs) {
  write("yhelp.yew", "damaged");
  EXPECT_EQ(CompileHelp(2), 0);
  EXPECT_EQ(TempDir::read(compiled_), "damaged") << "nothing to build it from";
  EXPECT_EQ(installs_, 1);
}

TEST_F(CompileHelpRun, UncreatableCompiledFileLeavesNothing) {
  write("yhelp.cfg", kSource);
  copy_bounded(g_config->help_compiled, (dir_.path() + "/nodir/yhelp.yew").c_str(), sizeof g_config->help_compiled);
  EXPECT_EQ(CompileHelp(2), 0);
  EXPECT_EQ(installs_, 1);
}

TEST_F(CompileHelpRun, InstallValues) {
  g_config->colours[ColourSlot(kColourHelp, 0)] = 2;
  for (int s = 1; s <= 4; ++s) g_config->colours[ColourSlot(kColourHelp, s)] = 0x30 + s;
  CompileHelp(0);
  ASSERT_EQ(installs_, 1);
  EXPECT_EQ(installed_.file, g_config->help_compiled);
  EXPECT_EQ(installed_.hot_key, kKeyF1);
  EXPECT_EQ(installed_.window_attribute, 0x31);
  EXPECT_EQ(installed_.text_attribute, 0x32);
  EXPECT_EQ(installed_.link_attribute, 0x33);
  EXPECT_EQ(installed_.selection_attribute, 0x34);
  EXPECT_EQ(installed_.box, 2);
  EXPECT_EQ(installed_.r1, 0);
  EXPECT_EQ(installed_.c1, 0);
  EXPECT_EQ(installed_.r2, Video().rows - 2);
  EXPECT_EQ(installed_.c2, Video().columns - 1);
  EXPECT_EQ(installed_.title, 0);
  EXPECT_EQ(installed_.category, 1000);
}

}  // namespace
