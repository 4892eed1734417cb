#pragma once
// The header-text helpers of message recognition that other parts (the
// header form, the packet readers, message loading) also use on their own:
// RFC 2047 encoded words, the decoding of a header field into the local
// character set, RFC 822 dates and the split of an RFC 822 address into
// name and address.

#include <cstddef>
#include <cstdint>

struct MsgRecord;

// The room of the split outputs of SplitAddressName (127 characters).
constexpr size_t kAddressPartSize = 128;

// Writes text with every RFC 2047 encoded word (=?charset?Q?text?= or
// =?charset?B?text?=, encoding in any case, at most 75 characters) replaced
// by its decoded bytes: '_' in the word's text is a blank, Q decodes as
// quoted-printable, B as base64; the charset is not used here. The blanks
// and tabs behind a decoded word are dropped when another encoded word
// follows them. Any other '=' (an incomplete word, another encoding) is
// copied. The output is never longer than the input, so out needs
// strlen(text) + 1 bytes and may be text itself. Returns out.
char* DecodeEncodedWords(char* out, const char* text);

// Decodes the encoded words of the first 499 characters of src, translates
// the result through the current translation table at level (no
// quoted-printable or I51 escapes; the translation is cut at 499
// characters) and copies it into dest with at most size - 1 characters.
// dest and src may be the same buffer. Returns dest.
char* DecodeHeaderField(char* dest, const char* src, uint32_t level, size_t size);

// Sets the message's written time from an RFC 822 date ("Tue, 5 Jan 99
// 12:34:56 +0100": an optional day name, day, month name, year, hours,
// any one separator, minutes, optionally a separator and seconds; the zone
// and anything after are ignored). A year below 80 is in the 21st century;
// four-digit years are taken as they are. Text that does not parse up to
// the minutes leaves the time unchanged; a date outside 1970-2038 gives
// 0xFFFFFFFF.
void ParseRfcDate(MsgRecord& msg, const char* text);

// Splits one RFC 822 address into its display name and its address, into
// buffers of kAddressPartSize bytes (neither gets more than 127
// characters); returns name. Only the text up to the first ',' outside
// double quotes is split (the caller's text is given back with that ',').
// The forms: "Name" <address> (swapped when only the part in front of the
// angle brackets holds an '@'), address (Name), and a bare address. A
// source route ("@relay:user@host") loses its route; the name loses its
// enclosing quotes. Anything after the last '>' is cut off the caller's
// text.
char* SplitAddressName(char* text, char* name, char* address);
