#pragma once
// The PCBoard conference files' records, read and written field by field:
// the 128-byte base header, the 64-byte index entries, the 128-byte
// message headers, the 72-byte extended headers of long names, and what
// the status characters mean.

#include <cstdint>
#include <string>

constexpr uint32_t kPcbBlock = 128;
constexpr uint32_t kPcbIndexSize = 64;
constexpr uint32_t kPcbExtSize = 72;
// The most index bytes a scan reads: a million messages.
constexpr int64_t kPcbMostIndex = int64_t{1} << 26;
constexpr uint32_t kPcbNameField = 25;
constexpr uint8_t kPcbActive = 0xE1;
constexpr uint8_t kPcbDeleted = 0xE2;
constexpr uint8_t kPcbSent = 0xC4;       // the date's second separator once sent
constexpr uint8_t kPcbLineEnd = 0xE3;    // the line end when texts do not use CR

// The numbers of a base header as integers (stored as MBF singles).
struct PcbBaseNumbers {
  uint32_t high = 0, low = 0, active = 0;
};
PcbBaseNumbers pcb_base_numbers(const uint8_t* header);
void pcb_put_base_numbers(uint8_t* header, const PcbBaseNumbers& n);

struct PcbIndexEntry {
  int32_t offset = 0;  // of the header; negative when deleted
  uint32_t msgno = 0;
  std::string to, from;  // blank-padded fields, blanks kept
  uint8_t status = ' ';
  uint16_t date = 0;     // day number
  int64_t place = -1;    // where it was read in the index file (not stored)
};
void pcb_decode_index(const uint8_t* raw, PcbIndexEntry& e);
void pcb_encode_index(const PcbIndexEntry& e, uint8_t* raw);

// A blank-padded field of n characters from text (cut when longer), and the
// text of one with its trailing blanks removed.
void pcb_put_field(uint8_t* field, size_t n, const char* text);
std::string pcb_field_text(const uint8_t* field, size_t n);

// Status characters: private, received (read), and the status a save gives.
bool pcb_status_private(uint8_t s);
bool pcb_status_received(uint8_t s);
uint8_t pcb_status_for(uint8_t stored, bool received, bool pvt);

// The day number written into an index entry: the year taken as 1900 +
// year modulo 100, as PCBoard computes it.
uint16_t pcb_index_day(int year, int month, int day);
