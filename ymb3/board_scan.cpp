// Scanning the boards of a Hudson or Yelvbase base: one board from the
// in-memory index, or every board in one pass during a wide open, with the
// personal mail of all boards from one pass over the to-index file.

#include <strings.h>

#include <algorithm>

#include "yall/fatal.h"
#include "yall/tracked_alloc.h"
#include "yall/ytag.h"
#include "ymb3/board_base.h"
#include "ymb3/msgrecord.h"

namespace {

// The last-read rule of a scan, fed the board's numbers in file order.
struct LastReadFinder {
  // This has to stay the first member: the scans of one board start a finder with a braced
  // last-read number alone.
  uint32_t lastread;
  uint32_t count = 0, first = 0, highest = 0;
  // The index is a position counted from 1, with 0 for nothing read. The msgno is the first number
  // at or above lastread, so it may be an unread message.
  uint32_t index = 0, msgno = 0;
  bool found = false;

  void add(uint32_t number) {
    ++count;
    highest = number;
    if (first == 0) first = number;
    // Only the first such number decides. For 3, 5, 8 and lastread 5, the index is 2 and msgno 5.
    // For lastread 6, the 8 stops the search, and the index is 2 again, the position before it.
    if (!found && number >= lastread) {
      found = true;
      msgno = number;
      index = number == lastread ? count : count - 1;
    }
  }
  // The last-read number itself is absent: all numbers below it are read,
  // or none is.
  void finish() {
    // For 3, 5, 8 and lastread 9, add() found nothing, so the index becomes 3 and msgno stays 0.
    // For lastread 2 the index is 0. A lastread between two numbers keeps what add() set.
    if (count == 0 || msgno == lastread) return;
    if (highest < lastread)
      index = count;
    else if (lastread < first)
      index = 0;
  }
};

}  // namespace

void BoardBaseState::report_invalid_boards(uint32_t invalid) const {
  if (!invalid) return;
  msgbase_log("! Found %u msgs with an invalid board number (0 or >%u).", invalid, layout.boards);
  msgbase_log("! In the %s msgbase at %s.", layout.word, path.c_str());
  msgbase_log(": Info: Your msgbase may be partially corrupted.");
  msgbase_log("+ Advice: Run a msgbase index rebuild/recover utility.");
}

// A null echoid leaves out the area name, as in the wide scan, which knows boards by number only.
// The mismatch is reported and not repaired.
void BoardBaseState::report_count(uint32_t count, uint32_t board, uint32_t active_count, const char* echoid) const {
  if (echoid)
    msgbase_log("! Counted %u active msgs in %s board %u (%s).", count, layout.word, board, echoid);
  else
    msgbase_log("! Counted %u active msgs in %s board %u.", count, layout.word, board);
  const std::string info_name = layout.file("msginfo");
  msgbase_log("! According to %s there should be %u active msgs.", info_name.c_str(), active_count);
  msgbase_log(": Info: A program did not update %s correctly.", info_name.c_str());
  msgbase_log("+ Advice: Run a msgbase index rebuild utility.");
}

// Feeds one finder per board from a single walk over the index, so that opening many boards does
// not cost a walk for each. Boards count from 1 and the tables from 0, hence the b - 1 throughout.
void BoardBaseState::wide_scan() {
  YTRACK("HudsWideScan");
  boards_done = true;
  boards_table.assign(layout.boards, BoardTableEntry{});
  std::vector<LastReadFinder> finders(layout.boards);
  for (uint32_t b = 1; b <= layout.boards; ++b) {
    boards_table[b - 1].active = active(b);
    // The last-read number must be in place before the walk, because add() compares every number
    // with it.
    finders[b - 1].lastread = boards_table[b - 1].lastread = board_lastread(b);
  }
  uint32_t invalid = 0;
  const uint32_t n = index_records();
  for (uint32_t i = 0; i < n; ++i) {
    const BoardIndexEntry e = index_at(i);
    // Deleted records are dropped before the board check, so they are never counted as invalid.
    if (e.msgno == layout.deleted()) continue;
    if (!valid_board(e.board)) {
      ++invalid;
      continue;
    }
    finders[e.board - 1].add(e.msgno);
  }
  report_invalid_boards(invalid);
  for (uint32_t b = 1; b <= layout.boards; ++b) {
    LastReadFinder& f = finders[b - 1];
    // finish() may still change the index, so it runs before the results are copied.
    f.finish();
    BoardTableEntry& t = boards_table[b - 1];
    t.count = f.count;
    t.first = f.first;
    t.highest = f.highest;
    t.lastread_index = f.index;
    t.lastread_msgno = f.msgno;
    if (msgbase_settings.verbose)
      msgbase_log("- b:%u: t:%u, l:%u, fm:%lu, hm:%lu, lr:%lu, u:%u", b - 1, t.count, t.lastread_index,
                  static_cast<unsigned long>(t.first), static_cast<unsigned long>(t.highest),
                  static_cast<unsigned long>(t.lastread), static_cast<unsigned>(userno));
    if (t.count != t.active) report_count(t.count, b, t.active, nullptr);
  }
}

void BoardBaseState::wide_scan_pm() {
  YTRACK("HudsWideScanPM");
  // The last-read numbers used below come from the board table, which the first pass also resets,
  // pm_count included.
  if (!boards_done) wide_scan();
  pm_done = true;
  pm.clear();
  const int names = msgbase_pm_name_count();
  const uint32_t records = index_records();
  constexpr uint32_t kChunk = 100;
  std::vector<uint8_t> chunk(kChunk * kBoardToIdxSize);
  uint32_t invalid = 0;
  // Reads 100 records, or 3600 bytes, at a time. Without an open to-index file the loop does not
  // run and the list stays empty.
  for (uint32_t at = 0; at < records && toidx.isopen(); at += kChunk) {
    const uint32_t want = std::min(kChunk, records - at);
    long got = toidx.read_at(static_cast<int64_t>(at) * kBoardToIdxSize, chunk.data(), want * kBoardToIdxSize);
    // A record cut off at the end of the file is not counted.
    const uint32_t whole = got > 0 ? static_cast<uint32_t>(got) / kBoardToIdxSize : 0;
    for (uint32_t k = 0; k < whole; ++k) {
      // Record at + k of the to-index belongs to the same message as record at + k of the index,
      // which supplies the number and the board.
      const BoardIndexEntry e = index_at(at + k);
      if (e.msgno == layout.deleted()) continue;
      if (!valid_board(e.board)) {
        ++invalid;
        continue;
      }
      // Mail up to the last-read number is not new and is left out.
      if (e.msgno <= boards_table[e.board - 1].lastread) continue;
      char to[kBoardNameChars + 1];
      board_decode_toidx(chunk.data() + k * kBoardToIdxSize, to);
      bool mine = false;
      // The search stops at the first match, so a name configured twice lists a message once. A
      // record marked received or deleted holds the mark in place of a name and so matches no
      // ordinary user name.
      for (int i = 0; i < names && !mine; ++i)
        mine = msgbase_settings.usernames[i] && strcasecmp(to, msgbase_settings.usernames[i]) == 0;
      if (!mine) continue;
      if (pm.size() == pm.capacity()) pm.reserve(pm.size() + 50);
      pm.push_back({e.msgno, e.board});
      ++boards_table[e.board - 1].pm_count;
    }
    // The file ended before the index did, so the remaining messages have no receiver name to
    // compare.
    if (whole < want) break;
  }
  // scan_area_pm depends on this order: the entries of a board must lie together, with ascending
  // numbers.
  std::sort(pm.begin(), pm.end(), [](const BoardPersonal& a, const BoardPersonal& b) {
    return a.board != b.board ? a.board < b.board : a.msgno < b.msgno;
  });
  report_invalid_boards(invalid);
}

// ---- one board ---------------------------------------------------------------------

namespace {

// Both count fields hold the count, and no number is kept.
void counts_only(YTag* msgnos, uint32_t count) {
  if (!msgnos) return;
  msgnos->Clear();
  msgnos->count_mirror = static_cast<int32_t>(count);
}

}  // namespace

void BoardArea::scan() {
  YTRACK("HudsScan");
  raw_scan(true);
}

void BoardArea::scan_area() {
  YTRACK("HudsScanArea");
  raw_scan(false);
}

// A refused base gives an empty result, a count-only scan in a wide open is answered from the
// board table, and every other scan walks the index.
void BoardArea::raw_scan(bool store_numbers) {
  YTRACK("HudsRawScan");
  // An open board's reader keeps its numbers whatever scan runs.
  if (open_count > 0) store_numbers = true;
  // Reset first, so that an early return leaves no position from an earlier scan.
  lastread_index = 0;
  lastread_msgno = 0;
  if (!attach()) return;
  BoardBaseState& s = *state_;
  if (s.refused) {
    if (msgnos) msgnos->SetCount(0);
    return;
  }
  if (s.wide && !s.boards_done) s.wide_scan();
  // The table holds counts and positions but no message numbers, so a scan that stores numbers has
  // to walk the index even in a wide open.
  if (s.wide && !s.boards_table.empty() && !store_numbers) {
    const BoardTableEntry* t = s.valid_board(board) ? &s.boards_table[board - 1] : nullptr;
    counts_only(msgnos, t ? t->count : 0);
    lastread_index = t ? t->lastread_index : 0;
    lastread_msgno = t ? t->lastread_msgno : 0;
    return;
  }
  // Remembers whether this scan opened the base, since only then may it close it at the end.
  const bool self_open = s.use_count == 0;
  if (self_open) s.wide_open();

  LastReadFinder f{s.board_lastread(board)};
  const uint32_t active = s.active(board);
  std::vector<uint32_t> numbers;
  // The info file's count is just a size hint here; the vector grows if the index holds more.
  if (store_numbers) numbers.reserve(active);
  bool ascending = true;
  const uint32_t n = s.index_records();
  // The whole index is walked, not only up to the info file's count: a
  // count that fell behind must not hide the board's later messages.
  for (uint32_t i = 0; i < n; ++i) {
    const BoardIndexEntry e = s.index_at(i);
    if (e.board != board || e.msgno == layout_.deleted()) continue;
    // f.highest is the number added last, so this must come before add() replaces it. An equal
    // number also counts as out of order, which brings duplicates to the clean-up below.
    if (f.count && e.msgno <= f.highest) ascending = false;
    f.add(e.msgno);
    if (store_numbers) numbers.push_back(e.msgno);
  }
  f.finish();
  if (f.count != active) s.report_count(f.count, board, active, echoid());
  if (msgnos) {
    if (store_numbers) {
      if (!ascending) {
        // A damaged index: the reader wants each number once, in order.
        std::sort(numbers.begin(), numbers.end());
        // unique() removes only neighbours, so the sort has to come first: 5, 3, 5 becomes 3, 5.
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
      }
      uint32_t* out = msgnos->SetCount(static_cast<int32_t>(numbers.size()));
      if (out) std::copy(numbers.begin(), numbers.end(), out);
    } else {
      counts_only(msgnos, f.count);
    }
  }
  lastread_index = f.index;
  lastread_msgno = f.msgno;
  if (!ascending && msgnos && store_numbers) {
    // The positions follow the sorted list.
    LastReadFinder g{f.lastread};
    // With 7, 5, 5, 9 in the file and lastread 7, the first walk gave position 1, but in the
    // sorted list 5, 7, 9 the 7 is at position 2.
    for (int32_t i = 1; i <= msgnos->count; ++i) g.add(msgnos->NumberAt(i));
    g.finish();
    lastread_index = g.index;
    lastread_msgno = g.msgno;
  }
  if (msgbase_settings.verbose)
    msgbase_log("- b:%u: t:%u, l:%u, fm:%lu, hm:%lu, lr:%lu, u:%u", board, f.count, lastread_index,
                static_cast<unsigned long>(f.first), static_cast<unsigned long>(f.highest),
                static_cast<unsigned long>(f.lastread), static_cast<unsigned>(s.userno));
  if (self_open) s.wide_close();
}

void BoardArea::scan_area_pm() {
  YTRACK("HudsScanAreaPM");
  // Emptied before attach(), so a scan that fails leaves no old mail in the list.
  if (pmlist) {
    pmlist->Clear();
    pmlist->count_mirror = 0;
  }
  lastread_index = 0;
  lastread_msgno = 0;
  if (!attach()) return;
  BoardBaseState& s = *state_;
  if (s.refused) return;
  // Outside a wide open the passes run for this scan alone (opening the
  // base for it when no board is open), so that a personal-mail scan of
  // one board finds its mail too.
  const bool alone = !s.wide;
  const bool self_open = alone && s.use_count == 0;
  if (self_open) s.wide_open();
  // Both flags fall together: the mail pass only adds to pm_count, and it is the board pass that
  // sets it back to 0.
  if (alone) s.boards_done = s.pm_done = false;
  // In a wide open the first board scanned runs the pass, and the later ones take their share of
  // its result.
  if (!s.pm_done) s.wide_scan_pm();
  if (s.valid_board(board)) {
    const BoardTableEntry& t = s.boards_table[board - 1];
    if (pmlist && t.pm_count) {
      // The list is sorted by board, so the pm_count entries from the first match on are this
      // board's mail.
      auto it = std::find_if(s.pm.begin(), s.pm.end(), [this](const BoardPersonal& p) { return p.board == board; });
      for (uint32_t k = 0; k < t.pm_count && it != s.pm.end(); ++k, ++it) pmlist->AppendNumber(it->msgno);
    }
    // The number list gets the count of all the board's messages, not only of the personal ones.
    counts_only(msgnos, t.count);
    lastread_index = t.lastread_index;
    lastread_msgno = t.lastread_msgno;
    if (msgbase_settings.verbose)
      msgbase_log("- b:%u: t:%u, l:%u, fm:%lu, hm:%lu, lr:%lu, u:%u, pm:%i", board, t.count, t.lastread_index,
                  static_cast<unsigned long>(t.first), static_cast<unsigned long>(t.highest),
                  static_cast<unsigned long>(t.lastread), static_cast<unsigned>(s.userno),
                  pmlist ? pmlist->count : 0);
  } else {
    counts_only(msgnos, 0);
  }
  if (self_open) {
    s.wide_close();
  } else if (alone) {
    // Another board keeps the base open, so the tables built for this scan are dropped and a later
    // scan builds them anew. In a wide open neither branch applies, and the tables stay for the
    // next board.
    s.drop_tables();
    s.boards_done = s.pm_done = false;
  }
}
