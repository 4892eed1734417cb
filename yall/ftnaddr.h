#pragma once
// FTN node addresses: zone, net, node and point, as every message, area
// definition, AKA and routing rule carries them. This file holds the value,
// its reader for all the text shapes of configuration files and control
// lines ("2:5020/100.7@fidonet", "fidonet#2:5020/100", "100.7", "/100",
// ".7", "*", "2:*"), its printer, the wildcard match and the ordering, and a
// second form that keeps the domain in the object.
//
// The reader never resets: a field the text does not mention keeps its
// value, so an abbreviated address is read relative to a base address that
// is already in the fields ("5" after 2:100/200.1 gives 2:100/5). Only the
// set forms clear the fields first (and not the one with a ystring domain).

#include <cstddef>
#include <cstdint>

#include "yall/ystring.h"

class yfile;

// Special field values. kFtnUnset is never produced here; callers use it.
constexpr uint16_t kFtnAny = 0xFFFE;      // "*": matches anything
constexpr uint16_t kFtnUnknown = 0xFFFD;  // "?"
constexpr uint16_t kFtnUnset = 0xFFFF;

// Room for the four fields as text: "65535:65535/65535.65535" and the zero.
// A printed address with a domain needs this plus the domain's length + 1.
constexpr size_t kFtnAddressTextSize = 24;
// The domain room of the set forms without a buffer of the caller's.
constexpr size_t kFtnDomainSize = 41;
// The domain room of the forms that give a ystring domain.
constexpr size_t kFtnDomainStringSize = 44;

// Print forms: the domain and "#" in front, or "@" and the domain behind;
// any other form prints no domain.
constexpr int kFtnPrintDomainFront = 1;
constexpr int kFtnPrintDomainBehind = 2;

// The number that starts at text: "*" kFtnAny, "?" kFtnUnknown, decimal
// digits their number; a number above 65535 gives kFtnUnknown (never a
// wrapped number that passes for another address). Anything else leaves
// field alone and gives false.
bool get_address_number(const char* text, uint16_t& field);

// True when a number in the address text (read as ftn_node_address::parse
// reads it) does not fit its 16-bit field: "99999999:1/2", "2:5020/1.70000".
// Readers of configuration, forms and messages ask this to refuse or show
// such an address as it was written.
bool ftn_address_overflows(const char* text);

class ftn_node_address {
 public:
  uint16_t zone = 0;
  uint16_t net = 0;
  uint16_t node = 0;
  uint16_t point = 0;

  ftn_node_address() = default;
  ftn_node_address(uint16_t zone_, uint16_t net_, uint16_t node_, uint16_t point_)
      : zone(zone_), net(net_), node(node_), point(point_) {}

  void set_all(uint16_t v) { zone = net = node = point = v; }
  void reset() { set_all(0); }

  // Reset, then parse. Without a buffer the domain is not kept.
  const char* set(const char* text, char* domain, size_t size);
  const char* set(const char* text);
  // Parses (without resetting) through a kFtnDomainStringSize buffer that
  // starts as the string's text, and assigns the buffer to domain.
  void set(const char* text, ystring& domain);
  void set_from(const ystring& text);

  // Reads the first word of text (the scan stops at any character of code 32
  // or less, and at "<"; "{...}" is skipped) into the fields it names, then
  // fills the defaults: a bare number is the node; a zone without net gives
  // net 0, without node gives node 0 (or "*" after a "*" net); a node
  // without a point gives point 0 (or "*" after a "*" node). A domain, from
  // "dom#addr" or "addr@dom", goes into the buffer, at most size - 1
  // characters (size at least 1); a zone without a domain empties the
  // buffer. Returns the buffer, or "" when there is none or the scan stopped
  // at "<".
  const char* parse(const char* text, char* domain, size_t size);

  // Prints into buffer, which must hold kFtnAddressTextSize plus the
  // domain's length + 1 bytes: the domain per form, the zone and ":" when
  // the zone is not 0, net/node, "." and the point when it is not 0. A net
  // of 0 prints the empty text. domain may be null. Returns buffer.
  char* print(char* buffer, const char* domain, int form) const;
  // The same into a string: without a domain, or with one in the form.
  ystring& to_ystring(ystring& out) const;
  ystring& to_ystring_domain(ystring& out, const char* domain, int form) const;

  // Every pattern field that is kFtnAny matches anything, every other must
  // be equal.
  bool match(const ftn_node_address& pattern) const;
  // Fields compared as unsigned numbers in the order zone, net, node,
  // point: +n or -n at the first field n (1-4) where this address is the
  // greater or the smaller, 0 when all are equal. The second form also gives
  // the deciding field's number (0 when equal).
  int compare(const ftn_node_address& other) const;
  int compare(const ftn_node_address& other, int& field) const;

  // Stream form: the four fields as 16-bit little-endian words (8 bytes).
  // Both return true when the file reported no failure.
  bool write_to(yfile& file) const;
  bool read_from(yfile& file);
};

// An address with its domain kept in the object, without a length limit.
// It is a node address too, so it can stand wherever one is wanted; its
// own parse, print, match, compare and stream forms take the domain in.
class ftn_full_address : public ftn_node_address {
 public:
  ystring domain;

  ftn_full_address() = default;
  explicit ftn_full_address(const char* text) { set(text); }
  // Only the four fields; the domain stays empty.
  explicit ftn_full_address(const ftn_node_address& fields) : ftn_node_address(fields) {}
  // Fields and domain (the print buffer is scratch and not copied).
  ftn_full_address(const ftn_full_address& other) : ftn_node_address(other), domain(other.domain) {}
  ftn_full_address& operator=(const ftn_full_address& other);

  // v into all four fields and an empty domain.
  void set_all(uint16_t v);
  // set_all(0), then parse.
  void set(const char* text);
  // Copies only the four fields (a full address passed here keeps its
  // domain out).
  void set_address(const ftn_node_address& fields);

  // As ftn_node_address::parse, except: a leading "*" also sets the domain
  // to "*" and is skipped; the scan stops at white space (space, tab, CR,
  // LF, VT, FF) or the end only; the domain has no length limit. Returns
  // the domain text.
  const char* parse(const char* text);

  // The address with the domain and "#" in front (form 0) or "@" and the
  // domain behind (any other form), each only with a non-empty domain. The
  // text lives in the object until the next print.
  const char* print(int form);

  // The node match, and the domains: a pattern domain beginning with "*"
  // matches any, else the domains must be equal ignoring case.
  bool match(const ftn_full_address& pattern) const;
  // The node comparison; when all four fields are equal and the domain is
  // not ignored, +5 or -5 by the domains compared ignoring case.
  int compare(const ftn_full_address& other, bool ignore_domain) const;

  // Stream form: the four 16-bit fields, then the domain as a ystring.
  bool write_to(yfile& file) const;
  bool read_from(yfile& file);

 private:
  ystring printed_;
};
