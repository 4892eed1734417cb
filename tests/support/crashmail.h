#pragma once
// Running Debian's crashmail tosser on a temporary tree: its directories,
// a prefs file naming them and the areas a test wants, and one run of
// "crashmail SETTINGS <prefs> TOSS" (or SCAN, which exports the unsent
// messages of every area) with TZ=UTC (it stores JAM dates in local time),
// after a stale "<prefs>.busy" is removed (one left by an interrupted run
// makes the next wait for ever). The run's output is read whole, never cut
// short through a pipe.
//
// crashmail rewrites its prefs file when a packet names an unknown area, so
// the prefs are written afresh before every run. It also cuts the paths it
// is given at 80 characters, so the tree lives in a short directory of its
// own under /tmp (removed with the tree), not in the test's directory.

#include <string>
#include <vector>

class CrashmailTree {
 public:
  // The path of the crashmail program, "" when it is not installed.
  static std::string Program();

  // Creates the tree's directory with inbound, outbound, packet, temporary
  // and message directories in it.
  CrashmailTree();
  ~CrashmailTree();
  CrashmailTree(const CrashmailTree&) = delete;
  CrashmailTree& operator=(const CrashmailTree&) = delete;

  // The node itself, its uplink and the sysop name.
  std::string aka = "2:5020/9999";
  std::string uplink = "2:5020/1";
  std::string sysop = "Test User";

  // format "JAM" (path without extension) or "MSG" (a directory).
  void SetNetmail(const std::string& format, const std::string& path);
  void AddArea(const std::string& tag, const std::string& format, const std::string& path);

  const std::string& root() const { return root_; }
  std::string inbound() const { return root_ + "/in"; }
  std::string bad_area() const { return root_ + "/bad"; }
  // Where a scan puts netmail ("<hex>.out") and echomail ("*.pkt").
  std::string outbound() const { return root_ + "/out"; }
  std::string packet_dir() const { return root_ + "/pkt"; }
  std::string logfile() const { return root_ + "/crashmail.log"; }
  std::string prefs() const { return root_ + "/crashmail.prefs"; }

  // Writes a packet into the inbound under a name crashmail tosses
  // ("<8 hex digits>.pkt"); returns its path.
  std::string DropPacket(const std::string& bytes, unsigned serial = 1);

  // Writes the prefs file and runs the toss: the exit code, or -1 when the
  // program could not be run. output() holds what it printed.
  int Toss();
  // The same for the export of every area's unsent messages.
  int Scan();
  // The packets a scan left: the ".out" files of the outbound and the
  // ".pkt" files of the packet directory, by name.
  std::vector<std::string> ExportedPackets() const;
  const std::string& output() const { return output_; }
  // The log file's text (for failure messages).
  std::string LogText() const;

 private:
  struct AreaLine {
    std::string tag, format, path;
  };
  void WritePrefs() const;
  int Run(const char* command);

  std::string root_;
  std::string netmail_format_ = "MSG";
  std::string netmail_path_;
  std::vector<AreaLine> areas_;
  std::string output_;
};
