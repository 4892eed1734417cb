// The regression run of the foreign-configuration fuzz target, for builds
// without libFuzzer: one seed per program and layout (made by the fixture
// builder), each as it is and then under a fixed number of deterministic
// random mutations, run through the target. A crash, a sanitizer report or
// a leak fails the run. Given file names instead of a count, it runs those
// inputs (crashes found by the libFuzzer binary).

#include <cstdint>
#include <string>
#include <vector>

#include "regression_run.h"
#include "support/bbs_records.h"
#include "support/foreign_builder.h"
#include "support/foreign_records.h"

// Fixture builders make the bytes of each configuration file, Files() or Input() packs them behind
// a program byte, and main() hands the resulting list to the regression runner. The program byte
// is a row index of kPrograms in foreign_fuzz.cpp and the files must come in that row's order, so
// a change to that table has to be followed here. ForeignFuzzDirectory() returns the directory the
// target later writes its files to, and a few seeds store that path inside a file. Its name is
// drawn at random in each process, so those seeds have to be made at run time.
std::string ForeignFuzzDirectory();

namespace {

using namespace foreignfixture;

// The files of a program of two or more: every one but the last behind its
// length.
std::string Files(uint8_t program, const std::vector<std::string>& files) {
  std::string s(1, static_cast<char>(program));
  for (size_t f = 0; f < files.size(); ++f) {
    // The last file goes without a length because the target gives it the rest of the input. A
    // list of one file would therefore lack the length the target expects for a first file, which
    // is why lone files go through Input().
    if (f + 1 < files.size()) {
      const uint32_t n = static_cast<uint32_t>(files[f].size());
      // Low byte first, as the target reads it back: a file of 300 bytes (0x12C) gets 2C 01 00 00.
      for (int i = 0; i < 4; ++i) s += static_cast<char>(n >> (8 * i));
    }
    s += files[f];
  }
  // Two empty files still give 1 + 4 = 5 bytes, the least the target accepts.
  return s;
}
// A program of one or two files (a lone file has its length too).
std::string Input(uint8_t program, const std::string& first, const std::string& second = "") {
  // With second left empty the list still has two entries, so first gets its length and the empty
  // entry adds nothing. For a one-file program this is exactly the layout the target reads.
  return Files(program, {first, second});
}

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (unsigned revision : {4u, 5u, 6u}) {
    FastEchoConfig fe;
    fe.revision = revision;
    fe.netmail = "C:\\FE\\NET";
    fe.addresses = {{2, 5020, 1, 0}, {2, 5020, 1, 1}};
    fe.origins = {"One", "Two"};
    fe.nodes = 1;
    fe.other_blocks = {{3, "xyz"}};
    fe.areas = {{"A.ECHO", "C:\\FE\\A", "Desc", 0, 3, 0, 1, 1, 1}, {"B", "", "", 1, 0, 5, 0, 0, 30}};
    seeds.push_back(Input(0, fe.bytes()));
  }
  for (FMailLayout layout : {FMailLayout::old, FMailLayout::v100, FMailLayout::v116}) {
    FMailConfig fm;
    fm.layout = layout;
    fm.addresses = {{2, 5020, 1, 0}};
    fm.netmail_boards = {3};
    fm.netmail = "C:\\FM\\NET";
    fm.recovery = 4;
    FMailArea a;
    a.echoid = "FM.ECHO", a.board = 7, a.jam_path = "C:\\FM\\JAM", a.group_bits = 4;
    // The same area twice, so the area file repeats an echoid.
    seeds.push_back(Input(1, fm.cfg_bytes(), fm.ar_bytes({a, a})));
  }
  FdSetupFile fd;
  fd.origins = {"Origin"};
  fd.addresses = {{2, 5020, 1, 0}};
  fd.netmail = "C:\\FD\\NET";
  const std::string folders = FdFolder{"C:\\FD\\A", "Title", 1, 1, 0, 0x80000000}.bytes() +
                              FdFolder{"", "Board", 0, 0, 9, 0x10000000}.bytes();
  seeds.push_back(Input(2, fd.bytes(), folders));
  // Rows 2 and 3 both start with a FrontDoor setup file, so the same fd bytes serve both and only
  // the second file differs.
  seeds.push_back(Input(3, fd.bytes(), TosScanAreaFile({{"TS.ECHO", "C:\\TS\\A", "Desc", 0, 'A', 0, 0x11}})));
  // A copy, so the origins, addresses and netmail path carry over while fd itself stays as it was.
  FdSetupFile im = fd;
  im.intermail = true;
  // The reader looks for imfolder.cfg in the directory that fd.sys names. With any other path here
  // the unmutated seed would not reach the folder file written next to it.
  im.system_dir = ForeignFuzzDirectory();
  im.embedded[0] = {"C:\\IM\\A", "IM.A", "Desc", 4, 0, 0, 0, 0x80000000};
  seeds.push_back(Input(4, im.bytes(), ImFolder{"C:\\IM\\B", "IM.B", "", 1, 0, 0, 3, 0x40000000}.bytes()));
  DbArea db;
  db.echoid = "DB.ECHO", db.desc = "Desc", db.path = "C:\\DB\\A", db.origin = "Origin";
  // Both files repeat their record equally often, so the two halves of each area stay paired.
  seeds.push_back(Input(5, db.aa1() + db.aa1(), db.aa2() + db.aa2()));
  for (size_t record : {587u, 601u, 606u, 1779u}) seeds.push_back(Input(6, db.adf(record) + db.adf(record)));
  for (const IMailLayout& l : kIMail)
    seeds.push_back(Input(7, IMailCf(l), IMailAr(l, {{"IM.ECHO", "Desc", "Origin", "C:\\IM\\A", 0x84, 0, 2, 3},
                                                   {"IM.HMB", "", "", "", 0x83, 7, 1}})));
  // As with InterMail, the first file names the directory in which areabase.tdb is looked for.
  seeds.push_back(Input(8, WgConfig(ForeignFuzzDirectory()),
                        WgAreabase({{"WG.ECHO", "Desc", "Origin", "C:\\WG\\A", 0, 3, 2, 0}, {"WG.NET", "", "", "C:\\B", 1, 1}})));
  seeds.push_back(Input(9, LoraConfig(true), LoraSysmsg({{"Desc", "C:\\LO\\A", "Origin", "LO.ECHO", 0x41},
                                                         {"Hudson", "", "", "LO.HMB", 0x01, 7}})));
  seeds.push_back(Input(10, WMailPrm("C:\\WM\\DUPES", "C:\\WM\\BAD", {"One", "Two"}),
                        WMailAreas({{"Board", "17", "WM.HMB", 2, 0, 1, 1}, {"Net", "C:\\WM\\N", "WM.N", 3, 0x81, 2, 2}})));
  seeds.push_back(Input(11, PortalCfg(1, 3, "C:\\PO\\NET", "C:\\PO\\BAD", "C:\\PO\\DUP"),
                        PortalAre({{"PO.ECHO", "Origin", "Desc", 2}, {"PO.OFF", "", "", 0, 0}})));
  // Row 12 lists AREAS.XM before XMAIL.CFG, so here the area records come first and the settings
  // text second, the reverse of most two-file programs.
  seeds.push_back(Input(12, XmRecords({{"XM.ECHO", "Desc", "C:\\XM\\LONGBASENAME", "Origin", 0, 3}, {"XM.HMB", "", "", "", 1, 0}}),
                        "AKA 2:240/1\nOrigin Here\nNetmail C:\\XM\\NET\n"));
  for (unsigned minor : {0u, 2u, 10u, 20u}) {
    GEchoSetup ge;
    ge.minor = minor;
    ge.netmail = "C:\\GE\\NET";
    ge.addresses = {{2, 2, 1, 0}, {2, 2, 1, 1}};
    ge.users = {"Sysop"};
    ge.origins = {"", "Origin"};
    ge.pm_boards[0] = 3;
    ge.aka_boards[1] = 4;
    seeds.push_back(Input(13, ge.bytes(), GEchoAreaFile({{"GE.JAM", "Desc", "C:\\GE\\A", "Own", 3, 0, 0, 1, 1, 1},
                                                         {"GE.HMB", "", "", "", 1, 9, 2}})));
  }
  const OpusArea opus{"OP.ECHO", "", "C:\\OP\\A", "Desc", "x", "Origin", 0x20, {1, 2, 3, 0}, "skip", 1, 2};
  seeds.push_back(Input(14, OpusSysmsg({opus, opus})));
  seeds.push_back(Input(15, OpusSystemFile(0x20, "Desc", "C:\\OP\\A", "OP.A"), OpusSystemFile(1, "Net", "C:\\N", "N")));
  seeds.push_back(Input(16, "Origin 1:2/3\nTag Here\nMAIL C:\\FP\\NET\nEITT C:\\MTX\nVFK C:\\LST\n"
                            "AREA 1 FP.ONE C:\\PCB\\ONE\nVCLZ SUB\n"));
  seeds.push_back(Input(17, QFrontEchos({{12, "QF.ONE", 3}, {13, "QF.TWO", 40}}), QFrontOrigins({"Zero", "One", "Two", "Three"})));
  for (size_t record : {260u, 400u})
    seeds.push_back(Input(18, XmRecords({{"RA.MSG", "Desc", "C:\\RA", "Origin", 0, 1, {2, 3, 4, 0}}, {"RA.HMB", "", "", "", 1, 0}},
                                        record)));
  // The two layouts also go to different rows: 19 writes CONSTANT.EZY and MESSAGES.EZY, 20 the
  // same names in lower case, which are other files where the file system heeds case.
  for (bool layout110 : {true, false}) {
    EzycomSetup ezy;
    ezy.layout110 = layout110;
    ezy.version = layout110 ? "1.10" : "1.02";
    ezy.netmail = "C:\\EZ\\NET";
    ezy.origin = "Origin";
    ezy.addresses = {{2, 5020, 1, 0}, {2, 5020, 1, 1}};
    ezy.netmail_boards = {3, 4};
    ezy.watchdog = 5;
    ezy.areas = {{"Echo", "EZ.ECHO", "Own", 2, 1, 2, 'A'}, {"Net", "EZ.NET", "", 1, 0, 1, 0}};
    seeds.push_back(Files(layout110 ? 19 : 20, {ezy.config(), ezy.constant(), ezy.area_file()}));
  }
  seeds.push_back(Files(21, {Max2Prm({{2, 5020, 1, 0}}), Max2Areas({{"C:\\MX\\A", "MX.A", "A", "O", 2, 0x20, 0},
                                                                    {"C:\\MX\\B", "MX.B", "B", "", 1, 1, 3}}, 1200)}));
  // The name given to the builder has to match row 22, whose second file is marea.dat; row 21 uses
  // area.dat.
  seeds.push_back(Files(22, {Max3Prm("marea"), Max3Areas({{"N", "MSG\\A", "M3.A", "D", "O", 0x820, 1, {2, 3, 4, 5}},
                                                           {"M", "C:\\B", "M3.B", "", "", 0x8, 2, {}}})}));
  // One list feeds both CNAMES.@@@ and CNAMES.add, so the two files describe the same conferences
  // in the same order, in both PCBoard seeds.
  const std::vector<PcbConference> conferences = {{"Main", "C:\\PCB\\MAIN", " Desk", 1, 1, 3, 1},
                                                  {"Echo", "C:\\PCB\\ECHO", "", 0, 1, 7, 0}};
  // Each call empties the directory but returns the same path, so it still holds when the target
  // writes its files there. PCBOARD.DAT carries it because the FidoNet files are sought in the
  // directory named there.
  const std::string fido = ForeignFuzzDirectory();
  seeds.push_back(Files(23, {PcbDat("CNAMES", fido), PcbConferences(conferences), PcbCompanion(conferences),
                             PcbFido2("C:\\NET", {{1, "ECHO ONE", "C:\\P", "2:5020/1", "Org"}}, {"2:5020/1"})}));
  // Row 24 has six files: the first five get a length and akas.dat takes the rest. The order must
  // be that of the row, since the input carries no file names.
  seeds.push_back(Files(24, {PcbDat("CNAMES", fido), PcbConferences(conferences), PcbCompanion(conferences),
                             PcbFido3("C:\\NET"), PcbAreasDat({{1, "ECHO.ONE", "", "", "", 1, 0}}),
                             PcbAkasDat({{{2, 5020, 1, 0}, 1}, {{2, 5020, 1, 1}, 0}})}));
  const std::vector<QbbsBoard> boards = {{"Net", "Own", 1, 1, 2}, {"Echo", "", 2, 3, 9}};
  seeds.push_back(Input(25, QbbsConfigBbs(boards, {{2, 5020, 1, 0}, {2, 5020, 2, 0}}, "Origin")));
  seeds.push_back(Files(26, {QbbsQuickCfg("C:\\QB", {{2, 5020, 1, 0}}), QbbsMsgCfg(boards)}));
  // The boards go into both config.bbs and boards.bbs, so an unmutated seed has the two files in
  // agreement.
  const std::vector<SbbsBoard> sboards = {{"Net", 1, 1, 'A', 1, 0}, {"Echo", 2, 3, 0, 20, 1}};
  seeds.push_back(Files(27, {SbbsConfigBbs(sboards, "Origin"), SbbsSconfig(0x0111, "C:\\SB", {{2, 5020, 1, 0}}),
                             SbbsBoards(sboards)}));
  // Both builders get the same version number, here and in the next seed, so that config.ra and
  // messages.ra match. Change them together.
  seeds.push_back(Files(28, {RaConfig(0x0210, "C:\\RA", {{2, 5020, 1, 0}}),
                             RaMessages(0x0210, {{"Jam", "At @ home", "C:\\RA\\J", 2, 0, 0, 0, 3, 0x80},
                                                 {"Hmb", "", "", 1, 3, 40, 17, 0, 0}})}));
  seeds.push_back(Files(28, {RaConfig(0x0105, "C:\\RA", {{2, 5020, 1, 0}}),
                             RaMessages(0x0105, {{"Hmb", "", "", 1, 3, 1}})}));
  seeds.push_back(Files(29, {PbConfig("C:\\PB"), PbAkas({{2, 5020, 1, 0}}),
                             PbAreas({{7, "Hmb", "", "O", "PB.H", 1, 3, 0, 0}, {0, "Jam", "C:\\J", "", "PB.J", 0, 2, 3, 5}})}));
  return seeds;
}

}  // namespace

int main(int argc, char** argv) {
  // Seeds() runs before the call even when the arguments name files, so the target's directory is
  // created and the globals are set up by then.
  return RunFuzzRegression(argc, argv, Seeds(), 1000, 20261228);
}
