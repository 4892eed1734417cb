// The fuzz target of the transfer codecs. The input is taken three ways:
// as a text for the base64 and quoted-printable decoders (into buffers of
// exactly the size they promise, and in place), as bytes that must come
// back unchanged from base64 encoding and decoding, and as a text file for
// the uuencode decoder, whose result must name a file inside the directory
// it was given. Whatever the bytes, nothing may crash, hang, read or write
// outside a buffer or leak; a broken promise aborts.
//
// Run the libFuzzer binary (YELVAR_FUZZ=ON with clang) with -detect_leaks=0,
// for the reason given in jam_fuzz.cpp.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/text/codecs.h"
#include "fuzz_dir.h"

namespace {

namespace fs = std::filesystem;

class FuzzWorld {
 public:
  std::string input() const { return (dir_.path() / "input.txt").string(); }
  // A fresh, empty output directory for each run.
  std::string output_dir() const {
    std::error_code ec;
    fs::remove_all(dir_.path() / "out", ec);
    fs::create_directories(dir_.path() / "out");
    return (dir_.path() / "out").string() + "/";
  }

 private:
  FuzzDir dir_{"yelvar-fuzz-codecs-"};
};

FuzzWorld& world() {
  static FuzzWorld w;
  return w;
}

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "codecs fuzz: %s\n", what);
  std::abort();
}

void decode_text(const code_engines& engine, const std::string& text) {
  size_t n = std::strlen(text.c_str());
  std::vector<char> out(n + 1);
  char* end = engine.decode(out.data(), text.c_str());
  check(end >= out.data() && end <= out.data() + n && *end == 0, "decoder's end outside its output");
  std::vector<char> in_place(text.c_str(), text.c_str() + n + 1);
  char* end2 = engine.decode(in_place.data(), in_place.data());
  check(end2 - in_place.data() == end - out.data() &&
            std::memcmp(in_place.data(), out.data(), static_cast<size_t>(end - out.data())) == 0,
        "in-place decoding differs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorld& w = world();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  decode_text(base64_engine(), bytes);
  decode_text(quoted_printable_engine(), bytes);

  std::vector<char> encoded(base64_encoded_size(size));
  char* end = base64_engine().encode(encoded.data(), data, size);
  check(end == encoded.data() + encoded.size() - 1, "encoder's end not where promised");
  std::vector<char> decoded(encoded.size());
  char* dend = base64_engine().decode(decoded.data(), encoded.data());
  check(static_cast<size_t>(dend - decoded.data()) == size && std::memcmp(decoded.data(), data, size) == 0,
        "base64 round trip lost bytes");

  {
    std::ofstream f(w.input(), std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(size));
  }
  const std::string dir = w.output_dir();
  char result[260];
  std::snprintf(result, sizeof result, "%s", dir.c_str());
  UudecodeFile(w.input().c_str(), result);
  const size_t len = std::strlen(result);
  if (len) {
    check(len > dir.size() && std::memcmp(result, dir.data(), dir.size()) == 0 &&
              !std::strpbrk(result + dir.size(), "/\\") && fs::is_regular_file(result),
          "uudecode result outside its directory");
  }
  return 0;
}
