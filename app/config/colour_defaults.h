#pragma once
// The built-in colour sets of the configuration's colour table: 13 groups
// of 17 attributes (slot 0 of a group is its box type, slots 1-16 its
// colours) and three single attributes. The colour words of the
// configuration change single slots; COLOURSCHEME picks a whole set.

#include <cstdint>

constexpr int kColourGroupSlots = 17;

enum colour_group : int {
  kColourBackground,  // screen background, base windows, shell, blanker
  kColourStatus,      // status line
  kColourLogo,        // start-up screen
  kColourArea,        // area list
  kColourReader,      // message text in the reader and the editor
  kColourHeader,      // message header
  kColourAsk,         // pick lists and questions
  kColourLists,       // menus, message, thread and nodelist browsers, file lists
  kColourHelp,        // help window
  kColourInfo,        // wait and progress windows
  kColourStyleCodes,  // style codes: slot 1 + (1 B) + (2 I) + (4 U) + (8 R)
  kColourMenu,        // the second menu set
  kColourPicker,      // mark-set picker
  kColourGroupCount
};

// The single attributes behind the groups.
constexpr int kColourShadow = kColourGroupCount * kColourGroupSlots;
constexpr int kColourSignature = kColourShadow + 1;
constexpr int kColourQuote2 = kColourShadow + 2;
constexpr int kColourSlots = kColourShadow + 3;
static_assert(kColourSlots == 224);

constexpr int ColourSlot(colour_group group, int slot) { return group * kColourGroupSlots + slot; }

// The colour set, or the set for monochrome displays.
const uint32_t* BuiltinColourTable(bool monochrome);
// The intense set: the colour set with bright backgrounds, for a display
// that shows attribute bit 0x80 as an intense background instead of blinking.
const uint32_t* BuiltinIntenseColourTable();

// Whether the display is monochrome (bit 0 of the video device code); the
// default colours follow it. Colour until the video layer says otherwise.
void SetMonochromeDisplay(bool monochrome);
bool MonochromeDisplay();
