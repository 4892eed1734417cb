// The transfer codecs against Python's base64, binascii, quopri and
// email.header modules on random data, both ways: what the program encodes
// Python must read, and what Python encodes the program must read. Skipped
// where python3 is not installed.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/compose/ctlinfo.h"
#include "app/text/codecs.h"
#include "app/text/kludges_header.h"
#include "support/python_ref.h"
#include "support/tempdir.h"

namespace {

class PythonReference : public ::testing::Test {
 protected:
  std::mt19937 rng{4106};

  void SetUp() override {
    if (PythonProgram().empty()) GTEST_SKIP() << "python3 is not installed";
  }

  std::vector<std::string> Py(const std::string& body, const std::vector<std::string>& inputs) {
    std::vector<std::string> outputs;
    std::string error;
    EXPECT_TRUE(RunPython(body, inputs, outputs, &error)) << error;
    outputs.resize(inputs.size());
    return outputs;
  }

  // Random bytes, each drawn from [low, high] when given.
  std::string Bytes(size_t n, int low = 0, int high = 255) {
    std::uniform_int_distribution<int> byte(low, high);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(byte(rng));
    return s;
  }

  // Every length up to 140, and a few of the import's lines at once.
  std::vector<std::string> Samples() {
    std::vector<std::string> samples;
    for (size_t n = 0; n <= 140; ++n) samples.push_back(Bytes(n));
    for (size_t n : {kBase64LineBytes * 3, size_t{1000}, size_t{4099}}) samples.push_back(Bytes(n));
    return samples;
  }
};

std::string Decode(const code_engines& engine, const std::string& in) {
  std::vector<char> out(in.size() + 1);
  char* end = engine.decode(out.data(), in.c_str());
  return std::string(out.data(), end);
}

std::string Base64(const std::string& bytes) {
  std::vector<char> out(base64_encoded_size(bytes.size()));
  char* end = base64_engine().encode(out.data(), bytes.data(), bytes.size());
  return std::string(out.data(), end);
}

std::string UuLine(const std::string& bytes) {
  char out[kUuLineSize];
  char* end = uuencode_line(out, bytes.data(), bytes.size());
  return std::string(out, end);
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  return s;
}

TEST_F(PythonReference, Base64BothWays) {
  const std::vector<std::string> samples = Samples();
  const std::vector<std::string> theirs = Py("return base64.b64encode(b)", samples);
  std::vector<std::string> ours;
  for (size_t i = 0; i < samples.size(); ++i) {
    SCOPED_TRACE(samples[i].size());
    ours.push_back(Base64(samples[i]));
    EXPECT_EQ(ours.back(), theirs[i]);
    EXPECT_EQ(Decode(base64_engine(), theirs[i]), samples[i]);
  }
  const std::vector<std::string> back = Py("return base64.b64decode(b, validate=True)", ours);
  for (size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(back[i], samples[i]) << samples[i].size();
}

TEST_F(PythonReference, QuotedPrintableFromPython) {
  // Python's encoder writes soft line breaks, which the callers remove
  // before the escapes are decoded; in the header form "_" stands for a
  // blank, which the encoded-word reader turns back first. Text-like
  // samples give Python plain characters and blanks to leave alone.
  std::vector<std::string> samples = Samples();
  for (size_t n = 0; n <= 140; n += 7) samples.push_back(Bytes(n, 0x20, 0x7E));
  const std::vector<std::string> body =
      Py("return binascii.b2a_qp(b, quotetabs=False, istext=False, header=False)", samples);
  const std::vector<std::string> header =
      Py("return binascii.b2a_qp(b, quotetabs=True, istext=False, header=True)", samples);
  const std::vector<std::string> quopri_text = Py("return quopri.encodestring(b, quotetabs=True)", samples);
  for (size_t i = 0; i < samples.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Decode(quoted_printable_engine(), Replace(body[i], "=\n", "")), samples[i]);
    EXPECT_EQ(Decode(quoted_printable_engine(), Replace(Replace(header[i], "=\n", ""), "_", " ")), samples[i]);
    // quopri keeps the sample's own line ends as they are.
    EXPECT_EQ(Decode(quoted_printable_engine(), Replace(quopri_text[i], "=\n", "")), samples[i]);
  }
}

TEST_F(PythonReference, UuencodeLinesBothWays) {
  std::vector<std::string> chunks;
  for (size_t n = 0; n <= kUuLineBytes; ++n) chunks.push_back(Bytes(n));
  for (int k = 0; k < 20; ++k) chunks.push_back(Bytes(kUuLineBytes));
  chunks.push_back(std::string(kUuLineBytes, '\0'));
  const std::vector<std::string> theirs = Py("return binascii.b2a_uu(b, backtick=True)", chunks);
  std::vector<std::string> ours;
  for (size_t i = 0; i < chunks.size(); ++i) {
    SCOPED_TRACE(chunks[i].size());
    ours.push_back(UuLine(chunks[i]));
    EXPECT_EQ(ours.back() + "\n", theirs[i]);
    EXPECT_EQ(ours.back().find(' '), std::string::npos);
  }
  const std::vector<std::string> back = Py("return binascii.a2b_uu(b)", ours);
  for (size_t i = 0; i < chunks.size(); ++i) EXPECT_EQ(back[i], chunks[i]) << chunks[i].size();
}

TEST_F(PythonReference, UudecodeFileOfPythonLines) {
  // Python's classic lines (blanks for 0, trailing blanks then stripped as
  // a mail system does) and its backquote lines both decode to the file.
  // The chunks of every file go to Python in one run per alphabet.
  TempDir tmp;
  std::vector<std::string> files, chunks;
  std::vector<size_t> first_chunk;
  for (size_t size : {size_t{0}, size_t{1}, size_t{44}, size_t{45}, size_t{46}, size_t{1000}}) {
    files.push_back(Bytes(size) + std::string(size % 7, '\0'));
    first_chunk.push_back(chunks.size());
    for (size_t at = 0; at < files.back().size(); at += kUuLineBytes)
      chunks.push_back(files.back().substr(at, kUuLineBytes));
  }
  first_chunk.push_back(chunks.size());
  for (bool backtick : {false, true}) {
    std::vector<std::string> lines =
        Py(backtick ? "return binascii.b2a_uu(b, backtick=True)" : "return binascii.b2a_uu(b)", chunks);
    for (size_t f = 0; f < files.size(); ++f) {
      SCOPED_TRACE(std::to_string(files[f].size()) + (backtick ? " backquote" : " blank"));
      std::string text = "begin 644 py.bin\n";
      for (size_t c = first_chunk[f]; c < first_chunk[f + 1]; ++c) {
        std::string line = lines[c];
        if (!line.empty()) line.pop_back();
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + "\n";
      }
      text += (backtick ? "`\n" : "\n") + std::string("end\n");
      std::string input = tmp.write("py.uue", text);
      char result[260];
      std::snprintf(result, sizeof result, "%s/", tmp.path().c_str());
      UudecodeFile(input.c_str(), result);
      EXPECT_EQ(std::string(result), tmp.file("py.bin"));
      EXPECT_EQ(TempDir::read(tmp.file("py.bin")), files[f]);
    }
  }
}

// Code page 437 texts without control characters, not starting with a
// blank (Python's reader drops leading blanks of a header).
std::string LocalText(std::mt19937& rng, size_t n) {
  std::uniform_int_distribution<int> byte(0x20, 0xFE);
  std::string s;
  while (s.size() < n) {
    int c = byte(rng);
    if (c == 0x7F || (s.empty() && c == ' ')) continue;
    s += static_cast<char>(c);
  }
  return s;
}

TEST_F(PythonReference, EncodedWordsWeWritePythonReads) {
  std::vector<std::string> texts;
  for (size_t n = 1; n <= 12; ++n)
    for (int k = 0; k < 5; ++k) texts.push_back(LocalText(rng, n));
  texts.push_back("Ab\x82");
  texts.push_back("J\x94rg M\x81ller");
  texts.push_back("a=b?c_d \x80");
  std::vector<std::string> encoded;
  for (const std::string& t : texts) {
    std::vector<char> out(Rfc2047EncodedSize(t.size()));
    encoded.push_back(Rfc2047Encode(out.data(), t.c_str()));
  }
  const std::vector<std::string> back = Py(
      "return b''.join((p.encode('ascii') if isinstance(p, str) else p) if c is None "
      "else p.decode(c).encode('cp437') for p, c in email.header.decode_header(b.decode('ascii')))",
      encoded);
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(back[i], texts[i]) << encoded[i];
}

TEST_F(PythonReference, EncodedWordsPythonWritesWeRead) {
  // Python folds long headers between its words; unfolding takes the line
  // ends out and leaves the blanks, which fall away between two words.
  // Python's own line length (78) lets a first word run past the 75
  // characters an encoded word may have, so its lines are asked to be 75.
  std::vector<std::string> latin1, local;
  for (size_t n = 1; n <= 90; n += 3) {
    std::string l = Bytes(n, 0x20, 0xFF);
    for (char& c : l)
      if (static_cast<unsigned char>(c) >= 0x7F && static_cast<unsigned char>(c) < 0xA0) c = 'x';
    latin1.push_back(l);
    local.push_back(LocalText(rng, n));
  }
  const std::vector<std::string> q =
      Py("return email.header.Header(b.decode('latin-1'), 'iso-8859-1').encode(maxlinelen=75).encode('ascii')", latin1);
  const std::vector<std::string> b =
      Py("return email.header.Header(b.decode('cp437'), 'utf-8').encode(maxlinelen=75).encode('ascii')", local);
  auto decode = [](const std::string& field) {
    std::string unfolded = Replace(field, "\n", "");
    std::vector<char> out(unfolded.size() + 1);
    DecodeEncodedWords(out.data(), unfolded.c_str());
    return std::string(out.data());
  };
  for (size_t i = 0; i < latin1.size(); ++i) {
    EXPECT_EQ(decode(q[i]), latin1[i]) << q[i];
    EXPECT_EQ(decode(b[i]), local[i]) << b[i];
  }
}

}  // namespace
