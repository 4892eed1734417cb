// Reading type 2+ packets for tests.

#include "support/pktreader.h"

namespace pktfixture {

namespace {

// Reads little-endian words and texts in sequence. A failure sticks: ok() stays false from then
// on, so a caller can do a run of reads and check once. The bytes are held by reference and must
// outlive the cursor.
class Cursor {
 public:
  explicit Cursor(const std::string& b) : b_(b) {}
  bool ok() const { return ok_; }
  size_t at() const { return at_; }
  bool at_end() const { return at_ >= b_.size(); }
  uint16_t u16() {
    // The subtraction is unsigned and wraps to a huge value once skip() has moved past the end;
    // the second test catches that case.
    if (b_.size() - at_ < 2 || at_ > b_.size()) {
      ok_ = false;
      return 0;
    }
    uint16_t v = static_cast<uint16_t>(static_cast<unsigned char>(b_[at_]) | static_cast<unsigned char>(b_[at_ + 1]) << 8);
    at_ += 2;
    return v;
  }
  // Consumes all n bytes even when a zero byte ends the text earlier; a field without a zero byte
  // comes back at full width.
  std::string fixed(size_t n) {
    if (b_.size() - at_ < n || at_ > b_.size()) {
      ok_ = false;
      return {};
    }
    std::string s = b_.substr(at_, n);
    at_ += n;
    return s.substr(0, s.find('\0'));
  }
  // A zero-terminated text.
  std::string text() {
    size_t end = b_.find('\0', at_);
    if (end == std::string::npos) {
      ok_ = false;
      return {};
    }
    std::string s = b_.substr(at_, end - at_);
    at_ = end + 1;
    return s;
  }
  void skip(size_t n) {
    if (b_.size() - at_ < n) ok_ = false;
    at_ += n;
  }

 private:
  const std::string& b_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace

// A CR ends a line rather than separating two, so "a\r\rb\r" gives "a", "" and "b" with no empty
// line at the end.
std::vector<std::string> ReadMessage::Lines() const {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t cr = text.find('\r', at);
    if (cr == std::string::npos) cr = text.size();
    lines.push_back(text.substr(at, cr - at));
    at = cr + 1;
  }
  return lines;
}

// On failure the header and the messages read up to then stay in the output arguments; error may
// be null.
bool ReadPacket(const std::string& bytes, ReadHeader& h, std::vector<ReadMessage>& messages, std::string* error) {
  messages.clear();
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // The fixed reads below add up to exactly 58 bytes, so after this test none of them can fail and
  // ok() is first asked in the message loop.
  if (bytes.size() < 58) return fail("the packet is shorter than its 58-byte header");
  Cursor c(bytes);
  h.orig.node = c.u16();
  h.dest.node = c.u16();
  h.year = c.u16();
  h.month = static_cast<uint16_t>(c.u16() + 1);
  h.day = c.u16();
  h.hour = c.u16();
  h.minute = c.u16();
  h.second = c.u16();
  c.u16();  // baud
  if (c.u16() != 2) return fail("the packet type at offset 18 is not 2");
  h.orig.net = c.u16();
  h.dest.net = c.u16();
  c.skip(2);  // product code low, major revision
  h.password = c.fixed(8);
  c.skip(4);  // zones of the type 2 header
  uint16_t aux_net = c.u16();
  c.skip(6);  // capability copy, product high, minor revision, capability word
  h.orig.zone = c.u16();
  h.dest.zone = c.u16();
  h.orig.point = c.u16();
  h.dest.point = c.u16();
  c.skip(4);
  // Undoes the packing of a point's address: the net field holds 0xFFFF and the real net travels
  // in the auxiliary field.
  if (h.orig.net == 0xFFFF && h.orig.point) h.orig.net = aux_net;

  for (;;) {
    size_t start = c.at();
    uint16_t type = c.u16();
    // Must come before the test for zero: a failed u16() also returns 0 and would pass for the
    // terminator.
    if (!c.ok()) return fail("the packet ends without its terminating zero word");
    if (type == 0) break;
    if (type != 2) return fail("the message at offset " + std::to_string(start) + " is of type " + std::to_string(type));
    ReadMessage m;
    m.orig.node = c.u16();
    m.dest.node = c.u16();
    m.orig.net = c.u16();
    m.dest.net = c.u16();
    m.attribute = c.u16();
    m.cost = c.u16();
    m.date = c.fixed(20);
    m.to = c.text();
    m.from = c.text();
    m.subject = c.text();
    m.text = c.text();
    if (!c.ok()) return fail("the message at offset " + std::to_string(start) + " runs past the end of the packet");
    messages.push_back(m);
  }
  return true;
}

}  // namespace pktfixture
