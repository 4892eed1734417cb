// The nodelist entry record: the parser of a raw nodelist line, which the
// Version 7 and Yelvnode readers fill entries with.

#include "yall/nodelist_index.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// One raw line and the text expected in each field of the entry. The node number in the second
// column has no member here, because parse_line leaves the address alone.
struct LineCase {
  const char* what;
  const char* line;
  const char* status;
  const char* system;
  const char* location;
  const char* sysop;
  const char* phone;
  const char* baud;
  const char* flags;
};

// A field is stored only when the comma after it is there: ",1,S,L,O" fills the location but not
// the sysop. The baud field goes through a number, so "V.32" and an empty field give "0", while a
// line that ends before it leaves "".
const LineCase kLines[] = {
    {"every field", "Hub,100,Some_BBS,Some_City,Sys_Op,1-555-1234,9600,CM,XA", "Hub", "Some BBS", "Some City",
     "Sys Op", "1-555-1234", "9600", "CM,XA"},
    {"an ordinary node without flags", ",5,Node,Town,Sys_Op,-Unpublished-,300", "", "Node", "Town", "Sys Op",
     "-Unpublished-", "300", ""},
    {"two commas fill the status only", "Pvt,7,Name", "Pvt", "", "", "", "", "", ""},
    {"a baud field that is no number", "Zone,2,Sys,Loc,Op,Phone,V.32,XA", "Zone", "Sys", "Loc", "Op", "Phone", "0",
     "XA"},
    {"an empty baud field", ",1,S,L,O,P,", "", "S", "L", "O", "P", "0", ""},
    {"trailing blanks and a line end are dropped", ",1,S,L,O,P,2400,CM  \r\n", "", "S", "L", "O", "P", "2400", "CM"},
    {"a missing phone comma stops before the phone", ",1,S,L,O", "", "S", "L", "", "", "", ""},
};

TEST(NodelistRecord, ParseLine) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(c.what);
    ftn_nodelist_record r;
    r.set_address(ftn_node_address(1, 2, 3, 0));
    // parse_line takes a writable buffer, so the literal is copied first.
    std::string line = c.line;
    r.parse_line(line.data());
    EXPECT_STREQ(r.status, c.status);
    EXPECT_STREQ(r.system, c.system);
    EXPECT_STREQ(r.location, c.location);
    EXPECT_STREQ(r.sysop, c.sysop);
    EXPECT_STREQ(r.phone, c.phone);
    EXPECT_STREQ(r.baud, c.baud);
    EXPECT_STREQ(r.flags, c.flags);
    EXPECT_STREQ(r.address_text, "1:2/3") << "the address is the reader's";
  }
}

TEST(NodelistRecord, LongFieldsAreCutToTheirWidth) {
  ftn_nodelist_record r;
  // Each text is longer than its field. The results keep one byte for the closing zero: 79 of 100
  // for the system, 39 of 50 for the phone, 19 of 30 for the status.
  std::string line = "Hub,1," + std::string(100, 'S') + ",Loc," + std::string(90, 'O') + "," +
                     std::string(50, 'P') + ",99999999999999999999999," + std::string(120, 'F');
  r.parse_line(line.data());
  EXPECT_EQ(std::string(r.system), std::string(79, 'S'));
  EXPECT_EQ(std::string(r.sysop), std::string(79, 'O'));
  EXPECT_EQ(std::string(r.phone), std::string(39, 'P'));
  EXPECT_EQ(std::string(r.flags), std::string(79, 'F'));
  // The number is too large for any integer type in use, so only its fit in the field is checked,
  // not its digits.
  EXPECT_LT(std::string(r.baud).size(), sizeof r.baud);
  std::string status = std::string(30, 'K') + ",1,S";
  r.parse_line(status.data());
  EXPECT_EQ(std::string(r.status), std::string(19, 'K'));
}

TEST(NodelistRecord, CopyTakesEveryField) {
  ftn_nodelist_record a;
  std::string line = "Hub,1,S,L,O,P,300,CM";
  a.parse_line(line.data());
  a.set_address(ftn_node_address(2, 5020, 1, 4));
  // Copied before a is parsed again. If b shared text with a, its status would turn into "Pvt"
  // below.
  ftn_nodelist_record b = a;
  // assign returns the string itself, so data() is the buffer with the new text.
  a.parse_line(line.assign("Pvt,1,X").data());
  EXPECT_STREQ(b.status, "Hub");
  EXPECT_STREQ(b.flags, "CM");
  EXPECT_STREQ(b.address_text, "2:5020/1.4");
}

}  // namespace
