#pragma once
// The state of one MakeMsg call, shared by its files: the pass loop
// (maker.cpp) and the header built by mode (maker_fields.cpp).

#include <cstdint>

#include "app/compose/edit_loop.h"

class Area;
struct MsgRecord;

struct MakerRun {
  int32_t mode = 0;       // the ComposeMode of the pass (a receipt runs as 111)
  bool receipt = false;
  MsgRecord* message = nullptr;   // the new message (owned)
  MsgRecord* link = nullptr;      // the header that takes the reply link (owned)
  MsgRecord* snapshot = nullptr;  // the header before the pre-edit menu (owned)
  MsgRecord* source = nullptr;    // the caller's record
  Area* home = nullptr;           // the area the reader stands in
  uint32_t home_number = 0;
  uint32_t reply_to = 0;          // the message the new one answers
  ComposeEditArgs* edit = nullptr;  // owned; lives for the whole call
};

// The wrap width of composition parses: the display margin less one.
int ComposeWidth();

// Step by step, the header of the pass's message (the area is the current
// one, the one it is written in).
void FirstStepByMode(MakerRun& run, Area& area);
void StoreAddresses(Area& area, MsgRecord& msg);
void DatesAndAttributes(MakerRun& run, Area& area);
void SecondStepByMode(MakerRun& run, Area& area);
void ThirdStepByMode(MakerRun& run, Area& area);

// The effective origin becomes the AKA best matching the message's
// destination, starting from the area's own address; the origin domain
// that AKA's domain.
void ChooseOriginAka(Area& area, MsgRecord& msg);
