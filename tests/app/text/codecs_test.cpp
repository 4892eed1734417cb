// The transfer codecs: base64 and quoted-printable decoding on the vectors
// of RFC 2045, 2047 and 4648 and on malformed input (each output buffer
// exactly as large as the decoders promise, so that an overrun shows under
// the sanitizers), base64 encoding, round trips on random bytes, and the
// uuencode file decoder on real files: begin and end lines, stripped
// trailing blanks, "table" alphabets, truncated bodies and file names that
// try to leave the directory.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/text/codecs.h"
#include "support/tempdir.h"

namespace {

using namespace std::string_literals;

// Decodes into a buffer of exactly strlen(in) + 1 bytes and checks that the
// returned position is the terminator.
std::string Decode(const code_engines& engine, const std::string& in) {
  std::vector<char> out(std::strlen(in.c_str()) + 1, '\x7F');
  char* end = engine.decode(out.data(), in.c_str());
  EXPECT_GE(end, out.data());
  EXPECT_LT(end, out.data() + out.size());
  EXPECT_EQ(*end, 0);
  return std::string(out.data(), end);
}

std::string DecodeInPlace(const code_engines& engine, const std::string& in) {
  std::vector<char> buf(in.c_str(), in.c_str() + std::strlen(in.c_str()) + 1);
  char* end = engine.decode(buf.data(), buf.data());
  return std::string(buf.data(), end);
}

std::string Encode(const std::string& bytes) {
  std::vector<char> out(base64_encoded_size(bytes.size()), '\x7F');
  char* end = base64_engine().encode(out.data(), bytes.data(), bytes.size());
  EXPECT_EQ(end, out.data() + out.size() - 1);
  EXPECT_EQ(*end, 0);
  return std::string(out.data(), end);
}

struct DecodeCase {
  const char* label;
  std::string in;
  std::string want;
};

TEST(Base64Decode, Table) {
  const DecodeCase cases[] = {
      {"empty", "", ""},
      {"lone equals sign", "=", ""},
      {"padding only", "====", ""},
      {"one character: six bits dropped", "T", ""},
      {"padding first", "=TWFu", ""},
      {"two characters", "TQ", "M"},
      {"two characters and padding", "TQ==", "M"},
      {"one padding character", "TWE=", "Ma"},
      {"missing padding", "TWE", "Ma"},
      {"text after padding ignored", "TWE=TWFu", "Ma"},
      {"Man", "TWFu", "Man"},
      {"stops at a blank", "TWFu TWFu", "Man"},
      {"blank inside a group", "TW Fu", "M"},
      {"stops at CR LF", "TWFu\r\nTWFu", "Man"},
      {"stops at LF", "TWFu\nTWFu", "Man"},
      {"invalid character", "TW*Fu", "M"},
      {"URL-safe characters are not ours", "-_-_", ""},
      {"eight-bit character", "\xC3TWFu", ""},
      {"eight-bit character later", "TWFu\xA9", "Man"},
      {"all bits set", "////", "\xFF\xFF\xFF"},
      {"zero bytes", "AAAA", "\0\0\0"s},
      {"plus and slash", "+/+/", "\xFB\xFF\xBF"},
      {"RFC 4648 f", "Zg==", "f"},
      {"RFC 4648 fo", "Zm8=", "fo"},
      {"RFC 4648 foo", "Zm9v", "foo"},
      {"RFC 4648 foob", "Zm9vYg==", "foob"},
      {"RFC 4648 fooba", "Zm9vYmE=", "fooba"},
      {"RFC 4648 foobar", "Zm9vYmFy", "foobar"},
      {"RFC 2047 first word", "SWYgeW91IGNhbiByZWFkIHRoaXMgeW8=", "If you can read this yo"},
      {"RFC 2047 second word", "dSB1bmRlcnN0YW5kIHRoZSBleGFtcGxlLg==", "u understand the example."},
  };
  base64_engine engine;
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Decode(engine, c.in), c.want);
    EXPECT_EQ(DecodeInPlace(engine, c.in), c.want);
  }
}

TEST(QuotedPrintableDecode, Table) {
  const DecodeCase cases[] = {
      {"empty", "", ""},
      {"lone equals sign", "=", "="},
      {"two equals signs", "==", "=="},
      {"equals sign and one digit at the end", "=4", "=4"},
      {"second character not hexadecimal", "=4G", "=4G"},
      {"first character not hexadecimal", "=G4", "=G4"},
      {"final equals sign", "abc=", "abc="},
      {"equals sign before an escape", "==41", "=A"},
      {"escaped equals sign", "a=3Db", "a=b"},
      {"escape then lone equals sign", "=3D=", "=="},
      {"upper-case escapes", "=C3=A9", "\xC3\xA9"},
      {"lower-case escapes", "=c3=a9", "\xC3\xA9"},
      {"mixed case", "=cA", "\xCA"},
      {"zero byte", "=00x", "\0x"s},
      {"underscore left alone", "a_b", "a_b"},
      {"soft line break left alone", "line=\r\nnext", "line=\r\nnext"},
      {"blank after equals sign", "= 41", "= 41"},
      {"RFC 2047 name", "Keld_J=F8rn_Simonsen", "Keld_J\xF8rn_Simonsen"},
      {"RFC 2047 accent", "Andr=E9", "Andr\xE9"},
      {"eight-bit characters copied", "\xE9=E9", "\xE9\xE9"},
  };
  quoted_printable_engine engine;
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Decode(engine, c.in), c.want);
    EXPECT_EQ(DecodeInPlace(engine, c.in), c.want);
  }
}

TEST(Base64Encode, Table) {
  const DecodeCase cases[] = {
      {"no bytes", "", ""},
      {"one zero byte", "\0"s, "AA=="},
      {"one byte", "M", "TQ=="},
      {"two bytes", "Ma", "TWE="},
      {"three bytes", "Man", "TWFu"},
      {"RFC 4648 foob", "foob", "Zm9vYg=="},
      {"RFC 4648 fooba", "fooba", "Zm9vYmE="},
      {"RFC 4648 foobar", "foobar", "Zm9vYmFy"},
      {"high bytes", "\xFB\xFF\xBF", "+/+/"},
      {"all bits set", "\xFF\xFF\xFF\xFF", "/////w=="},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Encode(c.in), c.want);
  }
}

TEST(Base64Encode, ImportPieceIsOneLineOfSeventyTwo) {
  std::string piece(kBase64LineBytes, '\0');
  for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<char>(i * 37 + 1);
  std::string line = Encode(piece);
  EXPECT_EQ(line.size(), 72u);
  EXPECT_EQ(line.find('='), std::string::npos);
}

TEST(UuencodeLine, CountCharacterAndNoBlanks) {
  // A 100-byte file is two lines of 45 ('M'), one of 10 ('*') and the
  // backquote line before "end"; zero values are backquotes, never blanks
  // that a mail system would strip.
  struct Case {
    std::string bytes;
    std::string want;
  } cases[] = {
      {"", "`"},
      {"Cat", "#0V%T"},
      {std::string(3, '\0'), "#````"},
      {std::string(10, 'x'), "*>'AX>'AX>'AX>```"},
  };
  char out[kUuLineSize];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(std::string(out, uuencode_line(out, c.bytes.data(), c.bytes.size())), c.want);
  }
  std::string full(kUuLineBytes + 5, '\0');
  char* end = uuencode_line(out, full.data(), full.size());
  EXPECT_EQ(std::string(out, end), "M" + std::string(60, '`'));
}

std::string RandomBytes(std::mt19937& rng, size_t n) {
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

TEST(Codecs, RoundTripsOnRandomBytes) {
  std::mt19937 rng(4106);
  base64_engine b64;
  quoted_printable_engine qp;
  for (size_t n = 0; n <= 300; ++n) {
    SCOPED_TRACE(n);
    std::string bytes = RandomBytes(rng, n);
    EXPECT_EQ(Decode(b64, Encode(bytes)), bytes);
    // Every byte escaped, the digits' case chosen at random.
    std::string escaped;
    for (char c : bytes) {
      char hex[4];
      std::snprintf(hex, sizeof hex, rng() & 1 ? "=%02X" : "=%02x", static_cast<unsigned char>(c));
      escaped += hex;
    }
    EXPECT_EQ(Decode(qp, escaped), bytes);
  }
  // Pieces encoded line by line decode line by line to the same bytes.
  std::string file = RandomBytes(rng, 1000), back;
  for (size_t at = 0; at < file.size(); at += kBase64LineBytes) {
    std::string line = Encode(file.substr(at, kBase64LineBytes));
    back += Decode(b64, line);
  }
  EXPECT_EQ(back, file);
}

// ---- uuencode -----------------------------------------------------------------

// The classic alphabet with a blank for 0, the common one with a backquote,
// and the lower-case one that needs a "table" block.
const std::string kBlankAlphabet = [] {
  std::string s;
  for (int c = 32; c <= 95; ++c) s += static_cast<char>(c);
  return s;
}();
const std::string kBackquoteAlphabet = "`" + kBlankAlphabet.substr(1);
const std::string kXxAlphabet = "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Data lines of 45 bytes, one line end each.
std::string UuBody(const std::string& bytes, const std::string& alphabet, const char* eol = "\n") {
  std::string out;
  for (size_t at = 0; at < bytes.size(); at += 45) {
    std::string chunk = bytes.substr(at, 45);
    out += alphabet[chunk.size()];
    while (chunk.size() % 3) chunk += '\0';
    for (size_t i = 0; i < chunk.size(); i += 3) {
      unsigned a = static_cast<unsigned char>(chunk[i]), b = static_cast<unsigned char>(chunk[i + 1]),
               c = static_cast<unsigned char>(chunk[i + 2]);
      out += alphabet[a >> 2];
      out += alphabet[(a & 3) << 4 | b >> 4];
      out += alphabet[(b & 15) << 2 | c >> 6];
      out += alphabet[c & 63];
    }
    out += eol;
  }
  return out;
}

// What a mail system does to lines: trailing characters c removed.
std::string StripTrailing(const std::string& text, char c) {
  std::string out, line;
  for (char ch : text) {
    if (ch == '\n') {
      while (!line.empty() && line.back() == c) line.pop_back();
      out += line + "\n";
      line.clear();
    } else {
      line += ch;
    }
  }
  return out + line;
}

class Uudecode : public ::testing::Test {
 protected:
  TempDir tmp;
  std::mt19937 rng{20240106};

  // Runs the decoder on text with the temp directory (plus `slash`) as the
  // output directory; returns the result text.
  std::string Run(const std::string& text, const std::string& slash = "/") {
    std::string input = tmp.write("input.txt", text);
    return RunFile(input, tmp.path() + slash);
  }
  std::string RunFile(const std::string& input, const std::string& dir) {
    char buf[260];
    std::snprintf(buf, sizeof buf, "%s", dir.c_str());
    EXPECT_EQ(UudecodeFile(input.c_str(), buf), 0);
    return buf;
  }
  std::string Out(const std::string& name) { return tmp.file(name); }
  bool Exists(const std::string& name) { return std::filesystem::exists(Out(name)); }
};

TEST_F(Uudecode, NothingToDecode) {
  const std::string body = UuBody("some bytes", kBackquoteAlphabet);
  struct Case {
    const char* label;
    std::string text;
  } cases[] = {
      {"empty file", ""},
      {"no begin line", "Hello\nThis is not encoded\n" + body + "end\n"},
      {"begin without mode or name", "begin\n" + body + "end\n"},
      {"begin without a name", "begin 644\n" + body + "end\n"},
      {"begin with a blank name", "begin 644   \n" + body + "end\n"},
      {"name is ..", "begin 644 ..\n" + body + "end\n"},
      {"name is a directory path", "begin 644 sub/\n" + body + "end\n"},
      {"begin is case-sensitive", "BEGIN 644 x.bin\n" + body + "end\n"},
      {"begin-base64 is another format", "begin-base64 644 x.bin\n" + body + "end\n"},
      {"table block runs to the end", "table\n" + kBlankAlphabet.substr(0, 32) + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Run(c.text), "");
  }
  EXPECT_FALSE(Exists("x.bin"));
  EXPECT_EQ(RunFile(tmp.file("missing.txt"), tmp.path() + "/"), "");
}

TEST_F(Uudecode, FullLinesDecodeByteForByte) {
  std::string bytes = RandomBytes(rng, 45 * 4 + 20);
  std::string body = UuBody(bytes, kBackquoteAlphabet);
  EXPECT_EQ(body[0], 'M');
  EXPECT_EQ(body.find('\n'), 61u);
  std::string text = "From: someone\n\nsection 1 of 1\n  begin 644 data.bin\n" + body + "`\nend\n";
  EXPECT_EQ(Run(text), Out("data.bin"));
  EXPECT_EQ(TempDir::read(Out("data.bin")), bytes);
}

TEST_F(Uudecode, BodyVariants) {
  // Zero bytes at the ends of lines give trailing blanks in the classic
  // alphabet, which mail systems strip.
  std::string zeros = RandomBytes(rng, 60) + std::string(30, '\0') + RandomBytes(rng, 40) + std::string(10, '\0');
  std::string plain = RandomBytes(rng, 100);
  struct Case {
    const char* label;
    std::string bytes;
    std::string body;
  } cases[] = {
      {"stripped trailing blanks padded back", zeros, StripTrailing(UuBody(zeros, kBlankAlphabet), ' ')},
      {"CR LF line ends", plain, UuBody(plain, kBackquoteAlphabet, "\r\n")},
      {"empty, count-zero and stray lines passed over", plain,
       "\n" + UuBody(plain.substr(0, 45), kBackquoteAlphabet) + "`\nhello there\n\n" +
           UuBody(plain.substr(45), kBackquoteAlphabet) + "` \n"},
      {"no data lines", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove(Out("v.bin"));
    EXPECT_EQ(Run("begin 600 v.bin\n" + c.body + "end\n"), Out("v.bin"));
    EXPECT_EQ(TempDir::read(Out("v.bin")), c.bytes);
  }
}

TEST_F(Uudecode, EndLineForms) {
  std::string bytes = RandomBytes(rng, 50);
  std::string body = UuBody(bytes, kBackquoteAlphabet);
  for (const char* end : {"end", "END", "end  ", "end of file", "end\r"}) {
    SCOPED_TRACE(end);
    std::string after = UuBody("more", kBackquoteAlphabet);
    EXPECT_EQ(Run("begin 644 e.bin\n" + body + end + "\n" + after), Out("e.bin"));
    EXPECT_EQ(TempDir::read(Out("e.bin")), bytes);
  }
}

TEST_F(Uudecode, TruncatedBodyKeepsBytesButNamesNoFile) {
  std::string bytes = RandomBytes(rng, 135);
  std::string body = UuBody(bytes, kBackquoteAlphabet);
  // Without "end" the bytes so far stay; a line cut in the middle is padded
  // and still gives its full count.
  EXPECT_EQ(Run("begin 644 cut.bin\n" + body), "");
  EXPECT_EQ(TempDir::read(Out("cut.bin")), bytes);
  EXPECT_EQ(Run("begin 644 cut.bin\n" + body.substr(0, 62 + 30)), "");
  std::string got = TempDir::read(Out("cut.bin"));
  ASSERT_EQ(got.size(), 90u);
  EXPECT_EQ(got.substr(0, 45 + 21), bytes.substr(0, 45 + 21));
}

TEST_F(Uudecode, TableAlphabet) {
  std::string bytes = RandomBytes(rng, 100) + std::string(2, '\0');
  std::string table = kXxAlphabet.substr(0, 32) + "\n" + kXxAlphabet.substr(32) + "  \n";
  // The table's first character pads lines whose tail was cut; "end"
  // still ends the file although "e" is a count character here.
  std::string body = StripTrailing(UuBody(bytes, kXxAlphabet), '+');
  ASSERT_NE(body, UuBody(bytes, kXxAlphabet));
  EXPECT_EQ(Run("Table\n" + table + "begin 644 xx.bin\n" + body + "end\n"), Out("xx.bin"));
  EXPECT_EQ(TempDir::read(Out("xx.bin")), bytes);
  // The standard alphabet is gone: its count character "#" is invalid now,
  // so the line is passed over.
  EXPECT_EQ(Run("table\n" + table + "begin 644 std.bin\n" + UuBody("abc", kBackquoteAlphabet) + "end\n"),
            Out("std.bin"));
  EXPECT_EQ(TempDir::read(Out("std.bin")), "");
}

TEST_F(Uudecode, OutputStaysInTheDirectory) {
  std::string bytes = "contents";
  std::string body = UuBody(bytes, kBackquoteAlphabet) + "end\n";
  struct Case {
    const char* label;
    const char* name;
    const char* slash;
    const char* file;
  } cases[] = {
      {"parent directory", "../escape.bin", "/", "escape.bin"},
      {"absolute path", "/tmp/abs.bin", "/", "abs.bin"},
      {"DOS path", "C:\\DOS\\dos.bin", "/", "dos.bin"},
      {"drive only", "C:drive.bin", "/", "drive.bin"},
      {"directory without separator", "plain.bin", "", "plain.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Run("begin 644 " + std::string(c.name) + "\n" + body, c.slash), Out(c.file));
    EXPECT_EQ(TempDir::read(Out(c.file)), bytes);
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(tmp.path()).parent_path() / "escape.bin"));
}

TEST_F(Uudecode, OutputThatCannotBeWritten) {
  std::string text = "begin 644 x.bin\n" + UuBody("abc", kBackquoteAlphabet) + "end\n";
  std::string input = tmp.write("input.txt", text);
  EXPECT_EQ(RunFile(input, tmp.path() + "/no/such/dir/"), "");
  // A directory so long that the path does not fit in 260 bytes.
  EXPECT_EQ(RunFile(input, "/" + std::string(255, 'd')), "");
  EXPECT_EQ(RunFile(input, "/" + std::string(254, 'd') + "/"), "");
}

}  // namespace
