#pragma once
// The thread list (reader command 0xFF7F): the reply thread of the message
// being read as a tree (app/reader/thread_tree.h), one row per message with
// its number, bookmark and mark markers, tree lines and sender, and
// optionally a date. The user moves through it, marks messages, changes
// the date column, jumps to the next or previous thread of the area, and
// leaves it by choosing a message (the reader then shows it) or by a
// reader key, which is handed back to the reader for the message under the
// bar.

#include <cstdint>

#include "app/reader/thread_tree.h"
#include "yall/winpick.h"
#include "yall/ywindow.h"

class Area;
struct MsgRecord;

class YThreadlist : public ywinpick {
 public:
  YThreadlist(Area& area, MsgRecord& current);
  ~YThreadlist() override;

  ywindow window;
  MsgRecord* record = nullptr;  // the list's own, for each row's header
  ThreadTree tree;

  // Builds the thread of the message and puts the bar on it (on the root
  // when it is not in the thread); the " Wait " window shows meanwhile.
  void build(uint32_t number);
  // To the next (forward) or previous thread of the area; false when there
  // is none (nothing changes).
  bool next_thread(bool forward);
  // The row text at index i (without colours), for tests and draw_row.
  void row_text(uint32_t i, char* out, size_t size);
  // The date column shown: 0 none, 1 written, 2 arrived, 3 received.
  int date_column() const;
  Area& area() { return area_; }
  MsgRecord& current() { return current_; }

 protected:
  void open_view() override;
  void close_view() override;
  void update_status() override;
  void draw_row(uint32_t index, uint32_t row, int selected) override;
  int on_key() override;

 private:
  void draw_headings();
  void after_next_thread(bool moved);
  int name_width() const;

  Area& area_;
  MsgRecord& current_;
};

// Sets the geometry, builds the thread of the list's current message
// and runs the list when it has at least two messages; otherwise " Sorry,
// no thread available. Press key " for up to 5 seconds, counted as
// aborted. Not aborted: the message under the bar becomes the reading
// position.
void RunThreadList(YThreadlist& list);
// The reader command on the current area and message.
void ShowThreadList();
