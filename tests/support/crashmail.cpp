// The crashmail tree and its toss run.

#include "support/crashmail.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "support/path_lookup.h"
#include "yall/platform/files.h"
#include "yall/platform/process.h"

std::string CrashmailTree::Program() { return FindOnPath("crashmail"); }

CrashmailTree::CrashmailTree() {
  // mkdtemp writes the unique name over the X characters, so the template has to be a writable
  // array and not a string literal.
  char name[] = "/tmp/ylvcmXXXXXX";
  if (mkdtemp(name)) root_ = name;
  for (const char* d : {"in", "out", "pkt", "tmp", "create", "bad", "netmail"})
    platform::make_directory(root_ + "/" + d);
  netmail_path_ = root_ + "/netmail";
}

CrashmailTree::~CrashmailTree() {
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  if (!root_.empty()) std::filesystem::remove_all(root_, ec);
}

void CrashmailTree::SetNetmail(const std::string& format, const std::string& path) {
  netmail_format_ = format;
  netmail_path_ = path;
}

void CrashmailTree::AddArea(const std::string& tag, const std::string& format, const std::string& path) {
  areas_.push_back({tag, format, path});
}

// The serial becomes eight upper-case hex digits, so 255 gives "000000FF.pkt". Using a serial
// again replaces the earlier packet if it is still there; several packets for one toss need
// different serials.
std::string CrashmailTree::DropPacket(const std::string& bytes, unsigned serial) {
  char name[32];
  std::snprintf(name, sizeof name, "/%08X.pkt", serial);
  std::string path = inbound() + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return path;
}

// Everything comes from the current members, so a change to aka, uplink, sysop or the areas takes
// effect at the next run.
void CrashmailTree::WritePrefs() const {
  std::ofstream p(prefs(), std::ios::trunc);
  // Adds quotes but escapes nothing, so the values must not contain a quote themselves.
  auto q = [](const std::string& s) { return "\"" + s + "\""; };
  p << "SYSOP " << q(sysop) << "\n";
  p << "LOGFILE " << q(logfile()) << "\nLOGLEVEL 3\n";
  p << "DUPEFILE " << q(root_ + "/dupes") << " 200000\nDUPEMODE BAD\n";
  p << "INBOUND " << q(inbound()) << "\n";
  p << "OUTBOUND " << q(root_ + "/out") << "\n";
  p << "PACKETDIR " << q(root_ + "/pkt") << "\n";
  p << "TEMPDIR " << q(root_ + "/tmp") << "\n";
  p << "CREATEPKTDIR " << q(root_ + "/create") << "\n";
  p << "STATSFILE " << q(root_ + "/stats") << "\n";
  p << "IMPORTSEENBY\nFORCEINTL\n";
  p << "AKA " << aka << "\n";
  p << "NODE " << uplink << " \"\" \"\"\n";
  p << "ROUTE \"*:*/*.*\" " << q(uplink) << " " << aka << "\n";
  p << "NETMAIL \"NETMAIL\" " << aka << " " << netmail_format_ << " " << q(netmail_path_) << "\n";
  p << "AREA \"BAD\" " << aka << " MSG " << q(bad_area()) << "\n";
  for (const AreaLine& a : areas_) {
    p << "AREA " << q(a.tag) << " " << aka << " " << a.format << " " << q(a.path) << "\n";
    // An EXPORT line belongs to the AREA line before it, so the two must be written as a pair.
    p << "EXPORT %" << uplink << "\n";
  }
}

int CrashmailTree::Run(const char* command) {
  WritePrefs();
  std::string program = Program();
  // Without the program the prefs file is still written, but output_ keeps its earlier content.
  if (program.empty()) return -1;
  platform::remove_path(prefs() + ".busy");
  output_.clear();
  // Going through env sets the time zone for the child alone and leaves the test process as it is.
  return platform::processes().run_piped({"env", "TZ=UTC", program, "SETTINGS", prefs(), command}, nullptr, &output_);
}

int CrashmailTree::Toss() { return Run("TOSS"); }

int CrashmailTree::Scan() { return Run("SCAN"); }

// Looks only at the top level of both directories, and one that cannot be opened counts as empty.
// Sorting is by full path, so the files under "/out" come before those under "/pkt".
std::vector<std::string> CrashmailTree::ExportedPackets() const {
  std::vector<std::string> found;
  for (const auto& [dir, ext] : {std::pair<std::string, std::string>{outbound(), ".out"}, {packet_dir(), ".pkt"}}) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
      if (e.is_regular_file() && e.path().extension() == ext) found.push_back(e.path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// A log that does not exist gives an empty string, so this can be used in a failure message even
// when the run never started.
std::string CrashmailTree::LogText() const {
  std::ifstream in(logfile(), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
