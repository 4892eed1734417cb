// YStrSet3: building the three-text block and its stream form.

#include "yall/strset3.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "yall/stream_read.h"
#include "yall/tracked_alloc.h"
#include "yall/yfile.h"

namespace {
// Packs three texts with their terminators into one heap block and keeps its size and the offsets
// of the second and third text beside it. Build lays the block out, WriteTo sends the numbers and
// the bytes, and ReadFrom checks both before it takes them over. Block, size and offsets change
// together.
char* new_block(size_t n) { return YREQUIRE(new (std::nothrow) char[n]); }
}  // namespace

YStrSet3::~YStrSet3() { Release(); }

void YStrSet3::Release() {
  delete[] block_;
  block_ = nullptr;
  total_ = offset2_ = offset3_ = 0;
}

void YStrSet3::Build(const char* a, const char* b, const char* c) {
  if (!a) a = "";
  if (!b) b = "";
  if (!c) c = "";
  size_t la = std::strlen(a), lb = std::strlen(b), lc = std::strlen(c);
  // One terminator per text: "ab", "" and "xyz" give 2 + 0 + 3 + 3 = 8 bytes, offset 2 at 3 and
  // offset 3 at 4.
  size_t total = la + lb + lc + 3;
  // The size is kept as an int. Leaving here, or on a null block below, keeps the old set.
  if (total > INT32_MAX) return;
  char* block = new_block(total);
  if (!block) return;
  std::memcpy(block, a, la + 1);
  std::memcpy(block + la + 1, b, lb + 1);
  std::memcpy(block + la + lb + 2, c, lc + 1);
  Release();
  block_ = block;
  total_ = static_cast<int>(total);
  offset2_ = static_cast<int>(la + 1);
  offset3_ = static_cast<int>(la + lb + 2);
}

void YStrSet3::Assign(const char* a, const char* b, const char* c) { Build(a, b, c); }

bool YStrSet3::WriteTo(yfile& file) const {
  // An unbuilt set holds zeros, which ReadFrom would refuse, so the valid form 3, 1, 2 goes out.
  static const char kEmpty[3] = {0, 0, 0};
  const char* block = block_ ? block_ : kEmpty;
  uint32_t total = block_ ? static_cast<uint32_t>(total_) : 3;
  uint32_t offset2 = block_ ? static_cast<uint32_t>(offset2_) : 1;
  uint32_t offset3 = block_ ? static_cast<uint32_t>(offset3_) : 2;
  return file.write_dword(total) && file.write_dword(offset2) && file.write_dword(offset3) &&
         file.fwrite(block, 1, total) == total;
}

bool YStrSet3::ReadFrom(yfile& file) {
  Release();
  uint32_t total = file.read_dword();
  uint32_t offset2 = file.read_dword();
  uint32_t offset3 = file.read_dword();
  if (!file.ok()) return false;
  // Each text must end inside the block: the first before offset 2, the
  // second before offset 3, the third at the block's last byte.
  if (total < 3 || total > INT32_MAX || offset2 < 1 || offset3 <= offset2 || offset3 >= total) {
    fail_stream_form(file, kStatusBadForm);
    return false;
  }
  uint8_t* staging = nullptr;
  bool ok = read_growing(file, total, [&staging](size_t size) {
    auto* p = static_cast<uint8_t*>(std::realloc(staging, size));
    // A failed realloc leaves the old buffer allocated; staging keeps pointing at it for the free
    // below.
    if (p) staging = p;
    return p;
  });
  if (ok && (staging[offset2 - 1] != 0 || staging[offset3 - 1] != 0 || staging[total - 1] != 0)) {
    fail_stream_form(file, kStatusBadForm);
    ok = false;
  }
  if (ok) {
    // Release uses delete[], so the realloc buffer cannot become the block itself.
    block_ = new_block(total);
    ok = block_ != nullptr;
  }
  if (ok) {
    std::memcpy(block_, staging, total);
    total_ = static_cast<int>(total);
    offset2_ = static_cast<int>(offset2);
    offset3_ = static_cast<int>(offset3);
  }
  std::free(staging);
  return ok;
}
