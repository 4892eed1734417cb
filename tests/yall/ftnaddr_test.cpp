// FTN addresses: the reader of every text shape (relative to a base address
// too), the printer, match, compare and the stream forms of both address
// forms.

#include "yall/ftnaddr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/tempdir.h"
#include "yall/yfile.h"

namespace {

// All four fields, whatever print would leave out.
std::string raw(const ftn_node_address& a) {
  // Turns the two reserved values into the signs used in address texts, so that expectations read
  // like addresses. The printer cannot serve here: it leaves out a zero zone or point and prints
  // nothing at all for net 0, which would hide wrong fields.
  auto field = [](uint16_t v) {
    if (v == kFtnAny) return std::string("*");
    if (v == kFtnUnknown) return std::string("?");
    return std::to_string(v);
  };
  return field(a.zone) + ":" + field(a.net) + "/" + field(a.node) + "." + field(a.point);
}

// The four values differ from each other and from 0, so a result shows for each field whether it
// was kept from the base, defaulted to 0 or read from the text.
const ftn_node_address kBase(2, 100, 200, 1);

// One text read over the base address, with the fields and the domain buffer expected afterwards.
// Both start from known contents, so "unchanged" can be told from "emptied".
struct ParseCase {
  const char* label;
  std::string text;
  const char* expected;         // raw() of the result, read over kBase
  std::string domain;           // the buffer afterwards (it starts as "keep")
  bool returns_buffer = true;   // false: the result is the empty text
};

}  // namespace

TEST(FtnNodeAddress, ParseOverBaseAddress) {
  const std::string long_domain(100, 'd');
  // A field left of the first one given stays as in the base, and the point falls back to 0 once a
  // node is read: "5" gives 2:100/5.0, while ".7" changes the point alone. A number followed by a
  // colon also empties the domain, so "2:100/200" clears "keep" but "300/5" does not. Numbers
  // above 65535 become unknown: 70000 must not turn into 4464, its low 16 bits. Long domains keep
  // 40 characters, the buffer's 41 less the terminator.
  const ParseCase cases[] = {
      {"empty text changes nothing", "", "2:100/200.1", "keep"},
      {"garbage changes nothing", "abc", "2:100/200.1", "keep"},
      {"a leading blank ends the scan at once", " 3:1/1", "2:100/200.1", "keep"},
      {"a lone separator reads no number", "/", "2:100/200.1", "keep"},
      {"numbers overflowing 16 bits are unknown, never wrapped", "2:70000/65543", "2:?/?.0", ""},
      {"a very long number is unknown", "1234567890123", "2:100/?.0", "keep"},
      {"a very long domain is cut to the buffer", long_domain + "#3:1/1", "3:1/1.0", std::string(40, 'd')},
      {"a very long domain behind is cut too", "3:1/1@" + long_domain, "3:1/1.0", std::string(40, 'd')},

      {"full address", "2:5020/100.7@fidonet", "2:5020/100.7", "fidonet"},
      {"zone, net and node give point 0", "2:100/200", "2:100/200.0", ""},
      {"point", "3:100/200.1", "3:100/200.1", ""},
      {"domain in front", "othernet#2:100/200", "2:100/200.0", "othernet"},
      {"domain behind", "2:100/200@othernet", "2:100/200.0", "othernet"},
      {"a bare number is the node", "5", "2:100/5.0", "keep"},
      {"an empty net text leaves the net", "/5", "2:100/5.0", "keep"},
      {"net and node", "300/5", "2:300/5.0", "keep"},
      {"point only", ".7", "2:100/200.7", "keep"},
      {"node and point", "100.7", "2:100/100.7", "keep"},
      {"node with a domain", "100@fidonet", "2:100/100.0", "fidonet"},
      {"wildcard zone form", "2:*", "2:*/*.*", ""},
      {"wildcard everything", "*", "*:*/*.*", "keep"},
      {"unknown fields", "2:?/?", "2:?/?.0", ""},
      {"zone alone", "2:", "2:0/0.0", ""},
      {"braced part is skipped", "2:100/200{abc}", "2:100/200.0", ""},
      {"blanks inside braces are skipped", "3:100/200{a b}.5", "3:100/200.5", ""},
      {"an unclosed brace runs to the end", "3:100/200{abc", "3:100/200.0", ""},
      {"only the first word is read", "3:1/1 4:2/2.2", "3:1/1.0", ""},
      {"a control character ends the word", "3:1/1\x01.5", "3:1/1.0", ""},
      {"'<' stops without defaults", "3:100/200<", "3:100/200.1", "", false},
      {"'<' keeps a domain already given", "dom#3:100/200<", "3:100/200.1", "dom", false},

      // The shapes of the addresses in message headers and MSGIDs, and
      // their near misses.
      {"a MSGID's address", "2:5020/216 0a1b2c3d", "2:5020/216.0", ""},
      {"a MSGID's address with a point", "2:5020/216.12 0a1b2c3d", "2:5020/216.12", ""},
      {"a tab ends the word", "2:5020/216\t1", "2:5020/216.0", ""},
      {"the largest fields", "65535:65535/65535.65535", "65535:65535/65535.65535", ""},
      {"leading zeros", "002:005020/000216.07", "2:5020/216.7", ""},
      {"a point too large", "2:5020/216.65536", "2:5020/216.?", ""},
      {"a node too large behind a point", "2:5020/99999.1", "2:5020/?.1", ""},
      {"a letter behind the node", "2:5020/216x", "2:5020/216.0", ""},
      {"a letter behind the point", "2:5020/216.1x", "2:5020/216.1", ""},
      {"a dot without a point keeps the point", "2:5020/216.", "2:5020/216.1", ""},
      {"a slash without a node", "2:5020/", "2:5020/0.0", ""},
      {"a second slash", "2:5020/216/7", "2:5020/7.0", ""},
      {"a colon first", ":5020/216", "2:5020/216.0", "keep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh copy for each row, because parse changes the fields in place and a result must not
    // become the next row's base.
    ftn_node_address a = kBase;
    char domain[41];
    std::strcpy(domain, "keep");
    const char* r = a.parse(c.text.c_str(), domain, sizeof domain);
    EXPECT_EQ(raw(a), c.expected);
    EXPECT_EQ(std::string(domain), c.domain);
    // Callers can tell the '<' stop by the returned pointer: it is an empty text outside the
    // buffer, even when the buffer holds a domain such as "dom". In the other rows the buffer
    // itself comes back, also when nothing was read.
    if (c.returns_buffer) {
      EXPECT_EQ(r, domain);
    } else {
      EXPECT_STREQ(r, "");
      EXPECT_NE(r, domain);
    }
  }
}

TEST(FtnNodeAddress, ParseWithoutBufferOrWithTinyBuffer) {
  ftn_node_address a = kBase;
  // Without a buffer both domains are skipped over and the fields are still read; the size of 41
  // has no effect then.
  EXPECT_STREQ(a.parse("dom#3:1/1@other", nullptr, 41), "");
  EXPECT_EQ(raw(a), "3:1/1.0");

  // Room for the terminator alone. The 'x' shows that it is really written, which leaves an empty
  // domain instead of a write past the end.
  char one[1] = {'x'};
  a.parse("4:1/1@fidonet", one, sizeof one);
  EXPECT_STREQ(one, "");
  EXPECT_EQ(raw(a), "4:1/1.0");
}

TEST(FtnNodeAddress, SetForms) {
  ftn_node_address a = kBase;
  // Unlike parse, this form starts from zero fields and not from those held: "5" gives 0:0/5.0
  // here and 2:100/5.0 through parse.
  a.set("5");
  EXPECT_EQ(raw(a), "0:0/5.0");

  char domain[41] = "old";
  a = kBase;
  EXPECT_EQ(a.set("300/5@net", domain, sizeof domain), domain);
  EXPECT_EQ(raw(a), "0:300/5.0");
  EXPECT_STREQ(domain, "net");

  // The ystring form reads relative to the fields and to the domain held.
  ystring d("fido");
  a = kBase;
  // A bare node keeps the zone, the net and the domain "fido"; the next call names a zone and so
  // empties the domain.
  a.set("5", d);
  EXPECT_EQ(raw(a), "2:100/5.0");
  EXPECT_STREQ(d.text(), "fido");
  a.set("3:1/1", d);
  EXPECT_STREQ(d.text(), "");
  // The domain of 60 characters is cut to 43 in this form, against 40 with the 41-byte buffers
  // used elsewhere in these tests.
  a.set(("x#1/1@" + std::string(60, 'y')).c_str(), d);
  EXPECT_EQ(d.length(), 43);

  a = kBase;
  a.set_from(ystring(".9"));
  EXPECT_EQ(raw(a), "2:100/200.9");
}

TEST(FtnNodeAddress, AddressNumber) {
  // The starting 7 shows that a refused text leaves the output alone; both refusals are tried
  // before it is checked.
  uint16_t f = 7;
  EXPECT_FALSE(get_address_number("", f));
  EXPECT_FALSE(get_address_number("-1", f));
  EXPECT_EQ(f, 7);
  EXPECT_TRUE(get_address_number("*", f));
  EXPECT_EQ(f, kFtnAny);
  EXPECT_TRUE(get_address_number("?", f));
  EXPECT_EQ(f, kFtnUnknown);
  // Reading stops at the first character that is no digit, and what follows is not an error.
  EXPECT_TRUE(get_address_number("65535x", f));
  EXPECT_EQ(f, 65535);
  // A number too large still counts as read: the result is true and the field unknown, so the
  // return value alone does not reveal an overflow.
  EXPECT_TRUE(get_address_number("65536", f));
  EXPECT_EQ(f, kFtnUnknown);
  EXPECT_TRUE(get_address_number("0000065535", f)) << "leading zeros are no overflow";
  EXPECT_EQ(f, 65535);
}

TEST(FtnNodeAddress, OverflowOfAnyPartIsReported) {
  // The number must belong to the address proper. Digits in a domain, as in "@x99999", or behind
  // the blank that ends the first word do not count, while a number behind a domain in front does.
  const struct {
    const char* text;
    bool overflows;
  } cases[] = {
      {"99999999:1/2", true},   {"2:70000/1", true},        {"2:5020/65536", true},   {".70000", true},
      {"2:5020/1.70000", true}, {"70000", true},            {"2:5020/1.7@x99999", false},
      {"65535:65535/65535.65535", false},                   {"2:5020/100", false},    {"0000065535:1/1", false},
      {"*:*/*.*", false},       {"", false},                {"2:5020/1 99999", false},
      {"fidonet#99999:1/1", true},
  };
  for (const auto& c : cases) EXPECT_EQ(ftn_address_overflows(c.text), c.overflows) << c.text;
}

TEST(FtnNodeAddress, Print) {
  const std::string long_domain(300, 'q');
  // The form picks the domain's place: 1 in front with '#', 2 behind with '@', and 0 leaves it
  // out. Net 0 suppresses the whole text, the domain included, where a zero zone or point merely
  // drops its own part.
  struct Case {
    const char* label;
    ftn_node_address a;
    std::string domain;
    int form;
    std::string expected;
  } cases[] = {
      {"net 0 prints nothing", {2, 0, 5, 1}, "fidonet", 1, ""},
      {"zone 0 is left out", {0, 100, 200, 0}, "", 2, "100/200"},
      {"point 0 is left out", {2, 100, 200, 0}, "", 2, "2:100/200"},
      {"point", {2, 100, 200, 1}, "", 2, "2:100/200.1"},
      {"form 1 puts the domain in front", {2, 100, 200, 0}, "othernet", 1, "othernet#2:100/200"},
      {"form 2 puts it behind", {2, 100, 200, 0}, "othernet", 2, "2:100/200@othernet"},
      {"other forms print no domain", {2, 100, 200, 0}, "othernet", 0, "2:100/200"},
      {"an empty domain adds nothing", {2, 100, 200, 0}, "", 1, "2:100/200"},
      {"wildcards", {2, kFtnAny, kFtnAny, kFtnAny}, "", 2, "2:*/*.*"},
      {"unknown", {kFtnUnknown, 1, kFtnUnknown, 0}, "", 2, "?:1/?"},
      {"a long domain", {2, 1, 1, 0}, long_domain, 2, "2:1/1@" + long_domain},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Exactly the documented room, so that a longer write is caught.
    std::vector<char> buf(kFtnAddressTextSize + c.domain.size() + 1, 'x');
    EXPECT_EQ(c.a.print(buf.data(), c.domain.c_str(), c.form), buf.data());
    EXPECT_EQ(std::string(buf.data()), c.expected);
    // The old text shows that the ystring form replaces the contents and does not append to them.
    ystring s("junk");
    EXPECT_EQ(std::string(c.a.to_ystring_domain(s, c.domain.c_str(), c.form).text()), c.expected);
  }
  ystring s;
  EXPECT_STREQ(ftn_node_address(2, 100, 200, 3).to_ystring(s).text(), "2:100/200.3");

  // The widest address fills the room without a domain.
  char widest[kFtnAddressTextSize];
  // Four numbers of five digits and three separators make 23 characters, 24 with the terminator.
  // The null domain must add nothing in either form, since there is no room for even a separator.
  ftn_node_address(65535, 65535, 65535, 65535).print(widest, nullptr, 1);
  EXPECT_STREQ(widest, "65535:65535/65535.65535");
  ftn_node_address(65535, 65535, 65535, 65535).print(widest, nullptr, 2);
  EXPECT_STREQ(widest, "65535:65535/65535.65535");
}

TEST(FtnNodeAddress, PrintThenParseGivesTheAddress) {
  // The nets are nonzero, because an address with net 0 prints as an empty text and could not be
  // read back. A point of 0 is left out in print and returns as the default.
  const ftn_node_address cases[] = {
      {2, 5020, 100, 7}, {1, 1, 0, 0}, {65535, 65535, 65535, 65535}, {kFtnUnknown, 1, kFtnUnknown, 0}, {3, 1, 2, 0}};
  for (const auto& a : cases) {
    char buf[80];
    a.print(buf, "fidonet", 2);
    // Fields that no case uses, so a value left over from before the call would show up in the
    // comparison.
    ftn_node_address b(9, 9, 9, 9);
    char domain[41];
    b.set(buf, domain, sizeof domain);
    EXPECT_EQ(raw(b), raw(a)) << buf;
    EXPECT_STREQ(domain, "fidonet");
  }
}

TEST(FtnNodeAddress, Match) {
  // Wildcards count on the pattern's side alone, so swapping the two addresses can change the
  // answer. Unknown is an ordinary value here: it equals itself and matches no number, so 200
  // fails against an unknown node.
  struct Case {
    const char* label;
    ftn_node_address a;
    ftn_node_address pattern;
    bool expected;
  } cases[] = {
      {"equal", {2, 100, 200, 1}, {2, 100, 200, 1}, true},
      {"all wildcards", {2, 100, 200, 1}, {kFtnAny, kFtnAny, kFtnAny, kFtnAny}, true},
      {"zone pattern matches", {2, 100, 200, 1}, {2, kFtnAny, kFtnAny, kFtnAny}, true},
      {"zone pattern refuses another zone", {1, 100, 200, 1}, {2, kFtnAny, kFtnAny, kFtnAny}, false},
      {"point differs", {2, 100, 200, 1}, {2, 100, 200, 0}, false},
      {"unknown matches only unknown", {2, 100, 200, 1}, {2, 100, kFtnUnknown, 1}, false},
      {"unknown against unknown", {2, 100, kFtnUnknown, 1}, {2, 100, kFtnUnknown, 1}, true},
      {"a wildcard in the address is no wildcard", {2, kFtnAny, 200, 1}, {2, 100, 200, 1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.a.match(c.pattern), c.expected);
  }
}

TEST(FtnNodeAddress, Compare) {
  // The size of the result names the first field that differs, 1 zone, 2 net, 3 node, 4 point, and
  // its sign gives the order. For 2:101/1 against 2:100/9 the net decides, so the result is 2
  // although node 1 is below 9.
  struct Case {
    const char* label;
    ftn_node_address a;
    ftn_node_address b;
    int expected;
  } cases[] = {
      {"equal", {2, 100, 200, 1}, {2, 100, 200, 1}, 0},
      {"node smaller", {2, 100, 200, 0}, {2, 100, 201, 0}, -3},
      {"zone greater", {3, 1, 1, 0}, {2, 1, 1, 0}, 1},
      {"net decides before node", {2, 101, 1, 0}, {2, 100, 9, 0}, 2},
      {"point", {2, 1, 1, 0}, {2, 1, 1, 1}, -4},
      {"unsigned: wildcard sorts high", {kFtnAny, 1, 1, 0}, {1, 1, 1, 0}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.a.compare(c.b), c.expected);
    // Neither 0 nor a field number, so the check below proves that the call stores the field, also
    // for equal addresses. It is stored without the sign.
    int field = -1;
    EXPECT_EQ(c.a.compare(c.b, field), c.expected);
    EXPECT_EQ(field, c.expected < 0 ? -c.expected : c.expected);
  }
}

TEST(FtnNodeAddress, StreamForm) {
  TempDir dir;
  std::string path = dir.file("a.bin");
  {
    yfile f;
    f.fopen(path.c_str(), "wb");
    EXPECT_TRUE(ftn_node_address(2, 5020, 0x1234, 7).write_to(f));
    f.fclose();
  }
  // Four 16-bit fields, low byte first: 5020 is 0x139C and is written as 9c 13. The explicit
  // length of 8 is needed because the text contains zero bytes, at which a plain literal would
  // end.
  EXPECT_EQ(TempDir::read(path), std::string("\x02\x00\x9c\x13\x34\x12\x07\x00", 8));
  yfile f;
  f.fopen(path.c_str(), "rb");
  ftn_node_address a;
  EXPECT_TRUE(a.read_from(f));
  EXPECT_EQ(raw(a), "2:5020/4660.7");
  // Nothing more in the file: a clean failure, the address as it was.
  EXPECT_FALSE(a.read_from(f));
  // The file holds exactly one record, so the second read starts at its end. The failure must show
  // in the status and must not leave half-read fields.
  EXPECT_EQ(f.status, platform::kStatusEndOfFile);
  EXPECT_EQ(raw(a), "2:5020/4660.7");
}

// ---- ftn_full_address ----------------------------------------------------------

TEST(FtnFullAddress, Parse) {
  const std::string long_domain(300, 'd');
  // The same scan as for the plain address, with differences in the domain: it is not cut to a
  // fixed size, "*" sets it to "*" as well, and a control character such as \x01 stays part of it,
  // although a tab still ends the word.
  struct Case {
    const char* label;
    std::string text;
    const char* expected;
    std::string domain;  // it starts as "keep"
  } cases[] = {
      {"empty text changes nothing", "", "2:100/200.1", "keep"},
      {"garbage changes nothing", "abc", "2:100/200.1", "keep"},
      {"a leading blank ends the scan", " 3:1/1", "2:100/200.1", "keep"},
      {"overflowing numbers are unknown", "70000:1/1", "?:1/1.0", ""},
      {"a long domain is kept whole", long_domain + "#3:1/1", "3:1/1.0", long_domain},
      {"a long domain behind is kept whole", "3:1/1@" + long_domain, "3:1/1.0", long_domain},
      {"full address", "2:5020/100.7@fidonet", "2:5020/100.7", "fidonet"},
      {"domain in front", "fidonet#2:5020/100", "2:5020/100.0", "fidonet"},
      {"a zone without a domain empties it", "3:1/1", "3:1/1.0", ""},
      {"relative forms keep the domain", "300/5", "2:300/5.0", "keep"},
      {"'*' is also the domain", "*", "*:*/*.*", "*"},
      {"'*' then a domain", "*@fidonet", "*:*/*.*", "fidonet"},
      {"control characters do not end the word", "3:1/1@do\x01main", "3:1/1.0", "do\x01main"},
      {"a tab ends the word", "3:1/1@dom\tx", "3:1/1.0", "dom"},
      {"'<' without a domain empties it", "3:100/200<", "3:100/200.1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ftn_full_address a;
    a.set_address(kBase);
    a.domain = "keep";
    // The return value is the domain text as it stands after the call, so the '<' row needs no
    // separate case here.
    EXPECT_EQ(std::string(a.parse(c.text.c_str())), c.domain);
    EXPECT_EQ(raw(a), c.expected);
    EXPECT_EQ(std::string(a.domain.text()), c.domain);
  }
}

TEST(FtnFullAddress, ConstructionAndAssignment) {
  ftn_full_address empty;
  EXPECT_EQ(raw(empty), "0:0/0.0");
  EXPECT_STREQ(empty.domain.text(), "");

  ftn_full_address a("2:5020/100.7@fidonet");
  EXPECT_EQ(raw(a), "2:5020/100.7");
  EXPECT_STREQ(a.domain.text(), "fidonet");

  ftn_full_address copy(a);
  EXPECT_EQ(raw(copy), "2:5020/100.7");
  EXPECT_STREQ(copy.domain.text(), "fidonet");

  // The cast selects construction from the bare fields; passing the object itself would copy the
  // domain too.
  ftn_full_address fields_only(static_cast<const ftn_node_address&>(a));
  EXPECT_EQ(raw(fields_only), "2:5020/100.7");
  EXPECT_STREQ(fields_only.domain.text(), "");

  ftn_full_address b("1:1/1@other");
  // Takes over the four fields and leaves "other" in place, in contrast to the assignment below,
  // which replaces fields and domain together.
  b.set_address(a);
  EXPECT_EQ(raw(b), "2:5020/100.7");
  EXPECT_STREQ(b.domain.text(), "other");
  b = ftn_full_address("3:3/3@third");
  EXPECT_EQ(raw(b), "3:3/3.0");
  EXPECT_STREQ(b.domain.text(), "third");
  const ftn_full_address& same = b;
  // An assignment of the object to itself through an alias: the domain must survive, which it
  // would not if the old text were released before being copied.
  b = same;
  EXPECT_STREQ(b.domain.text(), "third");

  // The fields restart from zero and the domain "third" is dropped, so nothing of the earlier
  // address shows through. The wildcard call below likewise sets the fields and leaves the domain
  // empty.
  b.set("5");
  EXPECT_EQ(raw(b), "0:0/5.0");
  EXPECT_STREQ(b.domain.text(), "");
  b.set_all(kFtnAny);
  EXPECT_EQ(raw(b), "*:*/*.*");
  EXPECT_STREQ(b.domain.text(), "");
}

TEST(FtnFullAddress, Print) {
  ftn_full_address a("2:5020/100.7@fidonet");
  // The form numbers differ from those of ftn_node_address: here 0 puts the domain in front and 1
  // and 2 put it behind, whereas there 0 prints no domain and 1 puts it in front.
  EXPECT_STREQ(a.print(0), "fidonet#2:5020/100.7");
  EXPECT_STREQ(a.print(1), "2:5020/100.7@fidonet");
  EXPECT_STREQ(a.print(2), "2:5020/100.7@fidonet");
  a.domain = "";
  EXPECT_STREQ(a.print(0), "2:5020/100.7");
  // Net 0 prints as an empty text here too, and the domain does not appear on its own.
  a.set("fidonet#2:0/1");
  EXPECT_STREQ(a.print(0), "");
}

TEST(FtnFullAddress, MatchAndCompare) {
  // The fields must match and then the domains, ignoring case. The pattern "*" accepts everything
  // because reading it sets the domain to "*" as well as the four fields. An empty pattern domain
  // is no wildcard: it refuses "fidonet".
  struct MatchCase {
    const char* label;
    const char* a;
    const char* pattern;
    bool expected;
  } matches[] = {
      {"empty domains", "2:1/1", "2:1/1", true},
      {"a domain against none", "2:1/1@fidonet", "2:1/1", false},
      {"domains ignore case", "2:1/1@FidoNet", "2:1/1@fidonet", true},
      {"a '*' domain matches any", "2:1/1@fidonet", "2:1/1@*", true},
      {"the pattern '*' matches everything", "2:1/1.5@fidonet", "*", true},
      {"fields still decide", "2:1/1@fidonet", "2:1/2@*", false},
      {"the address's '*' domain is no wildcard", "2:1/1@*", "2:1/1@fidonet", false},
  };
  for (const auto& c : matches) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ftn_full_address(c.a).match(ftn_full_address(c.pattern)), c.expected);
  }

  // The domain is a fifth key behind the four fields, so it gives 5 or -5 and counts just when
  // those are equal: 2:1/1@zeta against 2:1/2@alpha is -3 by the node. An empty domain sorts
  // before "alpha".
  struct CompareCase {
    const char* label;
    const char* a;
    const char* b;
    bool ignore_domain;
    int expected;
  } compares[] = {
      {"equal with domains ignoring case", "2:1/1@Fido", "2:1/1@fido", false, 0},
      {"domain greater", "2:1/1@zeta", "2:1/1@alpha", false, 5},
      {"domain smaller", "2:1/1", "2:1/1@alpha", false, -5},
      {"domain ignored", "2:1/1@zeta", "2:1/1@alpha", true, 0},
      {"fields decide first", "2:1/1@zeta", "2:1/2@alpha", false, -3},
  };
  for (const auto& c : compares) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ftn_full_address(c.a).compare(ftn_full_address(c.b), c.ignore_domain), c.expected);
  }
}

TEST(FtnFullAddress, StreamForm) {
  TempDir dir;
  std::string path = dir.file("a.bin");
  {
    yfile f;
    f.fopen(path.c_str(), "wb");
    EXPECT_TRUE(ftn_full_address("2:5020/100.7@fidonet").write_to(f));
    EXPECT_TRUE(ftn_full_address("1:1/1").write_to(f));
    f.fclose();
  }
  std::string bytes = TempDir::read(path);
  // Eight bytes of fields, a 4-byte length of 7 with the low byte first, then the seven letters
  // and a terminator that the length does not count: 8 + 4 + 8 = 20. The literal is split before
  // "fidonet" because 'f' is a hex digit and would otherwise become part of the \x00 escape.
  EXPECT_EQ(bytes.substr(0, 20), std::string("\x02\x00\x9c\x13\x64\x00\x07\x00\x07\x00\x00\x00" "fidonet\0", 20));
  // The second record has an empty domain and still carries the length and the terminator: 8 + 4 +
  // 1 = 13 bytes.
  EXPECT_EQ(bytes.size(), 20u + 13u);
  {
    yfile f;
    f.fopen(path.c_str(), "rb");
    // The second object starts with other fields and a domain, so the read must also empty the
    // domain and not just fill in the fields.
    ftn_full_address a, b("9:9/9@x");
    EXPECT_TRUE(a.read_from(f));
    EXPECT_TRUE(b.read_from(f));
    EXPECT_STREQ(a.print(1), "2:5020/100.7@fidonet");
    EXPECT_STREQ(b.print(1), "1:1/1");
  }

  // Cut anywhere inside the first record: a clean failure that leaves the
  // object as it was.
  for (size_t cut = 0; cut < 20; ++cut) {
    SCOPED_TRACE(cut);
    // The cuts fall within the fields (0 to 7 bytes), the length (8 to 11) and the domain text (12
    // to 19). With 19 bytes just the terminator is missing, and the read still has to fail.
    std::string short_path = dir.write("cut.bin", bytes.substr(0, cut));
    yfile f;
    f.fopen(short_path.c_str(), "rb");
    ftn_full_address a("9:9/9@x");
    EXPECT_FALSE(a.read_from(f));
    EXPECT_EQ(f.status, platform::kStatusEndOfFile);
    // Checks fields and domain together: fields read before the cut was noticed must not reach the
    // object.
    EXPECT_STREQ(a.print(1), "9:9/9@x");
  }
}
