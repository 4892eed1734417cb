// The readers never write into the other programs' files: a home with the
// files of every program these readers take, each reader run over them,
// and every file's bytes, size and times compared afterwards.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "foreign_fixture.h"
#include "support/bbs_records.h"
#include "support/foreign_builder.h"
#include "support/foreign_records.h"

namespace {

using namespace foreignfixture;

// What a write could change in a file. The bytes alone would miss a rewrite with the same content.
// The change time also moves when the modification time is set back by a call such as utimensat.
// The access time is left out, because reading may move it.
struct Seen {
  std::string bytes;
  struct timespec modified, changed;
};

class Untouched : public ForeignTest {
 protected:
  // Ends in a slash, so a name or a subdirectory can be appended as it is.
  std::string home() const { return dir_.path() + "/"; }
  // Called once before and once after the readers, with the same list. A file that cannot be found
  // fails the test with its name but still gets an entry, so a lookup by name later on cannot
  // miss.
  std::map<std::string, Seen> look(const std::vector<std::string>& files) {
    std::map<std::string, Seen> out;
    for (const std::string& f : files) {
      // Zeroed, so that a failed stat leaves defined times to copy below.
      struct stat st {};
      EXPECT_EQ(stat(f.c_str(), &st), 0) << f;
      // The values go in by position, bytes, then modification time, then change time. Both times
      // have the same type, so a swap would compile. They were taken before the test's own read of
      // the file.
      out[f] = Seen{TempDir::read(f), st.st_mtim, st.st_ctim};
    }
    return out;
  }
};

// The C struct has no comparison of its own. The test uses this one inside EXPECT_TRUE and not
// through EXPECT_EQ, because the lookup in gtest's templates would not find an operator in this
// unnamed namespace for a global type.
bool operator==(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The order carries the test: write everything, look, wait, run the readers, look again. A file
// written after the first look would have nothing to be compared with.
TEST_F(Untouched, TheReadersLeaveEveryFileAsItWas) {
  // An InterMail setup is made by the same builder as a FrontDoor one, with a switch. Its system
  // directory has to be the real temporary one, since imfolder.cfg is written there below, while
  // the message paths in the other records are mere text.
  FdSetupFile im;
  im.intermail = true;
  im.system_dir = home() + "im";
  FMailConfig fmail;
  FMailArea fa;
  fa.echoid = "FM.ECHO", fa.jam_path = "C:\\FM\\ECHO";
  DbArea db;
  db.echoid = "DB.ECHO", db.path = "C:\\DB\\ECHO";
  EzycomSetup ezy;
  ezy.netmail = "C:\\EZ\\NET";
  ezy.areas = {{"Echo", "EZ.ECHO", ""}};
  FastEchoConfig fe;
  fe.areas = {{"FE.ECHO", "C:\\FE\\ECHO", "", 0, 3, 0, 0, 0, 0}};
  // write() both makes the file and gives back its path, so the list holds what was written and
  // nothing has to be named twice. A file added for a new reader belongs in here, or its bytes and
  // times are not compared.
  const std::vector<std::string> files = {
      write("fe/fastecho.cfg", fe.bytes()),
      write("fm/FMAIL.CFG", fmail.cfg_bytes()),
      write("fm/FMAIL.AR", fmail.ar_bytes({fa})),
      write("fd/SETUP.FD", FdSetupFile().bytes()),
      write("fd/FOLDER.FD", FdFolder{"C:\\FD\\ECHO", "Echo", 0, 0, 0, 0x80000000}.bytes()),
      write("ts/setup.fd", FdSetupFile().bytes()),
      write("ts/areafile.fd", TosScanAreaFile({{"TS.ECHO", "C:\\TS\\ECHO", "", 0, 0, 0, 0}})),
      write("im/fd.sys", im.bytes()),
      write("im/imfolder.cfg", ImFolder{"C:\\IM\\ECHO", "IM.ECHO", "", 4, 0, 0, 0, 0x80000000}.bytes()),
      write("db/DBRIDGE.PRM", "x\nF\nC:\\DB\\NET\n"),
      write("db/DBRIDGE.ADF", db.adf(1779)),
      write("du/DUTCHIE.ARE", "C:\\DU\\ECHO Echo DU.ECHO\n"),
      write("me2/me2.cfg", "ME.ECHO 'One' 'Two'\n"),
      write("me2/areas.bbs", "C:\\ME\\ECHO ME.ECHO\n"),
      write("sq/squish.cfg", "EchoArea SQ.ECHO C:\\SQ\\ECHO -$\nInclude more.cfg\n"),
      write("sq/more.cfg", "EchoArea SQ.MORE C:\\SQ\\MORE\n"),
      write("td/timed.cfg", "EchoArea Echo TD.ECHO C:\\TD\\ECHO -J\n"),
      write("tm/TMAIL.CFG", "Netmail NET\nAreaFile tm.bbs\n"),
      write("tm/tm.bbs", "ECHO TM.ECHO\n"),
      write("ia/imail.cf", IMailCf(kIMail[2])),
      write("ia/imail.ar", IMailAr(kIMail[2], {{"IM.ECHO", "", "", "C:\\IM\\ECHO", 0x84}})),
      write("wg/wtrcfg.tdb", WgConfig(home() + "wg/")),
      write("wg/areabase.tdb", WgAreabase({{"WG.ECHO", "", "", "C:\\WG\\ECHO", 0, 3}})),
      write("lo/config.dat", LoraConfig(true)),
      write("wm/wmail.prm", WMailPrm("C:\\WM\\DUPES", "", {"One"})),
      write("wm/areas.prm", WMailAreas({{"Echo", "C:\\WM\\ECHO", "WM.ECHO"}})),
      write("po/portal.cfg", PortalCfg(0, 0, "C:\\PO\\NET", "", "")),
      write("po/portal.are", PortalAre({{"PO.ECHO", "", ""}})),
      write("xm/XMAIL.CFG", "Netmail C:\\XM\\NET\n"),
      write("xm/AREAS.XM", XmRecords({{"XM.ECHO", "", "C:\\XM\\ECHO", "", 0, 4}})),
      write("ge/setup.ge", GEchoSetup().bytes()),
      write("ge/areafile.ge", GEchoAreaFile({{"GE.ECHO", "", "C:\\GE\\ECHO", ""}})),
      write("op/sysmsg.dat", OpusSysmsg({{"OP.ECHO", "", "C:\\OP\\ECHO", "Echo", "", "", 0x20, {}, "", 0, 0}})),
      write("op2/system1.dat", OpusSystemFile(0x20, "Echo", "C:\\OP\\ECHO", "OP.ECHO")),
      write("fp/FIDOPCB.CFG", "AREA 1 FP.ECHO C:\\PCB\\ECHO\n"),
      write("qf/qorigin.dat", QFrontOrigins({"Origin"})),
      write("qf/qechos.dat", QFrontEchos({{3, "QF.ECHO", 0}})),
      write("ra/areas.rae", XmRecords({{"RA.ECHO", "", "C:\\RA\\ECHO", "", 0, 1}}, 260)),
      write("lo/SYSMSG.DAT", LoraSysmsg({{"Echo", "C:\\LO\\ECHO", "", "LO.ECHO"}})),
      write("ez/CONFIG.EZY", ezy.config()),
      write("ez/CONSTANT.EZY", ezy.constant()),
      write("ez/MESSAGES.EZY", ezy.area_file()),
      write("m2/max.prm", Max2Prm({{2, 5020, 1, 0}})),
      write("m2/area.dat", Max2Areas({{"C:\\MX\\ECHO", "MX.ECHO", "Echo", "", 2, 0x20, 0}})),
      write("m3/max.prm", Max3Prm("marea")),
      write("m3/marea.dat", Max3Areas({{"Echo", "C:\\M3\\ECHO", "M3.ECHO", "", "", 0x20, 2, {}}})),
      write("pcb/PCBOARD.DAT", PcbDat("CNAMES", home() + "pcb")),
      write("pcb/CNAMES.@@@", PcbConferences({{"Echo", "C:\\PCB\\ECHO", "", 0, 1, 5, 0}})),
      write("pcb/CNAMES.add", PcbCompanion({{"Echo", "C:\\PCB\\ECHO", "", 0, 1, 5, 0}})),
      write("pcb/pcbfido.cfg", PcbFido3("C:\\PCB\\NET")),
      write("pcb/areas.dat", PcbAreasDat({{0, "PCB.ECHO", "", "", "", 0, 0}})),
      write("pcb/akas.dat", PcbAkasDat({{{2, 5020, 1, 0}, 1}})),
      write("pcb/origins.dat", PcbOriginsDat({"Origin"})),
      write("qb/config.bbs", QbbsConfigBbs({{"Echo", "", 2, 0, 0}}, {{2, 5020, 1, 0}}, "")),
      write("qb/areas.bbs", "1 QB.ECHO\n"),
      write("qn/quickcfg.dat", QbbsQuickCfg("C:\\QB\\HMB", {{2, 5020, 1, 0}})),
      write("qn/MSGCFG.DAT", QbbsMsgCfg({{"Echo", "", 2, 0, 0}})),
      write("sb/config.bbs", SbbsConfigBbs({{"Echo"}}, "")),
      write("sb/sconfig.bbs", SbbsSconfig(0x0111, "C:\\SB\\HMB", {{2, 5020, 1, 0}})),
      write("sb/boards.bbs", SbbsBoards({{"Echo"}})),
      write("rx/config.ra", RaConfig(0x0210, "C:\\RA\\HMB", {{2, 5020, 1, 0}})),
      write("rx/messages.ra", RaMessages(0x0210, {{"Echo", "", "C:\\RA\\JAM", 2, 2, 0, 0, 0, 0x80}})),
      write("pb/CONFIG.PRO", PbConfig("C:\\PB\\HMB")),
      write("pb/AKA.PRO", PbAkas({{2, 5020, 1, 0}})),
      write("pb/msgareas.pb", PbAreas({{0, "Echo", "C:\\PB\\JAM", "", "PB.ECHO", 0, 2, 3, 0}})),
  };
  // Taken when the last file is in place and before the wait, so the test's own writes lie behind
  // it and whatever a reader does lies after it.
  const auto before = look(files);
  // A second apart, so that a write shows in the times even where the file
  // system keeps them in whole seconds.
  sleep(1);
  // QuickBBS, SuperBBS and RemoteAccess take a directory word only while
  // the area directory is empty, so they come before AREAPATH.
  load("AREAFILE Ezycom " + home() + "ez\n"
       "AREAFILE MAXIMUS " + home() + "m2\n"
       "AREAFILE MAXIMUS " + home() + "m3\n"
       "AREAFILE PCBOARD " + home() + "pcb\n"
       "AREAFILE QUICKBBS " + home() + "qb " + home() + "qb/areas.bbs\n"
       "AREAFILE QUICKBBS " + home() + "qn\n"
       "AREAFILE SUPERBBS " + home() + "sb\n"
       "AREAFILE RemoteAccess " + home() + "rx\n"
       "AREAFILE ProBoard " + home() + "pb\n"
       "AREAFILE FASTECHO " + home() + "fe\n"
       "AREAFILE FMAIL " + home() + "fm\n"
       "AREAPATH " + home() + "me2\n"
       "AREAFILE ME2 me2.cfg areas.bbs\n"
       "AREAFILE TosScan " + home() + "ts\n"
       "AREAFILE InterMail " + home() + "im\n"
       "AREAFILE DBRIDGE " + home() + "db\n"
       "AREAFILE DUTCHIE " + home() + "du\n"
       "AREAFILE SQUISH " + home() + "sq\n"
       "AREAFILE TIMED " + home() + "td\n"
       "AREAFILE TMAIL " + home() + "tm\n"
       "AREAFILE IMAIL " + home() + "ia\n"
       "AREAFILE WaterGate " + home() + "wg\n"
       "AREAFILE LORABBS " + home() + "lo\n"
       "AREAFILE WMAIL " + home() + "wm\n"
       "AREAFILE PORTAL " + home() + "po\n"
       "AREAFILE XMAIL " + home() + "xm\n"
       "AREAFILE GEcho " + home() + "ge\n"
       "AREAFILE OPUS " + home() + "op\n"
       "AREAFILE OPUS " + home() + "op2\n"
       "AREAFILE FIDOPCB " + home() + "fp\n"
       "AREAFILE QFRONT " + home() + "qf\n"
       "AREAFILE RA-ECHO " + home() + "ra\n");
  // FrontDoor is loaded by itself, with no directory on its line, and finds its files through the
  // variable. The fixture has no TearDown that clears FD, so the test does it at once; otherwise
  // the value would stay in the process for the tests that follow.
  setenv("FD", (home() + "fd").c_str(), 1);
  load("AREAFILE FrontDoor");
  unsetenv("FD");
  // Files that nobody opened would compare equal as well. No errors and a floor of 28 areas show
  // that the readers really went through them. It is a lower bound, so an additional area does not
  // break the test.
  EXPECT_EQ(errors(), 0u);
  EXPECT_GE(submitted_.size(), 28u);

  // A file that a reader removed or renamed fails here, in the stat inside look().
  const auto after = look(files);
  // The trace puts the file's name on a failure, which the bare times would not tell. The maps are
  // const, hence at() instead of the index operator.
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    EXPECT_EQ(after.at(f).bytes, before.at(f).bytes);
    EXPECT_TRUE(after.at(f).modified == before.at(f).modified);
    // Moves on a change of mode or owner too, where bytes and modification time stay equal.
    EXPECT_TRUE(after.at(f).changed == before.at(f).changed);
  }
}

}  // namespace
