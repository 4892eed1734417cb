// The sound device of the event sounds over the multimedia command strings,
// and the bell.

#include <cstdio>
#include <cstring>
#include <string>

#include "yall/ossvc.h"
#include "yall/platform/console.h"
#include "yall/platform/mci.h"
#include "yall/strutil.h"

// Plays one sound file at a time by sending command strings to a device under the alias "noise",
// and rings the bell. sound_player owns an mci_sound, whose methods all send through this
// function. open_file must succeed before play, stop, pause or resume will send anything, since
// file_open_ gates them. On an error the reply carries the error's text instead of an answer.
bool mci_command(const char* command, char* reply) {
  char buffer[kMciReplySize] = {};
  int error = platform::mci_send(command, buffer, sizeof buffer);
  if (error != platform::kMciOk) copy_bounded(buffer, platform::mci_error_text(error), sizeof buffer);
  if (reply) std::memcpy(reply, buffer, sizeof buffer);
  return error == platform::kMciOk;
}

int mci_sound::init() {
  initialised_ = 1;
  return 0;
}

void mci_sound::shutdown() {
  if (file_open_) close_file();
  initialised_ = 0;
}

int mci_sound::open_file(const char* path) {
  // The alias can stand for just one open file, so the old one is closed before the name is used
  // again.
  if (file_open_) close_file();
  if (!path || !*path) return -1;
  // In quotes: the device reads the name from the right, so blanks and
  // quotes in it stay part of the name.
  std::string command = std::string("open \"") + path + "\" alias noise wait";
  if (!mci_command(command.c_str(), nullptr)) return -1;
  file_open_ = 1;
  return 0;
}

int mci_sound::close_file() {
  if (!file_open_) return 0xFFFF;
  mci_command("close noise wait", nullptr);
  // Cleared whatever the close command reported, so a failed close is not repeated.
  file_open_ = 0;
  return 0;
}

int mci_sound::play() {
  if (!file_open_) return 1;
  // Rewinds so that a second play starts at the beginning again; its result is not checked, and
  // the play command alone decides the return value.
  mci_command("seek noise to start", nullptr);
  return mci_command("play noise", nullptr) ? 0 : 1;
}

int mci_sound::stop() {
  if (!file_open_) return 1;
  return mci_command("stop noise wait", nullptr) ? 0 : 1;
}

int mci_sound::pause() {
  if (!file_open_) return 1;
  return mci_command("pause noise", nullptr) ? 0 : 1;
}

int mci_sound::resume() {
  if (!file_open_) return 1;
  return mci_command("resume noise", nullptr) ? 0 : 1;
}

bool mci_sound::is_playing() {
  char reply[kMciReplySize];
  if (!mci_command("status noise mode wait", reply)) return false;
  // "seeking" counts as playing because play sends its seek without waiting for it to end.
  static const char* const kBusy[] = {"playing", "seeking", nullptr};
  return index_in_list(kBusy, reply) != 0;
}

sound_player::sound_player() : device_(std::make_unique<mci_sound>()) { init_ok_ = device_->init(); }

sound_player::~sound_player() {
  // Closes an open file; the shutdown in the device's own destructor then finds file_open_ cleared
  // and sends nothing.
  device_->shutdown();
  device_.reset();
}

void sound_beep() {
  platform::Presenter& presenter = platform::presenter();
  if (presenter.is_terminal()) {
    platform::present_screen();
    presenter.bell();
  } else {
    std::fputc(7, stdout);
    // Without the flush the bell character could wait in the stdout buffer and sound late.
    std::fflush(stdout);
  }
}
