// The header form, the attribute line and the internal editor joined to the
// reader's header view.

#include "app/reader/compose_wiring.h"

#include "app/compose/address_book.h"
#include "app/compose/attach_list.h"
#include "app/compose/attr_line.h"
#include "app/compose/edit_loop.h"
#include "app/compose/header_form.h"
#include "app/compose/maker.h"
#include "app/compose/trailer.h"
#include "app/reader/header_form_view.h"
#include "app/editor/editor_main.h"
#include "app/editor/model.h"
#include "app/reader/reader_loop.h"
#include "app/reader/viewer.h"
#include "app/scan/current_area.h"
#include "app/text/tokens_text.h"
#include "app/ui/menu_hooks.h"
#include "yall/strutil.h"
#include "ymb3/msgrecord.h"

namespace {

// The reader's header view showing msg, and the attribute line drawn in
// it. False while the view is closed (no reader runs).
bool header_shows(MsgRecord& msg) {
  YMsgHeaderView& view = ReaderHeaderView();
  view.attach(CurrentArea(), &msg);
  if (!view.window.is_open()) return false;
  SetAttributeLineView(AttributeLineView{view.window.handle(), view.window_attr});
  return true;
}

// 1 accepted, 0 left with Esc. Without the view there is no header to edit
// and the caller goes on as if it was accepted unchanged.
int edit_header(MsgRecord& msg, int32_t mode) {
  if (!header_shows(msg)) return 1;
  return HeaderEditForm(mode, ReaderHeaderView()) ? 0 : 1;
}

void edit_attributes(MsgRecord& msg) {
  if (header_shows(msg)) EditAttributesCommand(msg);
}

int header_window() { return ReaderHeaderView().window.handle(); }

// The editor covers the rows below the header and leaves the header rows
// alone: the message being written is painted there first, so that its
// header (and the insert indicator on the closing rule) are what the user
// sees above the text.
int32_t internal_editor(int32_t mode, int32_t& start_line, MsgRecord& msg) {
  if (header_shows(msg)) ReaderHeaderView().paint();
  return RunInternalEditor(mode, start_line, msg);
}

// The save menu's View: the message just shown in the body view scrolls
// with the reader's viewing keys until any other key, which only ends the
// view (the save menu comes back).
void view_in_reader(MsgRecord&) {
  int twit_level = 0;
  ReaderGetCommand(twit_level);
}

void make_origin_line(MsgRecord& msg, const char* text, const char* prefix) {
  if (Area* area = CurrentArea()) MakeOriginLine(*area, msg, text, prefix);
}

// The attach list from the message's own subject: the maker's unattended
// file request and the attribute menu's rebuild.
void attach_from_subject(MsgRecord& msg) {
  char subject[sizeof msg.subject];
  copy_bounded(subject, msg.subject, sizeof subject);
  BuildAttachList(msg, subject);
  copy_bounded(msg.subject, subject, sizeof msg.subject);
}

bool attach_list_has_entries() { return attach_list().total > 0; }

// The save path offers the recipient of every saved message.
void add_recipient(MsgRecord& msg) { AddToAddressBook(msg, 0, false); }

}  // namespace

void InstallComposeWiring() {
  header_form_hooks().find_in_address_book = FindInAddressBook;
  header_form_hooks().build_attach_list = BuildAttachList;
  header_form_hooks().empty_attach_list = EmptyAttachList;
  maker_hooks().reset_attach_list = EmptyAttachList;
  maker_hooks().free_attach_list = EmptyAttachList;
  maker_hooks().build_attach_list = attach_from_subject;
  maker_hooks().set_file_msg_body = SetFileMsgBody;
  menu_hooks.rebuild_attach_list = attach_from_subject;
  edit_loop_hooks().split_file_messages = SplitFileMessages;
  edit_loop_hooks().attach_list_has_entries = attach_list_has_entries;
  edit_loop_hooks().add_to_address_book = add_recipient;
  menu_hooks.edit_header = edit_header;
  menu_hooks.edit_attributes = edit_attributes;
  editor_hooks.header_window = header_window;
  edit_loop_hooks().internal_editor = internal_editor;
  edit_loop_hooks().reader_view_commands = view_in_reader;
  menu_hooks.rot13_lines = Rot13Lines;
  menu_hooks.make_origin_line = make_origin_line;
}
