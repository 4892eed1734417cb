// The FrontDoor family, from files made by the builder: FrontDoor's setup
// and folders (with the echo ids its AREAS.BBS-style lists give them by
// path), TosScan's area file, InterMail's fd.sys with its embedded folders
// and its folder files; the files each falls back to, the revision
// message, and setup and folder files cut short.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foreign_fixture.h"
#include "support/foreign_builder.h"

namespace {

using Strings = std::vector<std::string>;
using namespace foreignfixture;

// Each test writes binary files made by the builders into the test directory, names that directory
// through FD, IM or a word on the AREAFILE line, runs load() on a configuration text, and compares
// what was submitted. Tests with several cases call TearDown() and SetUp() by hand. The files
// outlive that pair, so a later part can read what an earlier one wrote and has to remove what it
// must not find.
class FrontDoorFamily : public ForeignTest {
 protected:
  void TearDown() override {
    // Environment variables belong to the process, so one left set would give the next case or
    // test a directory it did not ask for.
    unsetenv("FD");
    unsetenv("IM");
    ForeignTest::TearDown();
  }
  std::string home() const { return dir_.path() + "/"; }
  // The three defaults differ, so the flags column tells which one was applied: Hld for an echo
  // area, Frq for a local one. Cra is missing from the expected netmail lines because the setup's
  // own flags clear it.
  static constexpr const char* kFlags = "DEFAULTFLAGSNET Cra\nDEFAULTFLAGSECHO Hld\nDEFAULTFLAGSLOCAL Frq\n";

  // Two addresses and three origins: address index 1 shows as 2:5020/1.3 and origin index 2 as
  // "Third origin", while an address index of 2 or more lies outside the table.
  static FdSetupFile Setup(bool intermail = false) {
    FdSetupFile s;
    s.intermail = intermail;
    s.netmail_flags = 0x01 | 0x80;  // private and kill/sent, not crash
    s.netmail_readonly = true;
    s.origins = {"First origin", "Second origin", "Third origin"};
    s.addresses = {{2, 5020, 1, 0}, {2, 5020, 1, 3}};
    s.netmail = "C:\\FD\\NETMAIL";
    return s;
  }
  // The records follow one another with no header or count, so the position of each depends on the
  // fixed record size, and leftover bytes at the end are a cut record.
  static std::string Folders(const std::vector<FdFolder>& folders) {
    std::string out;
    for (const FdFolder& f : folders) out += f.bytes();
    return out;
  }
};

TEST_F(FrontDoorFamily, FrontDoorSetupAndFolders) {
  write("fd/SETUP.FD", Setup().bytes());
  // The numbers are origin index, address index and board, then the flags. In the third record 2
  // picks "Third origin", 12 falls back to the first address and 42 becomes brd=42. The deleted
  // folder and the one whose title is only spaces submit nothing, so six records give four areas
  // after the netmail one.
  write("fd/FOLDER.FD", Folders({
                            {"C:\\FD\\JAM\\ECHO", "A JAM echo", 1, 1, 0, 0x01000000 | 0x80000000},
                            {"C:\\FD\\LOCAL", "Local folder", 0, 0, 0, 0x40000000 | 0x10 | 0x20},
                            {"", "Hudson and JAM", 2, 12, 42, 0x10000000 | 0x01000000 | 0x80000000},
                            {"C:\\FD\\NETFOLDER", "Netmail folder", 0, 0, 0, 0x08000000},
                            {"C:\\FD\\GONE", "Deleted", 0, 0, 0, 0x20000000 | 0x80000000},
                            {"C:\\FD\\UNTITLED", "   ", 0, 0, 0, 0x80000000},
                        }));
  setenv("FD", (home() + "fd").c_str(), 1);
  load(std::string(kFlags) + "AREAFILE FrontDoor");
  EXPECT_EQ(errors(), 0u);
  // Directories of *.MSG areas (fmt=10) end in a slash. A JAM path is the base name of a set of
  // files and stays without one, and a Hudson area has a board and no path.
  EXPECT_EQ(Submitted(), (Strings{
                             // Private and kill/sent set, crash cleared, read-only set.
                             "NETMAIL|FrontDoor Netmail|C:/FD/NETMAIL/|fmt=10|type=1|brd=0|grp=-|2:5020/1.0|Pvt Loc K/s R/O|",
                             "|A JAM echo|C:/FD/JAM/ECHO|fmt=4|type=4|brd=0|grp=-|2:5020/1.3|Loc Hld|Second origin",
                             "|Local folder|C:/FD/LOCAL/|fmt=10|type=10|brd=0|grp=-|2:5020/1.0|Pvt Loc Frq R/O|First origin",
                             // The Hudson flag wins over the JAM flag; address 12 is beyond the table.
                             "|Hudson and JAM||fmt=1|type=4|brd=42|grp=-|2:5020/1.0|Loc Hld|Third origin",
                             // The netmail-folder flag is not looked at: neither echo nor local is local.
                             "|Netmail folder|C:/FD/NETFOLDER/|fmt=10|type=10|brd=0|grp=-|2:5020/1.0|Loc Frq|First origin",
                         }));
}

TEST_F(FrontDoorFamily, FrontDoorFoldersTakeEchoIdsFromTheListsByPath) {
  // FD names the directory, so a directory word on the line is read as a
  // list (and fails); the list file gives the folder its echo id.
  write("fd/FD.SYS", Setup().bytes());
  // FD.SYS and FOLDER.SYS stand here in place of SETUP.FD and FOLDER.FD, so this test also covers
  // the second pair of names.
  write("fd/FOLDER.SYS", Folders({{"C:\\FD\\ECHO", "Folder title", 0, 0, 0, 0x80000000},
                                  {"C:\\FD\\OTHER", "Other title", 0, 0, 0, 0x80000000}}));
  write("areas.bbs", "C:\\FD\\ECHO THE.ECHO ; From the list\n");
  // Writing a file is what makes the directory "other" exist; its content is not used.
  write("other/placeholder", "");
  setenv("FD", (home() + "fd").c_str(), 1);
  load("AREAFILE FrontDoor " + home() + "other " + dir_.file("areas.bbs"));
  EXPECT_EQ(errors(), 0u);
  // The second folder's path is not in the list, so it gets the automatic id ECHO001. The list
  // supplies the id alone: the description stays the folder's own title, not "From the list".
  EXPECT_EQ(Echoids(), (Strings{"NETMAIL", "THE.ECHO", "ECHO001"}));
  EXPECT_STREQ(area(1).description(), "Folder title");
  EXPECT_STREQ(area(1).path(), "C:/FD/ECHO/");

  // Without FD and an area directory, the directory word is the directory.
  TearDown();
  SetUp();
  unsetenv("FD");
  load("AREAFILE FrontDoor " + home() + "fd");
  EXPECT_EQ(Echoids(), (Strings{"NETMAIL", "ECHO001", "ECHO002"}));
}

TEST_F(FrontDoorFamily, FrontDoorWithoutASetupStillReadsItsFolders) {
  // The second setup is 12005 bytes long, so it is refused for its signature and not for its
  // length, and that happens silently. The third has a good signature and 9000 bytes, and the
  // offset in the message is the point where the data ends.
  struct Case {
    const char* label;
    std::string setup;
    const char* shown;  // null: nothing said
  } cases[] = {
      {"no setup file", "", nullptr},
      {"a wrong signature", std::string("Vesx", 5) + std::string(12000, '\0'), nullptr},
      {"a setup cut short", Setup().bytes().substr(0, 9000), "is damaged: the setup is cut short at offset 9000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    // The first case needs the file to be absent, whatever an earlier case left in the directory.
    std::remove(dir_.file("SETUP.FD").c_str());
    if (!c.setup.empty()) write("SETUP.FD", c.setup);
    write("FOLDER.FD", Folders({{"C:\\FD\\ECHO", "Echo", 2, 1, 0, 0x80000000}}));
    // Neither FD nor a word on the line names a directory here, so AREAPATH supplies it.
    const std::string shown = load("AREAPATH " + home() + "\nAREAFILE FrontDoor");
    if (c.shown) EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    else EXPECT_EQ(shown, " ... ");
    EXPECT_EQ(errors(), c.shown ? 1u : 0u);
    // The record asks for origin 2 and address 1, but without a usable setup both tables are
    // empty: the address is zero and the origin blank. There is no netmail area either, since the
    // setup is what describes it.
    EXPECT_EQ(Submitted(), (Strings{"|Echo|C:/FD/ECHO/|fmt=10|type=4|brd=0|grp=-|0:0/0.0|Loc|"}));
  }
}

TEST_F(FrontDoorFamily, TosScanAreas) {
  write("ts/setup.fd", Setup().bytes());
  // The last number packs two indexes. 0x10 is address 0 with origin number 1, the first text;
  // 0x0F is address 15, which falls back to the first address, with origin number 0, meaning no
  // origin. Board 200 is accepted and 201 is not, the flags 0x04 and 0x10 and a blank echo id drop
  // the record, and group 'b' comes out as B.
  std::vector<TosScanArea> areas = {
      {"MSG.ECHO", "C:\\TS\\MSG", "A *.MSG echo", 0, 'b', 0, 0x21},
      {"HUDSON.ECHO", "", "On board 200", 0, 0, 200, 0x10},
      {"OVER.BOARD", "", "", 0, 0, 201, 0},
      {"SKIP4", "C:\\TS\\S4", "", 0x04, 0, 0, 0},
      {"SKIP10", "C:\\TS\\S10", "", 0x10, 0, 0, 0},
      {"   ", "C:\\TS\\BLANK", "", 0, 0, 0, 0},
      {"FAR.ADDRESS", "C:\\TS\\FAR", "", 0x01, 'C', 0, 0x0F},
  };
  write("ts/areafile.fd", TosScanAreaFile(areas));
  load(std::string(kFlags) + "AREAFILE TosScan " + home() + "ts");
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(Submitted(), (Strings{
                             // The netmail area has no address of its own.
                             "NETMAIL|FrontDoor Netmail|C:/FD/NETMAIL/|fmt=10|type=1|brd=0|grp=-|0:0/0.0|Pvt Loc K/s R/O|",
                             // 0x21: address 1, origin number 2, the origin table's second text.
                             "MSG.ECHO|A *.MSG echo|C:/TS/MSG/|fmt=10|type=4|brd=0|grp=B|2:5020/1.3|Loc Hld|Second origin",
                             "HUDSON.ECHO|On board 200||fmt=1|type=4|brd=200|grp=-|2:5020/1.0|Loc Hld|First origin",
                             "FAR.ADDRESS||C:/TS/FAR/|fmt=10|type=4|brd=0|grp=C|2:5020/1.0|Loc Hld|",
                         }));

  // Nothing at all without the area file.
  TearDown();
  SetUp();
  // setup.fd is still in place, so the empty result shows that even the netmail area depends on
  // the area file being there.
  std::remove(dir_.file("ts/areafile.fd").c_str());
  EXPECT_EQ(load("AREAFILE TosScan " + home() + "ts"), " ... ");
  EXPECT_TRUE(submitted_.empty());
}

TEST_F(FrontDoorFamily, InterMailSetupAndFolders) {
  FdSetupFile s = Setup(true);
  platform::set_drive_map("S=" + dir_.path());
  // The folder file is looked for in this directory, not beside fd.sys. The drive table turns
  // S:\SYS into "sys" below the test directory, where the files are written further down.
  s.system_dir = "S:\\SYS";
  // The numbers are base, origin, address and board, then flags. Base 3 gives fmt=80 with board 7.
  // The flags give R/O but no Pvt, although 0x10 does mean Pvt in the folder file. An embedded
  // folder is an echo area even with flags 0, and one with an unknown base is still submitted, as
  // fmt=0.
  s.embedded[0] = {"C:\\IM\\PCB", "PCB.ECHO", "A PCBoard conference", 3, 1, 1, 7, 0x20 | 0x10};
  s.embedded[1] = {"C:\\IM\\ODD", "ODD.ECHO", "A base it does not know", 2, 0, 0, 0, 0};
  write("im/fd.sys", s.bytes());
  std::string folders;
  // Base 4 is JAM, 1 Hudson and 0 *.MSG; base 2 is dropped here, unlike in an embedded folder.
  // NET.FOLDER has both the netmail and the echo flag and becomes netmail, whereas FrontDoor's
  // records ignore the netmail flag. Six records give four areas.
  for (const ImFolder& f : std::vector<ImFolder>{
           {"C:\\IM\\JAM", "JAM.ECHO", "Echo", 4, 2, 1, 0, 0x80000000 | 0x10},
           {"C:\\IM\\NET", "NET.FOLDER", "Net", 0, 0, 0, 0, 0x08000000 | 0x80000000},
           {"", "HUDSON.LOCAL", "Local board", 1, 0, 0, 33, 0x40000000 | 0x20},
           {"C:\\IM\\NONE", "NO.TYPE", "", 0, 0, 0, 0, 0},
           {"C:\\IM\\SQ", "BAD.BASE", "", 2, 0, 0, 0, 0x80000000},
           {"C:\\IM\\DEL", "DELETED", "", 4, 0, 0, 0, 0x20000000 | 0x80000000},
       })
    folders += f.bytes();
  write("sys/IMFOLDER.CFG", folders);
  // The system directory has folder.cfg too: imfolder.cfg wins.
  write("sys/folder.cfg", Folders({{"C:\\IM\\FD", "Not read", 0, 0, 0, 0x80000000}}));
  setenv("IM", (home() + "im").c_str(), 1);
  load(std::string(kFlags) + "AREAFILE InterMail");
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(Submitted(), (Strings{
                             // Opus style and the netmail flags alone, no default set.
                             "NETMAIL|InterMail Netmail|C:/FD/NETMAIL/|fmt=10|type=1|brd=0|grp=-|2:5020/1.0|Pvt K/s R/O|",
                             "PCB.ECHO|A PCBoard conference|C:/IM/PCB|fmt=80|type=4|brd=7|grp=-|2:5020/1.3|R/O|Second origin",
                             "ODD.ECHO|A base it does not know|C:/IM/ODD|fmt=0|type=4|brd=0|grp=-|2:5020/1.0||First origin",
                             "JAM.ECHO|Echo|C:/IM/JAM|fmt=4|type=4|brd=0|grp=-|2:5020/1.3|Pvt|Third origin",
                             "NET.FOLDER|Net|C:/IM/NET/|fmt=10|type=1|brd=0|grp=-|2:5020/1.0||First origin",
                             "HUDSON.LOCAL|Local board||fmt=1|type=10|brd=33|grp=-|2:5020/1.0|R/O|First origin",
                             "NO.TYPE||C:/IM/NONE/|fmt=10|type=0|brd=0|grp=-|2:5020/1.0||First origin",
                         }));

  // Without imfolder.cfg, folder.cfg holds FrontDoor's folder records.
  TearDown();
  SetUp();
  std::remove(dir_.file("sys/IMFOLDER.CFG").c_str());
  write("sys/folder.cfg", Folders({{"C:\\IM\\FD", "FD folder", 1, 1, 0, 0x40000000 | 0x10},
                                   {"", "FD board", 0, 0, 12, 0x10000000 | 0x80000000},
                                   {"C:\\IM\\FDDEL", "Deleted", 0, 0, 0, 0x20000000}}));
  setenv("IM", (home() + "im").c_str(), 1);
  platform::set_drive_map("S=" + dir_.path());
  load("AREAFILE InterMail");
  const Strings got = Submitted();
  // One netmail area, two embedded folders from the fd.sys written above, and two of the three
  // folder records, the deleted one being skipped. Indexes 3 and 4 are therefore the folder file's
  // areas.
  ASSERT_EQ(got.size(), 5u);
  // The record has FrontDoor's layout but InterMail's treatment of flags: Loc, which FrontDoor's
  // own folders show even without default flags, is absent.
  EXPECT_EQ(got[3], "|FD folder|C:/IM/FD/|fmt=10|type=10|brd=0|grp=-|2:5020/1.3|Pvt|Second origin");
  EXPECT_EQ(got[4], "|FD board||fmt=1|type=4|brd=12|grp=-|2:5020/1.0||First origin");
}

TEST_F(FrontDoorFamily, InterMailRevisionsAndDamagedFiles) {
  FdSetupFile wrong = Setup(true);
  wrong.revision = 0x0101;
  FdSetupFile vesx = Setup(true);
  vesx.signature = "Vesx";
  // The revision is printed as four hexadecimal digits, and a wrong signature is reported with the
  // same message, showing the revision 0100. Unlike FrontDoor's, an InterMail setup cut short
  // submits nothing. The folder file has one record of 186 bytes and 100 bytes of another, so the
  // offset is where the second begins.
  struct Case {
    const char* label;
    std::string setup;
    std::string folders;
    const char* shown;
    size_t submitted;
  } cases[] = {
      {"revision 0x0101", wrong.bytes(), "", "* Error: InterMail revision 0101 is not supported - Skipping.\n", 0},
      {"a wrong signature", vesx.bytes(), "", "* Error: InterMail revision 0100 is not supported - Skipping.\n", 0},
      {"fd.sys cut short", Setup(true).bytes().substr(0, 12000), "", "is damaged: the setup is cut short at offset 12000",
       0},
      {"imfolder.cfg cut short", Setup(true).bytes(), std::string(186 + 100, '\0'),
       "S:/imfolder.cfg is damaged: the last record is cut short at offset 186", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    // The system directory as InterMail writes it, through the drive table.
    platform::set_drive_map("S=" + dir_.path());
    std::string setup = c.setup;
    // The directory field is overwritten in place at offset 9406. The length stays the same, so
    // the cut still falls at 12000, and each setup in the table has to reach beyond 9406 or
    // replace() throws. The explicit 4 keeps the terminating zero, at which a plain literal would
    // end.
    setup.replace(9406, 4, std::string("S:\\\0", 4));
    write("fd.sys", setup);
    std::remove(dir_.file("IMFOLDER.CFG").c_str());
    if (!c.folders.empty()) write("IMFOLDER.CFG", c.folders);
    const std::string shown = load("AREAFILE InterMail " + home());
    EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    EXPECT_EQ(errors(), 1u);
    EXPECT_EQ(submitted_.size(), c.submitted);
  }
}

TEST_F(FrontDoorFamily, FolderAndAreaFilesCutShort) {
  // The sizes give the offsets: two folder records of 122 bytes end at 244, and a header of 4 plus
  // one area record of 650 ends at 654. A line ending in a space gets the test directory appended;
  // the FrontDoor line has none and takes the directory from AREAPATH.
  struct Case {
    const char* label;
    std::string file;
    std::string bytes;
    std::string line;
    const char* what;
  } cases[] = {
      {"a folder record cut short", "FOLDER.FD", std::string(122 * 2 + 50, '\0'), "AREAFILE FrontDoor",
       "the last record is cut short at offset 244"},
      {"an area file without its header", "areafile.fd", std::string(3, '\0'), "AREAFILE TosScan ",
       "the header is cut short at offset 3"},
      {"an area record cut short", "areafile.fd", std::string(4 + 650 + 10, '\0'), "AREAFILE TosScan ",
       "the last record is cut short at offset 654"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    write("SETUP.FD", Setup().bytes());
    // Both files are removed because the cases share one directory and the table switches from one
    // program to the other.
    std::remove(dir_.file("FOLDER.FD").c_str());
    std::remove(dir_.file("areafile.fd").c_str());
    // write() returns the name that the error message is expected to show in full.
    const std::string name = write(c.file, c.bytes);
    const std::string shown = load("AREAPATH " + home() + "\n" + c.line + (c.line.back() == ' ' ? home() : ""));
    EXPECT_NE(shown.find("* Error: " + name + " is damaged: " + c.what), std::string::npos) << shown;
    EXPECT_EQ(errors(), 1u);
    // The netmail area of the setup stays.
    EXPECT_EQ(submitted_.size(), 1u);
  }
}

}  // namespace
