#pragma once
// Questions: small vertical pop-up menus built with the toolkit's
// MenuBuilder in the first menu colour set (the list group's box type,
// frame, title, text, quick key, disabled item and selection bar), with a
// shadow when window shadows are on. An item's first character is its
// quick key; Esc answers no. Unless said otherwise a question stands at
// row 6, column 0, below the six-row message header. Every question takes
// the builder to use first; a notice shown with a question is in the wait
// window, closed again before the question returns.

#include "yall/menubuild.h"

struct MsgRecord;

constexpr int kQuestionRow = 6;
constexpr int kQuestionColumn = 0;
// AskQuit's answer when the user wants to leave.
constexpr int kQuitAnswer = 2048;

// The builder reset and set up for a vertical menu at row, column that
// grows to fit its items: colours, frame, the title centred, items that
// return their tag after their select function, the help category.
void PrepareMenu(MenuBuilder& menu, int row, int column, const char* title, int help_category);
// Plays the question event and asks: 1 for the yes item, 0 for the no item
// or Esc. The bar starts on yes when default_yes is set.
int AskYesNo(MenuBuilder& menu, int row, int column, const char* title, const char* yes, const char* no,
             int help_category, bool default_yes);

// The yes/no questions: 1 yes, 0 no or Esc. Each starts on yes except
// AskDropMsg, which starts on yes only with the drop-default switch on.
// Whether to leave the program (at row 1, column 2): kQuitAnswer or 0.
int AskQuit(MenuBuilder& menu);
// While waiting for a locked file: whether to give up and leave the
// program, with the notice that there is no other way.
int AskReallyExit(MenuBuilder& menu);
int AskDropMsg(MenuBuilder& menu);
// Whether to change a message; notice is shown with the question (null for
// the notice that the message is not from the user).
int AskChangeMsg(MenuBuilder& menu, const char* notice);
// Whether to answer the sender's request for a confirmation of receipt.
int AskHonorReceipt(MenuBuilder& menu);
int AskDeleteOriginal(MenuBuilder& menu);
// Before writing into a read-only area, with its notice. With the
// read-only setting at anything but 1 nothing is asked: the notice stays
// up to 10 seconds or until a key, and the answer is 0.
int AskWriteReadOnly(MenuBuilder& menu);
int AskZoneGate(MenuBuilder& menu);
int AskUseFwdKludges(MenuBuilder& menu);

// A file to write to exists: 0 append, 1 overwrite, -1 enter another name
// (also Esc).
int AskFileExists(MenuBuilder& menu);
// Whether to delete msg, with a warning when it is locked or not sent yet:
// 1 yes, 2 yes and stop asking (offered only with offer_dont_ask), 0 no or
// Esc.
int AskDeleteMsg(MenuBuilder& menu, bool offer_dont_ask, const MsgRecord& msg);
// At the end of an area: 0 no (also Esc), 1 yes, 2 the next area with
// unread mail. Right answers yes and Left no from the open question.
int AskNextArea(MenuBuilder& menu);
