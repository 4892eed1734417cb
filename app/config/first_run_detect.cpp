// Detecting other mail software for the first-run installation: the
// programs known by one file in one directory form a table; the others have
// rules of their own (two files, a choice of variables, a file named by a
// variable), checked after the table in a fixed order.

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/config/first_run.h"
#include "yall/paths.h"
#include "yall/platform/files.h"
#include "yall/strutil.h"
#include "yall/yfile.h"

namespace {

// Looks for other mail programs by the files they keep on disk and writes a fresh main
// configuration file from the result. DetectSoftware moves an old main file aside, opens the new
// one and hands it to a Detector, whose run() goes through the table first and the special cases
// after it. A hit goes through found(), which writes the AREAFILE line, reports it and counts it.
// The order of the checks matters, because maximus() and me2() set flags that squish_by_variable()
// and areas_bbs() read later.
struct DetectRow {
  const char* variable;
  const char* file;
  const char* program;
};

// Rows may share a variable: with RA set, CONFIG.PRO in that directory gives ProBoard and
// CONFIG.RA gives RemoteAccess, and both lines are written when both files are there.
const DetectRow kDetectRows[] = {
    {"DUTCHIE", "DUTCHIE.ARE", "Dutchie"},  {"EZY", "CONSTANT.EZY", "Ezycom"},
    {"FASTECHO", "FASTECHO.CFG", "Fastecho"}, {"FIDOPCB", "FIDOPCB.CFG", "FidoPCB"},
    {"FMAIL", "FMAIL.CFG", "FMail"},        {"IMAIL", "IMAIL.CF", "IMAIL"},
    {"PCBOARD", "PCBOARD.DAT", "PCBoard"},  {"POPCMDLINE", "PORTAL.ARE", "Portal"},
    {"RA", "CONFIG.PRO", "ProBoard"},       {"QFRONT", "QECHOS.DAT", "QFront"},
    {"RAECHO", "AREAS.RAE", "RA-ECHO"},     {"RA", "CONFIG.RA", "RemoteAccess"},
    {"TIMED", "TIMED.CFG", "timEd"},        {"TM", "TM.CFG", "Termail"},
    {"WMAIL", "WMAIL.PRM", "WMail"},        {"XM", "XMAIL.CFG", "XMail"},
    {"FD", "AREAFILE.FD", "TosScan"},       {"GE", "SETUP.GE", "GEcho"},
};
static_assert(sizeof kDetectRows / sizeof kDetectRows[0] == 18);

std::string with_separator(const char* dir) {
  char buf[kPathBufSize];
  copy_bounded(buf, dir, sizeof buf);
  add_backslash(buf, sizeof buf);
  return buf;
}

bool exists_in(const std::string& dir, const char* file) { return file_exists(add_path(dir.c_str(), file)); }

class Detector {
 public:
  explicit Detector(yfile& out) : out_(out), area_dir_(g_config->area_dir) {}

  void run() {
    for (const DetectRow& row : kDetectRows) table_row(row);
    frontdoor();
    intermail();
    one_file({"LORA", "LORABBS"}, "SYSMSG.DAT", "LoraBBS", "LoraBBS");
    maximus();
    me2();
    quickbbs();
    squish_by_variable();
    one_file({"SUPERBBS", "SBBS"}, "SCONFIG.BBS", "SuperBBS", "SuperBBS");
    one_file({"DBRIDGE", "DB"}, "DBRIDGE.PRM", "D'Bridge", "D'Bridge");
    areas_bbs();
    if (found_ == 0) ConfigPrintf("\nSorry, could not find any supported software. Try another path.");
  }

 private:
  void found(const char* program, const char* where, const char* message) {
    out_.printf("AREAFILE %s %s\n", program, where);
    ConfigPrintf("\nFound %s.", message);
    ++found_;
  }

  // A table row's variable may carry options behind its directory
  // ("C:\EZY /X"): the directory is the text up to the first blank.
  void table_row(const DetectRow& row) {
    // The area directory serves only while the variable is unset; once it is set, a missing file
    // there does not lead back to the area directory.
    std::string base = area_dir_;
    if (const char* value = std::getenv(row.variable)) {
      std::string dir = value;
      const size_t blank = dir.find(' ');
      if (blank != std::string::npos) dir.resize(blank);
      base = with_separator(dir.c_str());
    }
    if (exists_in(base, row.file)) found(row.program, base.c_str(), row.program);
  }

  // The area directory, replaced by each variable that is set (the later
  // one wins).
  std::string base_of(std::initializer_list<const char*> variables) const {
    std::string base = area_dir_;
    // The file is not looked for here, so with LORA and LORABBS both set only the LORABBS
    // directory is searched.
    for (const char* name : variables)
      if (const char* value = std::getenv(name)) base = with_separator(value);
    return base;
  }

  void one_file(std::initializer_list<const char*> variables, const char* file, const char* program,
                const char* message) {
    const std::string base = base_of(variables);
    if (exists_in(base, file)) found(program, base.c_str(), message);
  }

  void frontdoor() {
    const std::string base = base_of({"FD"});
    if (exists_in(base, "SETUP.FD") || (exists_in(base, "FD.SYS") && exists_in(base, "FD.EXE")))
      found("FrontDoor", base.c_str(), "FrontDoor");
  }

  void intermail() {
    const std::string base = base_of({"IM"});
    if (exists_in(base, "IM.EXE") || exists_in(base, "INTRECHO.EXE"))
      found("InterMail", base.c_str(), "InterMail and/or InterEcho");
  }

  // MAXIMUS names the directory or a file in it (its MAX.PRM).
  void maximus() {
    std::string base = area_dir_;
    if (const char* value = std::getenv("MAXIMUS")) {
      if (is_dir(value)) {
        base = with_separator(value);
      } else {
        std::string dir = value;
        const size_t cut = dir.find_last_of("/\\");
        // Keeps the text through the last separator: "C:\MAX\MAX.PRM" becomes "C:\MAX\". A bare
        // file name has no directory part and leaves an empty text.
        dir.resize(cut == std::string::npos ? 0 : cut + 1);
        base = with_separator(dir.c_str());
      }
    }
    if (!exists_in(base, "MAX.PRM")) return;
    found("Maximus", base.c_str(), "Maximus");
    // This Squish check runs only beside a MAX.PRM that was found; the flag then keeps
    // squish_by_variable() from writing a second Squish line.
    if (exists_in(base, "SQUISH.CFG")) {
      found("Squish", base.c_str(), "Squish");
      squish_found_ = true;
    }
  }

  void me2() {
    if (!exists_in(area_dir_, "AREADESC.ME2")) return;
    // ME2's line names two files: an area directory of "C:\Y\" gives "C:\Y\AREADESC.ME2
    // C:\Y\AREAS.BBS". Since AREAS.BBS is listed here already, the flag makes areas_bbs() pass
    // over it.
    const std::string both = area_dir_ + "AREADESC.ME2 " + area_dir_ + "AREAS.BBS";
    found("ME2", both.c_str(), "ME2");
    me2_found_ = true;
  }

  void quickbbs() {
    const std::string base = base_of({"QUICKBBS", "QBBS"});
    if (exists_in(base, "QUICKCFG.DAT") || exists_in(base, "CONFIG.BBS")) found("QuickBBS", base.c_str(), "QuickBBS");
  }

  // SQUISH names the configuration file or its directory.
  void squish_by_variable() {
    const char* value = std::getenv("SQUISH");
    if (squish_found_ || !value) return;
    char file[kPathBufSize];
    // The value is first taken as the configuration file itself; if it is a directory, the next
    // line replaces it with squish.cfg in that directory.
    copy_bounded(file, value, sizeof file);
    if (is_dir(value) && !join_path(file, value, "squish.cfg")) return;
    if (file_exists(file)) found("Squish", file, "Squish");
  }

  void areas_bbs() {
    if (me2_found_ || !exists_in(area_dir_, "AREAS.BBS")) return;
    const std::string list = area_dir_ + "AREAS.BBS";
    found("AreasBBS", list.c_str(), "AREAS.BBS");
  }

  // Borrowed from DetectSoftware, which opens it before run() and closes it afterwards.
  yfile& out_;
  // A copy made at construction. me2() and areas_bbs() append file names to it directly, so it has
  // to end in a separator.
  std::string area_dir_;
  int found_ = 0;
  bool squish_found_ = false;
  bool me2_found_ = false;
};

// The main file's name with the extension "bak".
std::string backup_name(const char* main_path) {
  std::string name = main_path;
  const size_t sep = name.find_last_of("/\\");
  const size_t dot = name.find_last_of('.');
  // A dot counts only behind the last separator: "C:\CFG.D\YELVAR" becomes "C:\CFG.D\YELVAR.bak",
  // not "C:\CFG.bak".
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) name.resize(dot);
  return name + ".bak";
}

}  // namespace

void DetectSoftware(const char* dir) {
  char main_path[kPathBufSize];
  // If the join fails, the file name is used alone. AskFirstRunQuestions builds the path the same
  // way and so appends to the file written here.
  if (!join_path(main_path, g_config->home_dir, g_config->main_file))
    copy_bounded(main_path, g_config->main_file, sizeof main_path);

  if (file_exists(main_path)) {
    const std::string backup = backup_name(main_path);
    // Removing an older backup frees the name for the rename, so one backup is kept at most.
    remove_file(backup.c_str());
    platform::rename_path(main_path, backup);
    ConfigPrintf("\nWARNING: Existing YELVAR.CFG renamed to YELVAR.BAK!!!");
  }

  ConfigPrintf("\nPlease wait while Yelvar is detecting your software.");
  yfile out;
  if (out.fopen(main_path, "wt", g_config->file_share_mode)) {
    if (dir && *dir) {
      // Has to come before the Detector is built, because its constructor copies area_dir.
      set_dir_path(g_config->area_dir, dir);
      out.printf("AREAPATH %s\n", dir);
    }
    Detector(out).run();
    out.fclose();
  }
  ConfigPrintf("\n");
}
