// The write command; see write_msgs.h.

#include "app/reader/write_msgs.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/lang/language_strings.h"
#include "app/output/write_lines.h"
#include "app/reader/batch.h"
#include "app/reader/reader_loop.h"
#include "app/scan/current_area.h"
#include "app/text/message_io.h"
#include "app/ui/menus.h"
#include "app/ui/prompts.h"
#include "app/ui/questions.h"
#include "app/ui/sounds.h"
#include "app/ui/wait_window.h"
#include "yall/fatal.h"
#include "yall/keyboard.h"
#include "yall/logfile.h"
#include "yall/menubuild.h"
#include "yall/ossvc.h"
#include "yall/paths.h"
#include "yall/platform/files.h"
#include "yall/platform/printer.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr int kHelpWriteFile = 3011;
constexpr int kFileHeaderWidth = 79;
constexpr int kNoPrinterShownMs = 10000;
constexpr const char* kClipboardFile = "yelvclip.tmp";
constexpr const char* kDirectoryFile = "yelvar.txt";
// The printer names map to a device only where one is set (YLVPRINTER):
// without it the user is told, rather than left to wonder where the
// printout went.
constexpr const char* kNoPrinterText = " No printer device set (YLVPRINTER) ";

// The two ways an output file is opened: both create it when missing, this one empties it and
// kAppend writes after what is there.
constexpr int kTruncate = platform::kOpenWrite | platform::kOpenCreate | platform::kOpenTruncate | platform::kOpenText;
constexpr int kAppend = platform::kOpenWrite | platform::kOpenCreate | platform::kOpenAppend | platform::kOpenText;

int share_mode() { return g_config ? g_config->file_share_mode : platform::kShareDenyNone; }

// Does nothing for a handle that is not open or an empty code string, so callers need not test;
// the length is held to the size of the byte array.
void write_codes(int fd, const PrinterCodes& codes) {
  if (fd >= 0 && codes.length) platform::write_file(fd, codes.bytes, codes.length > sizeof codes.bytes ? sizeof codes.bytes : codes.length);
}

// Opens the configured printer device into the writer state; a printer
// name with no device set is reported.
void open_printer() {
  // The device handle goes into the shared writer state, where WriteMsgLines is directed by
  // kPrinterMarker instead of a file name. On failure the handle is negative or unchanged, so
  // callers test it before they print.
  WriterState& state = writer_state();
  const char* device = g_config && g_config->printer_device[0] ? g_config->printer_device : "PRN";
  const std::string path = platform::printer_path(device);
  if (path.empty()) {
    ShowWaitWindow(kNoPrinterText);
    ReadKeyTimeout(kNoPrinterShownMs);
    ShowWaitWindow(nullptr);
    return;
  }
  state.handle = platform::open_file(path, kAppend, share_mode());
  if (state.handle >= 0) write_codes(state.handle, g_config->printer_init);
}

void close_printer() {
  WriterState& state = writer_state();
  if (state.handle < 0) return;
  platform::close_file(state.handle);
  // Marks the device as closed, so that a second call returns at the test above.
  state.handle = -1;
}

// An area with a context remembers its own output file; otherwise the global name is used.
char* write_to_name(Area& area) { return area.context ? area.context->output_file : g_config->output_file; }

// Asks for the file until one is accepted: false when none is. Sets
// overwrite from the question on an existing file.
bool ask_file_name(Area& area, char* name, size_t size, bool& overwrite) {
  // The last name used is offered as the default. name is edited in place and holds the accepted
  // file when the result is true.
  copy_bounded(name, write_to_name(area), size);
  for (;;) {
    if (!InputFileName(name, size, LangText(LangId::WRITEMSGSTOFILE), kHelpWriteFile)) return false;
    // A directory is accepted as an answer and gets the default file name added; a path that does
    // not fit ends the command.
    if (is_dir(name) && !join_path(name, name, kDirectoryFile, size)) return false;
    // The name is remembered before the question about an existing file, so it stays the default
    // even when the user then backs out of that question.
    copy_bounded(write_to_name(area), name, sizeof area.context->output_file);
    copy_bounded(g_config->output_file, name, sizeof g_config->output_file);
    WaitWindowPrintf(" %s ", name);
    overwrite = false;
    // Printer names and new files need no question. The comparison ignores case, and for LPT just
    // the first three characters count, so LPT1 and lpt2 both pass.
    if (strcasecmp(name, "PRN") == 0 || strncasecmp(name, "LPT", 3) == 0 || !file_exists(name)) return true;
    MenuBuilder menu;
    const int answer = AskFileExists(menu);
    // A negative answer goes round the loop and asks for the name again; 1 overwrites, and other
    // answers append.
    if (answer >= 0) {
      overwrite = answer == 1;
      return true;
    }
  }
}

void write_marked(Area& area, MsgRecord& message, int target, const char* name, bool overwrite) {
  WriterState& state = writer_state();
  // Takes down the window that ask_file_name left showing the file name, before the progress meter
  // opens.
  if (target == kWriteToFile) ShowWaitWindow(nullptr);
  if (target == kWriteToPrinter) open_printer();
  const uint32_t count = static_cast<uint32_t>(area.marked.count);
  const char* title = LangText(LangId::WRITING);
  ProgressMeter(kProgressOpen, BatchMeterColour(), 0, count, title);
  bool truncate = overwrite;
  for (uint32_t i = 0; i < count; ++i) {
    // Esc is looked at between messages, so a message is written whole or not at all; those
    // already written stay in the output.
    if (EscWaiting()) {
      PlayEventSound(kEventJobFailed);
      break;
    }
    StatusPrintf(LangText(LangId::WRITINGMSGOF), i + 1, count);
    ProgressMeter(kProgressUpdate, BatchMeterColour(), i + 1, count, title);
    // Positions in the marked list count from 1, the loop from 0.
    const uint32_t number = area.marked.NumberAt(static_cast<int32_t>(i + 1));
    // A marked number that is no longer in the area, or whose message cannot be read, is skipped
    // and the batch goes on.
    if (!area.msgnos.PositionOf(number) || !ReadMessage(area, message, number, state.header_width, 0)) continue;
    if (target == kWriteToPrinter) {
      if (state.handle >= 0) WriteMsgLines(kWriteFile, kPrinterMarker, message);
      continue;
    }
    // The overwrite answer empties the file once, for the first message
    // written; the rest of the batch goes after it.
    state.open_flags = truncate ? kTruncate : kAppend;
    // Cleared by a successful write alone: if the first of three messages cannot be read, the
    // second empties the file and the third is appended.
    if (WriteMsgLines(kWriteFile, name, message)) truncate = false;
  }
  // Sent once after the whole batch, also when Esc ended it, to match the init codes sent on
  // opening.
  write_codes(state.handle, g_config->printer_reset);
  ProgressMeter(kProgressClose, BatchMeterColour(), 0, 0, nullptr);
}

// The clipboard takes the file-or-printer text through a file in the home
// directory, so that it gets the header block and the masking alike.
void write_clipboard(Area& area, MsgRecord& message) {
  WriterState& state = writer_state();
  ShowWaitWindow(LangText(LangId::WAIT));
  char path[kPathBufSize];
  // The message is read again at the header width set by WriteMsgs; when that fails, no temporary
  // file has been made yet.
  if (!ReadMessage(area, message, message.msgno, state.header_width, 0) ||
      !join_path(path, g_config->home_dir, kClipboardFile, sizeof path))
    return;
  state.open_flags = kTruncate;
  if (WriteMsgLines(kWriteFile, path, message)) {
    std::string text;
    const int fd = platform::open_file(path, platform::kOpenRead, share_mode());
    char buffer[4096];
    // The handle is tested inside the condition, so a file that did not open gives an empty text;
    // reading ends at 0 (end of file) or a negative result.
    for (long n; fd >= 0 && (n = platform::read_file(fd, buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<size_t>(n));
    if (fd >= 0) platform::close_file(fd);
    clipboard_text clip;
    if (!clip.put(text.c_str())) YLOG("! The clipboard did not take the message");
  }
  // Reached after a failed write too, so that no copy of the message is left in the home
  // directory.
  platform::remove_path(path);
}

void write_current(Area& area, MsgRecord& message, int target, const char* name, bool overwrite) {
  WriterState& state = writer_state();
  if (target == kWriteToClipboard) return write_clipboard(area, message);
  if (target == kWriteToFile) {
    WaitWindowPrintf(LangText(LangId::WRITINGMSGSTOFILE), name);
    if (!ReadMessage(area, message, message.msgno, state.header_width, 0)) return;
    state.open_flags = overwrite ? kTruncate : kAppend;
    WriteMsgLines(kWriteFile, name, message);
    return;
  }
  ShowWaitWindow(LangText(LangId::WRITINGMSGSTOPRINTDEVI));
  // Read before the printer is opened, so a message that cannot be read sends no init codes to the
  // device.
  if (!ReadMessage(area, message, message.msgno, state.header_width, 0)) return;
  open_printer();
  if (state.handle < 0) return;
  WriteMsgLines(kWriteFile, kPrinterMarker, message);
  write_codes(state.handle, g_config->printer_reset);
}

}  // namespace

void WriteMsgs(Area& area, MsgRecord& message) {
  YTRACK("WriteMsgs");
  if (area.msgnos.count <= 0) return;
  WriterState& state = writer_state();
  // The writer state is shared and outlives the command; resetting it keeps the handle, flags and
  // header choice of an earlier write out of this one.
  state = WriterState{};
  state.area = &area;

  MenuBuilder menu;
  // 0 is the current message, 1 the marked ones; the question is asked just when something is
  // marked.
  int scope = 0;
  if (area.marked.count > 0) {
    scope = AskMarkedOrCurrent(menu, LangText(LangId::WRITE));
    if (scope < 0) return;
  }
  int target = WriteToMenu(menu);
  if (target < 0) return;
  // The menu result carries the no-header choice as a flag on top of the target. It must be taken
  // off before target is compared with the kWriteTo values.
  state.header = !(target & kWriteNoHeader);
  target &= ~kWriteNoHeader;
  // The clipboard takes one message, so the current one is written even if the marked ones were
  // chosen.
  if (target == kWriteToClipboard) scope = 0;
  state.header_width = target == kWriteToPrinter && g_config->print_margin > 0 ? g_config->print_margin : kFileHeaderWidth;

  char name[kPathBufSize] = "";
  bool overwrite = false;
  if (target == kWriteToFile && !ask_file_name(area, name, sizeof name, overwrite)) {
    ShowWaitWindow(nullptr);
    return;
  }
  if (scope == 1)
    write_marked(area, message, target, name, overwrite);
  else
    write_current(area, message, target, name, overwrite);
  ShowWaitWindow(nullptr);
  // Neither write path closes the printer, so this does it for both; it has no effect when none
  // was opened.
  close_printer();
  state.area = nullptr;
}

// The command entry: takes the area and message from the reader and does nothing when either is
// missing or the area is empty.
void WriteMsgsCmd() {
  Area* area = CurrentArea();
  MsgRecord* msg = reader_state().msg;
  if (area && msg && area->msgnos.count > 0) WriteMsgs(*area, *msg);
}
