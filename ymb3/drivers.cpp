// The rows of the message-base drivers and the walks over them (start-up,
// shut-down, the wide states). The contract every driver keeps is in
// ymb3/msgbase.h, what a row says in ymb3/drivers.h.

#include "ymb3/drivers.h"

#include <iterator>

#include "yall/services.h"
#include "ymb3/board_base.h"
#include "ymb3/ezycom.h"
#include "ymb3/fido.h"
#include "ymb3/pcb.h"
#include "ymb3/jam.h"
#include "ymb3/squish.h"
#include "ymb3/wcat.h"

namespace {

// Ties each message-base format to one table row with its factory, its start and shutdown
// functions and its traits, so that callers choose a driver by format bit. MsgBaseDriverOf() is
// the lookup behind the export words, the comparison, the factory and the wide states. Start-up
// walks the table for the formats in use and hands every starter the same value set, from which it
// takes its own fields; shutdown walks all rows. Wide states follow a separate order, and opening
// and closing them should get the same format mask.
void start_jam(const MsgBaseStartValues& v) { JamInit(v.jam_harddelete); }

void start_fido(const MsgBaseStartValues& v) {
  FidoInit(v.msg_lastread_name, v.msg_highwater, v.msg_nul_to_lf, v.msg_user_number, v.user_file_dir);
}

// The read-only setting is not passed on here, nor by the JAM, Fido and WildCat starters; Hudson,
// Yelvbase, Ezycom and PCBoard receive it.
void start_squish(const MsgBaseStartValues& v) {
  SquishInit(v.user_file_dir, v.squish_user_number, v.squish_direct, v.squish_free_mode, v.squish_scan);
}

// Unlike Yelvbase below, Hudson also takes a size limit and a user form.
void start_hudson(const MsgBaseStartValues& v) {
  HudsonInit(v.hudson_dir, v.hudson_sys_dir, v.hudson_user_number, v.hudson_size_limit, v.hudson_user_form,
             v.read_only);
}

void start_yelvbase(const MsgBaseStartValues& v) {
  YelvbaseInit(v.yelvbase_dir, v.yelvbase_sys_dir, v.yelvbase_user_number, v.read_only);
}

void start_ezycom(const MsgBaseStartValues& v) {
  EzycomInit(v.ezycom_msgbase_dir, v.ezycom_userbase_dir, v.ezycom_user_number, v.read_only);
}

void start_pcb(const MsgBaseStartValues& v) {
  PcbInit(v.pcboard_dir, v.pcboard_user_number, v.pcb_conference, v.read_only);
}

void start_wcat(const MsgBaseStartValues& v) { WCatInit(v.wcat_user_number); }

// Nothing to prepare, yet the format still gets its status line, because VisitMsgBaseFormats()
// prints that before calling the starter.
void start_xbbs(const MsgBaseStartValues&) {}

// A constructor has no address to put in the table, hence these plain functions. The object
// belongs to whoever asked for it; nothing here deletes it.
ymo_area* make_jam() { return new JamArea; }
ymo_area* make_fido() { return new FidoArea; }
ymo_area* make_squish() { return new SquishArea; }
ymo_area* make_hudson() { return new HudsArea; }
ymo_area* make_yelvbase() { return new YelvArea; }
ymo_area* make_ezycom() { return new EzycomArea; }
ymo_area* make_pcb() { return new PcbArea; }
ymo_area* make_wcat() { return new WCatArea; }
ymo_area* make_xbbs() { return new XbbsArea; }

}  // namespace

// The order is the one start-up reports the formats in; the exit handler
// keeps it.
const MsgBaseDriverRow kMsgBaseDrivers[9] = {
    {.bits = kFormatEzycom,
     .name = "Ezycom",
     .driver = "EzycomArea",
     .variants = {{kFormatEzycom, "Ezycom"}, {0, ""}},
     .make = make_ezycom,
     .start = start_ezycom,
     .shutdown = EzycomExit,
     .location = AreaLocation::kBoard,
     .max_board = 1536,
     .reply_links = ReplyLinks::kFirstOnly,
     .change_stamp = ChangeStamp::kArrived,
     .soft_cr_joins = true},
    {.bits = kFormatOpus | kFormatFts,
     .name = "Fido",
     .driver = "FidoArea",
     .variants = {{kFormatOpus, "Opus  "}, {kFormatFts, "Fts1  "}},
     .make = make_fido,
     .start = start_fido,
     .shutdown = FidoExit,
     .location = AreaLocation::kDirectory,
     .reply_links = ReplyLinks::kFirstOnly,
     .change_stamp = ChangeStamp::kArrived,
     .header_size = kFidoHeaderSize,
     .netmail_semaphore = true},
    {.bits = kFormatYelvbase,
     .name = "Yelvbase",
     .driver = "YelvArea",
     .variants = {{kFormatYelvbase, "Yelv  "}, {0, ""}},
     .make = make_yelvbase,
     .start = start_yelvbase,
     .shutdown = YelvExit,
     .wide_open = YelvbaseWideOpen,
     .wide_close = YelvbaseWideClose,
     .location = AreaLocation::kBoard,
     .max_board = 500,
     .reply_links = ReplyLinks::kFirstOnly,
     .change_stamp = ChangeStamp::kArrived},
    {.bits = kFormatHudson,
     .name = "Hudson",
     .driver = "HudsArea",
     .variants = {{kFormatHudson, "Hudson"}, {0, ""}},
     .make = make_hudson,
     .start = start_hudson,
     .shutdown = HudsExit,
     .wide_open = HudsonWideOpen,
     .wide_close = HudsonWideClose,
     .location = AreaLocation::kBoard,
     .max_board = 200,
     .reply_links = ReplyLinks::kFirstOnly,
     .change_stamp = ChangeStamp::kArrived,
     .flags_hold_frq = true},
    {.bits = kFormatJam,
     .name = "JAM",
     .driver = "JamArea",
     .variants = {{kFormatJam, "Jam   "}, {0, ""}},
     .make = make_jam,
     .start = start_jam,
     .shutdown = JamExit,
     .location = AreaLocation::kPath,
     .reply_links = ReplyLinks::kChain,
     .change_stamp = ChangeStamp::kReceived,
     .tosser_jam_list = true},
    {.bits = kFormatPcb,
     .name = "PCBoard",
     .driver = "PcbArea",
     .variants = {{kFormatPcb, "Pcb   "}, {0, ""}},
     .make = make_pcb,
     .start = start_pcb,
     .shutdown = PcbExit,
     .wide_open = PcbWideOpen,
     .wide_close = PcbWideClose,
     .location = AreaLocation::kConference,
     .reply_links = ReplyLinks::kFirstOnly,
     .change_stamp = ChangeStamp::kArrived,
     .msgid_line = false,
     .cr_only = true,
     .hard_line_ends = true,
     .changed_text_renumbers = true},
    {.bits = kFormatSquish,
     .name = "Squish",
     .driver = "SquishArea",
     .variants = {{kFormatSquish, "Squish"}, {0, ""}},
     .make = make_squish,
     .start = start_squish,
     .shutdown = SquishExit,
     .location = AreaLocation::kPath,
     .reply_links = ReplyLinks::kSlots,
     .change_stamp = ChangeStamp::kArrived},
    {.bits = kFormatWCat,
     .name = "WildCat!",
     .driver = "WCatArea",
     .variants = {{kFormatWCat, "WCat  "}, {0, ""}},
     .make = make_wcat,
     .start = start_wcat,
     .shutdown = WCatExit,
     .location = AreaLocation::kPath,
     .reply_links = ReplyLinks::kFirstOnly,
     .change_stamp = ChangeStamp::kReceived,
     .hard_line_ends = true},
    {.bits = kFormatXbbs,
     .name = "AdeptXBBS",
     .driver = "XbbsArea",
     .variants = {{kFormatXbbs, "XBBS  "}, {0, ""}},
     .make = make_xbbs,
     .start = start_xbbs,
     .shutdown = XbbsExit,
     .location = AreaLocation::kNone,
     .reply_links = ReplyLinks::kFirstOnly,
     .change_stamp = ChangeStamp::kArrived},
};

// Clearing the lowest set bit leaves 0 for a single bit: 4 & 3 is 0, but 6 & 5 is 4 and is
// refused. Zero needs its own test, because it would pass this one and then match the first row.
// The pointer returned leads into the constant table, so it stays valid and can be compared by
// address.
const MsgBaseDriverRow* MsgBaseDriverOf(uint32_t format) {
  // An area's format is one bit; anything else has no row.
  if (!format || (format & (format - 1))) return nullptr;
  // A row may cover several bits: Opus and Fts both end at the Fido row.
  for (const MsgBaseDriverRow& row : kMsgBaseDrivers)
    if ((row.bits & format) == format) return &row;
  return nullptr;
}

// Compares with the variant's bit and not the row's, since the Fido row has a different word for
// each of its two. The words are padded to six characters, and the blanks are part of the result.
// An unknown format gives an empty string, not null.
const char* MsgBaseExportWord(uint32_t format) {
  const MsgBaseDriverRow* row = MsgBaseDriverOf(format);
  if (row)
    for (const MsgBaseVariant& v : row->variants)
      if (v.bit == format) return v.export_word;
  return "";
}

bool SameMsgBaseDriver(uint32_t a, uint32_t b) {
  // Equal values match even without a row, so 0 and 0 give true.
  if (a == b) return true;
  const MsgBaseDriverRow* row = MsgBaseDriverOf(a);
  // The test of row matters: two different values without a row would both look up as null and
  // pass for the same driver. Opus and Fts share a row and give true.
  return row && row == MsgBaseDriverOf(b);
}

// Returns null for a format that is zero, unknown or made of several bits, so the caller has to
// check before use. The caller owns the new driver.
ymo_area* MakeMsgBaseDriver(uint32_t format) {
  const MsgBaseDriverRow* row = MsgBaseDriverOf(format);
  if (!row || !row->make) return nullptr;
  ymo_area* driver = row->make();
  // The *.MSG driver tells its two header variants by this field.
  if (driver) driver->format = format;
  return driver;
}

// The mask may hold many formats. Rows are visited in table order, and Fido just once even when
// both of its bits are set.
void VisitMsgBaseFormats(uint32_t formats_in_use, const char* checking,
                         const std::function<void(const MsgBaseDriverRow&)>& visit) {
  for (const MsgBaseDriverRow& row : kMsgBaseDrivers) {
    if (!(formats_in_use & row.bits)) continue;
    // Printed before the visit, so the format's name is already reported while its start-up runs.
    StatusPrintf("%s %s", checking ? checking : "", row.name);
    // Calling an empty std::function throws; the test lets a caller ask for the status lines
    // alone.
    if (visit) visit(row);
  }
}

// The lambda may hold values by reference because the walk ends before this function returns.
void StartMsgBaseFormats(uint32_t formats_in_use, const char* checking, const MsgBaseStartValues& values) {
  VisitMsgBaseFormats(formats_in_use, checking, [&](const MsgBaseDriverRow& row) {
    if (row.start) row.start(values);
  });
}

// Takes no mask: the shutdown function of every row runs, in table order, even for formats that
// were never started. A new driver's shutdown has to cope with that.
void ShutdownMsgBaseFormats() {
  for (const MsgBaseDriverRow& row : kMsgBaseDrivers)
    if (row.shutdown) row.shutdown();
}

namespace {

// The wide states are opened in this order and closed in the reverse one.
constexpr uint32_t kWideOrder[] = {kFormatPcb, kFormatYelvbase, kFormatHudson};

}  // namespace

// Only formats listed in kWideOrder are considered, so a new row with wide functions also needs an
// entry there.
void OpenWideMsgBaseStates(uint32_t formats_in_use) {
  for (uint32_t format : kWideOrder) {
    const MsgBaseDriverRow* row = MsgBaseDriverOf(format);
    // Both functions are required, so no state is opened that CloseWideMsgBaseStates() would then
    // skip.
    if ((formats_in_use & format) && row && row->wide_open && row->wide_close) row->wide_open();
  }
}

// Goes Hudson, Yelvbase, PCBoard. It keeps no record of what was opened, so the mask alone decides
// what is closed.
void CloseWideMsgBaseStates(uint32_t formats_in_use) {
  // The index is signed because the loop ends at -1; an unsigned one would never fall below 0.
  for (int i = static_cast<int>(std::size(kWideOrder)) - 1; i >= 0; --i) {
    const MsgBaseDriverRow* row = MsgBaseDriverOf(kWideOrder[i]);
    if ((formats_in_use & kWideOrder[i]) && row && row->wide_open && row->wide_close) row->wide_close();
  }
}
