#pragma once
// The header edit form: while a message is written, its sender's name and
// address, recipient's name and address and subject are edited in place in
// the header rows of the message view. HeaderEditForm fills five fields from
// the message, runs them as a form with the attribute toggles installed
// (app/compose/attr_line.h) and, when the form is accepted, writes them
// back: the names, the subject, and the addresses parsed relative to the
// area's own address ("1:10/20", "5020/1.3", "20" and ".3" alike), with
// internet recipients sent through the area's gateway.
//
// When Enter leaves the recipient's name, the name is checked: an address
// macro's name is replaced by its expansion (name, address, subject and
// attributes), the address book is asked, an internet address goes through
// the gateway, and where the nodelist is used the name is looked up there
// (robots and the user's own name excepted). A check that fills in the
// address moves on past the address field. Leaving the subject builds the
// file-attach list from it.
//
// The header view, the address book, the nodelist lookup and the attach
// list belong to other screens; the form reaches them through
// HeaderFormView and HeaderFormHooks. A hook left null behaves as "nothing
// found" (and the attach list is left alone).

#include <cstdint>

#include "yall/ftnaddr.h"
#include "yall/winput.h"

class Area;
class ywindow;
struct AreaContext;
struct MsgRecord;

// What the form needs of the header view it edits in: the view's window
// (six rows, open), the current area (open, its context loaded), the
// message, three of the view's colours, and its repaint.
struct HeaderFormView {
  ywindow* window = nullptr;
  Area* area = nullptr;
  MsgRecord* msg = nullptr;
  int32_t window_attr = 0x71;  // labels and fields
  int32_t title_attr = 0x74;   // the key hints on row 5
  int32_t to_attr = 0x71;      // the recipient's row
  // Draws all six rows again; null: nothing is repainted.
  void (*paint)(void* context) = nullptr;
  void* paint_context = nullptr;
};

struct HeaderFormHooks {
  // The address book: looks name (in and out, 128 bytes) up, or lets the
  // user pick an entry when browse is set, and fills address (out, 128
  // bytes; may be null when no address is wanted). True when no address
  // was wanted or the address is not blank.
  bool (*find_in_address_book)(MsgRecord& msg, char* name, char* address, bool browse) = nullptr;
  // The nodelist lookup: name (in and out, 128 bytes) to an address (net 0
  // when none was found); a negative top row always opens the browser.
  void (*lookup_nodelist)(MsgRecord& msg, ftn_node_address& address, char* name, int top_row,
                          const char* status_text) = nullptr;
  // Builds the attach list from the subject (in and out, 1301 bytes).
  void (*build_attach_list)(MsgRecord& msg, char* subject) = nullptr;
  // Frees the chosen files of the attach list and empties it.
  void (*empty_attach_list)() = nullptr;
};
HeaderFormHooks& header_form_hooks();

// Field ids of the form.
enum header_field : int {
  kFieldFromName = 0,
  kFieldFromAddress = 1,
  kFieldToName = 2,
  kFieldToAddress = 3,
  kFieldSubject = 4,
};
constexpr int kHeaderNameSize = 128;
constexpr int kHeaderSubjectSize = 1301;

// The form: the toolkit's field editing with the address-book key (F10),
// the nodelist key (Shift-F10) and the checks when the recipient's name and
// the subject are left.
class YMsgHeaderEdit : public ywinput2 {
 public:
  YMsgHeaderEdit(HeaderFormView& view, bool lookup);

  int on_key(KeyCode key) override;
  // Always true: the field is accepted (a check may move the form on).
  bool check_field() override;
  // The subject runs to the right edge at the new width; the header view,
  // which the reader opened again, gets the form's frame and the fields.
  void relayout() override;

  HeaderFormView& view;
  MsgRecord& msg;
  Area& area;
  // The nodelist-lookup switch of the area's kind.
  bool lookup;

 private:
  void check_recipient();
  bool apply_macro(const char* name);
  void browse_address_book();
  void lookup_destination();
  // The check filled in the address: on past the address field when it is
  // shown.
  void move_on();
};

// Runs the form for the message of the view in the current area (mode: the
// ComposeMode). True when the form was left with Esc (nothing is written
// back then), false when it was accepted. The program-wide quit flag also
// keeps the header from being written back; callers test it themselves.
bool HeaderEditForm(int32_t mode, HeaderFormView& view);

// The nodelist-lookup switch for an area type: net areas (e-mail included)
// the net-area switch, echo areas (news included) the echo-area switch, all
// others the local-area switch.
bool HeaderLookupSwitch(uint32_t type);
