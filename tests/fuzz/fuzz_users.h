#pragma once
// The message-base settings of the drivers' fuzz targets: two user names
// (so that last-read records and personal mail are looked at), the text
// limit, no locking.

#include "ymb3/msgbase.h"

class FuzzUsers {
 public:
  FuzzUsers() {
    msgbase_settings.usernames = names_;
    msgbase_settings.usercount = 2;
    msgbase_settings.maxtext = 16384;
    msgbase_settings.locking = 0;
  }

 private:
  char user1_[16] = "Fuzz User";
  char user2_[16] = "Second Name";
  char* names_[2] = {user1_, user2_};
};
