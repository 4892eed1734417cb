// The interpreter of the multimedia command strings over the process
// service: one entry per open name, holding the file and its player child.

#include "yall/platform/mci.h"

#include <cstring>
#include <map>

#include "yall/platform/files.h"
#include "yall/platform/process.h"

namespace platform {

namespace {

// An entry lives in g_devices from open until close. paused has meaning only while player is set,
// so whatever resets player to kNoProcess resets paused with it.
struct Device {
  std::string path;  // as found on disk
  ProcessId player = kNoProcess;
  bool paused = false;
};

// Names must pass through lower() before any insert or lookup, as open_device and mci_send do, or
// "Song" and "SONG" would be two devices.
std::map<std::string, Device> g_devices;  // by lower-cased name
std::string g_player;

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower_ascii(c);
  return out;
}

bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  return true;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// Splits off the last word of a trimmed text: the word, the rest trimmed.
std::string_view pop_last_word(std::string_view& s) {
  size_t blank = s.find_last_of(" \t");
  // Without a blank the whole text is the word and the rest becomes empty, which lets callers pop
  // in a loop until nothing is left.
  std::string_view word = blank == std::string_view::npos ? s : s.substr(blank + 1);
  s = blank == std::string_view::npos ? std::string_view() : trim(s.substr(0, blank));
  return word;
}

std::vector<std::string_view> split_words(std::string_view s) {
  std::vector<std::string_view> words;
  s = trim(s);
  while (!s.empty()) {
    size_t end = 0;
    while (end < s.size() && !is_blank(s[end])) ++end;
    words.push_back(s.substr(0, end));
    s = trim(s.substr(end));
  }
  return words;
}

bool is_flag(std::string_view w) { return same_word(w, "wait") || same_word(w, "notify"); }

// Cuts the text to size - 1 characters and terminates it; a null buffer or a size of 0 is left
// alone.
void put_reply(char* reply, size_t size, const char* text) {
  if (!reply || size == 0) return;
  size_t n = std::strlen(text);
  if (n >= size) n = size - 1;
  std::memcpy(reply, text, n);
  reply[n] = 0;
}

// Whether the device's player still runs; forgets a player that has ended.
bool player_runs(Device& d) {
  if (d.player == kNoProcess) return false;
  if (processes().running(d.player)) return true;
  d.player = kNoProcess;
  d.paused = false;
  return false;
}

void stop_player(Device& d) {
  if (d.player != kNoProcess) processes().stop(d.player);
  d.player = kNoProcess;
  d.paused = false;
}

int open_device(std::string_view rest) {
  std::string_view s = trim(rest);
  // Strips trailing flags, which have no effect on an open. The first word that is no flag has
  // already been popped, so the saved text is put back.
  while (!s.empty()) {
    std::string_view before = s;
    if (!is_flag(pop_last_word(s))) {
      s = before;
      break;
    }
  }
  std::string alias;
  {
    // Parsed from the end because a path may hold blanks: "my song.wav alias S1" gives name "S1"
    // and keyword "alias", leaving "my song.wav" as the path and "s1" as the key.
    std::string_view before = s;
    std::string_view name = pop_last_word(s);
    std::string_view keyword = pop_last_word(s);
    if (same_word(keyword, "alias")) {
      if (s.empty()) return kMciMissingParameter;
      alias = lower(name);
    } else {
      s = before;
    }
  }
  std::string_view element = s;
  // The size test keeps a lone quote from counting as both the opening and the closing one.
  if (element.size() >= 2 && element.front() == '"' && element.back() == '"')
    element = element.substr(1, element.size() - 2);
  if (element.empty()) return kMciMissingParameter;
  if (alias.empty()) alias = lower(element);
  if (g_player.empty()) return kMciNoPlayer;
  FileStatus st;
  if (stat_path(element, st) != 0 || st.type == kTypeDirectory) return kMciFileNotFound;
  if (g_devices.count(alias)) return kMciAliasInUse;
  // Keeps the name as found on disk, since the player is handed this path and may not find a file
  // under another case.
  g_devices[alias] = Device{host_path(element), kNoProcess, false};
  return kMciOk;
}

// A running player is never started twice: play continues a paused one and leaves a playing one
// be. Only a device without a live player gets a new process.
int play(Device& d, bool wait) {
  if (player_runs(d)) {
    if (d.paused && processes().resume(d.player)) d.paused = false;
  } else {
    if (g_player.empty()) return kMciNoPlayer;
    d.player = processes().start(sound_player_arguments(g_player, d.path), true);
    if (d.player == kNoProcess) return kMciCannotStart;
  }
  if (wait) {
    processes().wait(d.player);
    // The process has been waited for, so its id is forgotten here; later calls must not poll or
    // stop it.
    d.player = kNoProcess;
    d.paused = false;
  }
  return kMciOk;
}

}  // namespace

void set_sound_player(std::string_view command) { g_player = std::string(trim(command)); }
const std::string& sound_player() { return g_player; }

// The command is split before the path is inserted, so a path with blanks stays within one
// argument.
std::vector<std::string> sound_player_arguments(std::string_view command, std::string_view path) {
  std::vector<std::string> args = split_command(command);
  if (args.empty()) return args;
  // A leading dash would read as an option to the player; "-a.wav" becomes "./-a.wav".
  std::string file = !path.empty() && path.front() == '-' ? "./" + std::string(path) : std::string(path);
  bool placed = false;
  for (std::string& arg : args) {
    for (size_t pos = 0; pos + 5 <= arg.size();) {
      if (same_word(std::string_view(arg).substr(pos, 5), "@file")) {
        arg.replace(pos, 5, file);
        pos += file.size();
        placed = true;
      } else {
        ++pos;
      }
    }
  }
  if (!placed) args.push_back(file);
  return args;
}

void mci_close_all() {
  for (auto& entry : g_devices) stop_player(entry.second);
  g_devices.clear();
}

int mci_send(const char* command, char* reply, size_t reply_size) {
  // Cleared first, so that every error return leaves an empty reply.
  put_reply(reply, reply_size, "");
  std::string_view text = trim(command ? command : "");
  size_t verb_end = 0;
  while (verb_end < text.size() && !is_blank(text[verb_end])) ++verb_end;
  std::string_view verb = text.substr(0, verb_end);
  std::string_view rest = text.substr(verb_end);

  // Open takes the unsplit text because its path may be quoted or hold blanks; the other verbs
  // work on single words.
  if (same_word(verb, "open")) return open_device(rest);

  std::vector<std::string_view> words = split_words(rest);
  bool wait = false;
  std::vector<std::string_view> args;
  // Word 0 is the device name, so flags count only after it. "notify" is accepted and dropped, and
  // "wait" matters only to play.
  for (size_t i = 1; i < words.size(); ++i) {
    if (is_flag(words[i]))
      wait = wait || same_word(words[i], "wait");
    else
      args.push_back(words[i]);
  }
  bool known = false;
  for (const char* v : {"close", "seek", "play", "stop", "pause", "resume", "status"}) known = known || same_word(verb, v);
  if (!known) return kMciUnknownCommand;
  if (words.empty()) return kMciMissingParameter;
  // Tested before the lookup, so "close all" succeeds even with nothing open.
  if (same_word(verb, "close") && same_word(words[0], "all")) {
    mci_close_all();
    return kMciOk;
  }
  auto it = g_devices.find(lower(words[0]));
  if (it == g_devices.end()) return kMciNotOpen;
  Device& d = it->second;

  if (same_word(verb, "status")) {
    if (args.empty()) return kMciMissingParameter;
    if (args.size() != 1 || !same_word(args[0], "mode")) return kMciUnknownItem;
    // player_runs goes first because it clears the state of a player that has ended, which then
    // reads as "stopped".
    put_reply(reply, reply_size, !player_runs(d) ? "stopped" : d.paused ? "paused" : "playing");
    return kMciOk;
  }
  if (same_word(verb, "seek")) {
    if (args.size() < 2) return kMciMissingParameter;
    if (args.size() != 2 || !same_word(args[0], "to") || !(same_word(args[1], "start") || same_word(args[1], "end")))
      return kMciUnknownItem;
    // No position is kept: either target just ends the player, and the next play starts a new one.
    stop_player(d);
    return kMciOk;
  }
  // The remaining verbs take flags only, so "play s1 from 0" is refused before anything changes.
  if (!args.empty()) return kMciUnknownItem;
  if (same_word(verb, "close")) {
    // Must precede the erase, which destroys the entry d refers to and with it the player's id.
    stop_player(d);
    g_devices.erase(it);
  } else if (same_word(verb, "play")) {
    return play(d, wait);
  } else if (same_word(verb, "stop")) {
    stop_player(d);
  } else if (same_word(verb, "pause")) {
    // The flag follows only a pause that succeeded; a stopped or already paused device is left as
    // it is.
    if (player_runs(d) && !d.paused && processes().pause(d.player)) d.paused = true;
  } else if (same_word(verb, "resume")) {
    if (player_runs(d) && d.paused && processes().resume(d.player)) d.paused = false;
  }
  return kMciOk;
}

const char* mci_error_text(int error) {
  switch (error) {
    case kMciOk: return "The command succeeded.";
    case kMciUnknownCommand: return "The sound device does not know this command.";
    case kMciMissingParameter: return "The command lacks a parameter.";
    case kMciUnknownItem: return "The command has a parameter the sound device does not know.";
    case kMciNoPlayer: return "No sound player is set.";
    case kMciFileNotFound: return "The sound file was not found.";
    case kMciNotOpen: return "No sound file is open under that name.";
    case kMciAliasInUse: return "A sound file is open under that name already.";
    case kMciCannotStart: return "The sound player could not be started.";
    default: return "Unknown sound device error.";
  }
}

}  // namespace platform
