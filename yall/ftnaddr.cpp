// FTN node addresses: the reader of their text shapes, the printer, the
// wildcard match, the ordering and the stream forms. One scanner serves both
// address forms; they differ only in where a word ends, in what a leading
// "*" means and in where the domain goes.

#include "yall/ftnaddr.h"

#include <cstdio>
#include <cstring>

#include "yall/strutil.h"
#include "yall/yfile.h"

namespace {

bool is_white_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The node form stops at any blank or control character; the full form
// steps over control characters and stops only at white space.
bool ends_word(char c, bool full) {
  if (c == 0) return true;
  return full ? is_white_space(c) : static_cast<unsigned char>(c) <= 32;
}

// What the scanner saw of a domain; each form stores it in its own way.
struct parse_outcome {
  const char* domain = nullptr;  // the last domain given, not terminated
  size_t domain_length = 0;
  bool domain_set = false;
  bool clear_domain = false;  // a zone without a domain, or "<" before one
  bool stopped = false;       // the scan met "<"
  bool overflow = false;      // a number did not fit its 16-bit field
};

// get_address_number, with a number too large for its field noted.
bool read_number(const char* text, uint16_t& field, parse_outcome& out) {
  if (*text < '0' || *text > '9') return get_address_number(text, field);
  uint32_t v = 0;
  for (const char* p = text; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + static_cast<uint32_t>(*p - '0');
    if (v > 0xFFFFu) {
      out.overflow = true;
      field = kFtnUnknown;
      return true;
    }
  }
  field = static_cast<uint16_t>(v);
  return true;
}

// A number above 65535 takes five digits in a row at least: text without
// such a run cannot overflow a field, however the scanner reads it.
bool has_five_digit_run(const char* text) {
  int run = 0;
  for (; *text; ++text) {
    run = *text >= '0' && *text <= '9' ? run + 1 : 0;
    if (run == 5) return true;
  }
  return false;
}

parse_outcome parse_fields(ftn_node_address& a, const char* text, bool full) {
  parse_outcome out;
  bool zone_found = false;
  bool net_found = false;
  bool node_found = false;
  bool point_seen = false;
  const char* s = text;  // start of the current field
  if (*text == '*') {
    a.set_all(kFtnAny);
    if (full) {
      out.domain = text;
      out.domain_length = 1;
      out.domain_set = true;
      ++s;
    }
  }
  const char* q = s;
  while (!ends_word(*q, full)) {
    switch (*q) {
      case '<':
        // What follows is a name or a mail address, not ours: keep the
        // fields read so far and fill no defaults.
        out.stopped = true;
        out.clear_domain = !out.domain_set;
        return out;
      case '{':
        while (*q && *q != '}') ++q;
        if (*q) ++q;
        break;
      case '#':
        out.domain = s;
        out.domain_length = static_cast<size_t>(q - s);
        out.domain_set = true;
        s = ++q;
        break;
      case ':':
        zone_found = read_number(s, a.zone, out);
        s = ++q;
        if (*q) net_found = read_number(q, a.net, out);
        break;
      case '/':
        if (!net_found) net_found = read_number(s, a.net, out);
        s = ++q;
        if (*q) node_found = read_number(q, a.node, out);
        break;
      case '.':
        if (!node_found && *s != '.') node_found = read_number(s, a.node, out);
        s = ++q;
        if (*q) read_number(q, a.point, out);
        point_seen = true;
        break;
      case '@': {
        if (!zone_found && !net_found && !node_found && !point_seen) node_found = read_number(s, a.node, out);
        const char* d = ++q;
        while (!ends_word(*q, full)) ++q;
        out.domain = d;
        out.domain_length = static_cast<size_t>(q - d);
        out.domain_set = true;
        break;
      }
      default:
        ++q;
        break;
    }
  }
  if (!zone_found && !net_found && !node_found && !point_seen) node_found = read_number(s, a.node, out);
  if (zone_found && !net_found) a.net = 0;
  if (zone_found && !node_found) {
    a.node = a.net == kFtnAny ? kFtnAny : 0;
    node_found = true;
  }
  if (node_found && !point_seen) a.point = a.node == kFtnAny ? kFtnAny : 0;
  if (zone_found && !out.domain_set) out.clear_domain = true;
  return out;
}

// The shape of nearly every address a message carries, "zone:net/node" or
// "zone:net/node.point" with each number within 16 bits and the word ending
// behind it, read straight into the four fields; false (and a untouched)
// for any other text, which parse_fields reads. parse_fields gives the same
// fields for this shape, and a zone without a domain.
bool read_common_shape(const char* text, ftn_node_address& a) {
  uint16_t field[4] = {0, 0, 0, 0};
  const char* p = text;
  for (int n = 0;; ++n) {
    if (*p < '0' || *p > '9') return false;
    uint32_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
      v = v * 10 + static_cast<uint32_t>(*p - '0');
      if (v > 0xFFFFu) return false;
    }
    field[n] = static_cast<uint16_t>(v);
    if (n == 0 || n == 1) {
      if (*p != (n == 0 ? ':' : '/')) return false;
      ++p;
    } else if (n == 2 && *p == '.') {
      ++p;
    } else {
      break;
    }
  }
  if (!ends_word(*p, false)) return false;
  a = ftn_node_address(field[0], field[1], field[2], field[3]);
  return true;
}

char* put_field(char* p, uint16_t v) {
  if (v == kFtnAny) *p++ = '*';
  else if (v == kFtnUnknown) *p++ = '?';
  else p += std::snprintf(p, 6, "%u", static_cast<unsigned>(v));
  *p = 0;
  return p;
}

// The four fields as text, or "" for net 0 (an address without a net is
// no address and prints as nothing at all).
void fields_text(const ftn_node_address& a, char* out) {
  char* p = out;
  *p = 0;
  if (a.net == 0) return;
  if (a.zone != 0) {
    p = put_field(p, a.zone);
    *p++ = ':';
  }
  p = put_field(p, a.net);
  *p++ = '/';
  p = put_field(p, a.node);
  if (a.point != 0) {
    *p++ = '.';
    p = put_field(p, a.point);
  }
  *p = 0;
}

void compose(ystring& out, const char* fields, const char* domain, bool front, bool behind) {
  out.assign("");
  if (!*fields) return;
  bool has_domain = domain && *domain;
  if (front && has_domain) {
    out.append(domain);
    out.append_char('#');
  }
  out.append(fields);
  if (behind && has_domain) {
    out.append_char('@');
    out.append(domain);
  }
}

bool equal_nocase(const char* a, const char* b) { return compare_texts_nocase(&a, &b) == 0; }

}  // namespace

bool get_address_number(const char* text, uint16_t& field) {
  if (*text == '*') {
    field = kFtnAny;
    return true;
  }
  if (*text == '?') {
    field = kFtnUnknown;
    return true;
  }
  if (*text < '0' || *text > '9') return false;
  uint32_t v = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    v = v * 10 + static_cast<uint32_t>(*text - '0');
    // Kept modulo 65536, 99999999 would pass for 57599, a real address.
    if (v > 0xFFFFu) {
      field = kFtnUnknown;
      return true;
    }
  }
  field = static_cast<uint16_t>(v);
  return true;
}

bool ftn_address_overflows(const char* text) {
  if (!text || !has_five_digit_run(text)) return false;
  ftn_node_address scratch;
  return parse_fields(scratch, text, false).overflow;
}

// ---- ftn_node_address --------------------------------------------------------

const char* ftn_node_address::set(const char* text, char* domain, size_t size) {
  reset();
  return parse(text, domain, size);
}

const char* ftn_node_address::set(const char* text) {
  reset();
  return parse(text, nullptr, kFtnDomainSize);
}

void ftn_node_address::set(const char* text, ystring& domain) {
  char buffer[kFtnDomainStringSize];
  copy_bounded(buffer, domain.text(), sizeof buffer);
  parse(text, buffer, sizeof buffer);
  domain.assign(buffer);
}

void ftn_node_address::set_from(const ystring& text) { parse(text.text(), nullptr, kFtnDomainSize); }

const char* ftn_node_address::parse(const char* text, char* domain, size_t size) {
  if (read_common_shape(text, *this)) {
    if (!domain || size == 0) return "";
    domain[0] = 0;
    return domain;
  }
  parse_outcome out = parse_fields(*this, text, false);
  if (!domain || size == 0) return "";
  if (out.domain_set) {
    size_t n = out.domain_length < size - 1 ? out.domain_length : size - 1;
    std::memmove(domain, out.domain, n);
    domain[n] = 0;
  } else if (out.clear_domain) {
    domain[0] = 0;
  }
  return out.stopped ? "" : domain;
}

char* ftn_node_address::print(char* buffer, const char* domain, int form) const {
  char fields[kFtnAddressTextSize];
  fields_text(*this, fields);
  char* p = buffer;
  *p = 0;
  if (!*fields) return buffer;
  size_t domain_length = domain ? std::strlen(domain) : 0;
  if (form == kFtnPrintDomainFront && domain_length) {
    std::memcpy(p, domain, domain_length);
    p += domain_length;
    *p++ = '#';
  }
  size_t n = std::strlen(fields);
  std::memcpy(p, fields, n);
  p += n;
  if (form == kFtnPrintDomainBehind && domain_length) {
    *p++ = '@';
    std::memcpy(p, domain, domain_length);
    p += domain_length;
  }
  *p = 0;
  return buffer;
}

ystring& ftn_node_address::to_ystring(ystring& out) const { return to_ystring_domain(out, nullptr, kFtnPrintDomainBehind); }

ystring& ftn_node_address::to_ystring_domain(ystring& out, const char* domain, int form) const {
  char fields[kFtnAddressTextSize];
  fields_text(*this, fields);
  compose(out, fields, domain, form == kFtnPrintDomainFront, form == kFtnPrintDomainBehind);
  return out;
}

bool ftn_node_address::match(const ftn_node_address& pattern) const {
  auto fits = [](uint16_t want, uint16_t have) { return want == kFtnAny || want == have; };
  return fits(pattern.zone, zone) && fits(pattern.net, net) && fits(pattern.node, node) && fits(pattern.point, point);
}

int ftn_node_address::compare(const ftn_node_address& other) const {
  int field = 0;
  return compare(other, field);
}

int ftn_node_address::compare(const ftn_node_address& other, int& field) const {
  const uint16_t mine[4] = {zone, net, node, point};
  const uint16_t theirs[4] = {other.zone, other.net, other.node, other.point};
  for (int i = 0; i < 4; ++i) {
    if (mine[i] != theirs[i]) {
      field = i + 1;
      return mine[i] > theirs[i] ? field : -field;
    }
  }
  field = 0;
  return 0;
}

bool ftn_node_address::write_to(yfile& file) const {
  return file.write_word(zone) && file.write_word(net) && file.write_word(node) && file.write_word(point);
}

bool ftn_node_address::read_from(yfile& file) {
  uint16_t z = file.read_word();
  uint16_t n = file.ok() ? file.read_word() : 0;
  uint16_t d = file.ok() ? file.read_word() : 0;
  uint16_t p = file.ok() ? file.read_word() : 0;
  if (!file.ok()) return false;
  *this = ftn_node_address(z, n, d, p);
  return true;
}

// ---- ftn_full_address --------------------------------------------------------

ftn_full_address& ftn_full_address::operator=(const ftn_full_address& other) {
  set_address(other);
  domain = other.domain;
  return *this;
}

void ftn_full_address::set_all(uint16_t v) {
  ftn_node_address::set_all(v);
  domain.assign("");
}

void ftn_full_address::set(const char* text) {
  set_all(0);
  parse(text);
}

void ftn_full_address::set_address(const ftn_node_address& fields) { ftn_node_address::operator=(fields); }

const char* ftn_full_address::parse(const char* text) {
  parse_outcome out = parse_fields(*this, text, true);
  if (out.domain_set) domain.assign_bytes(out.domain, static_cast<int>(out.domain_length));
  else if (out.clear_domain) domain.assign("");
  return domain.text();
}

const char* ftn_full_address::print(int form) {
  char fields[kFtnAddressTextSize];
  fields_text(*this, fields);
  compose(printed_, fields, domain.text(), form == 0, form != 0);
  return printed_.text();
}

bool ftn_full_address::match(const ftn_full_address& pattern) const {
  if (!ftn_node_address::match(pattern)) return false;
  return pattern.domain[0] == '*' || equal_nocase(domain.text(), pattern.domain.text());
}

int ftn_full_address::compare(const ftn_full_address& other, bool ignore_domain) const {
  int r = ftn_node_address::compare(other);
  if (r != 0 || ignore_domain) return r;
  const char* a = domain.text();
  const char* b = other.domain.text();
  int c = compare_texts_nocase(&a, &b);
  return c > 0 ? 5 : c < 0 ? -5 : 0;
}

bool ftn_full_address::write_to(yfile& file) const {
  if (!ftn_node_address::write_to(file)) return false;
  domain.write_to(file);
  return file.ok();
}

bool ftn_full_address::read_from(yfile& file) {
  ftn_node_address fields;
  ystring text;
  if (!fields.read_from(file)) return false;
  text.read_from(file);
  if (!file.ok()) return false;
  set_address(fields);
  domain = text;
  return true;
}
