// The stored form of the bindings and macros: written and read back as they
// were, and refused when the file is cut short or a count cannot fit.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/keys/command_ids.h"
#include "app/keys/default_keys.h"
#include "app/keys/key_cache.h"
#include "keys_fixture.h"
#include "yall/stream_read.h"
#include "yall/yfile.h"

namespace {

// Adds a helper that fills the config from a small key file and stores the result, so each test
// starts from the same stream of binding records followed by macro records.
class KeyCache : public KeysTest {
 protected:
  // Reads a key file with a macro, then writes the bindings and the macros
  // to a stream file; returns its path.
  std::string write_cache() {
    // Gives two macros, one tied to a key set and one for start-up, on top of the built-in
    // bindings.
    read_keys("F2 READERKEYMACRO \"abc\" ENTER\nSTARTUP MACRO \"x\"\n");
    const std::string path = dir_.file("keys.yew");
    yfile out;
    EXPECT_TRUE(out.fopen(path.c_str(), "wb"));
    EXPECT_TRUE(WriteKeyBindings(out, g_config->key_bindings));
    EXPECT_TRUE(WriteKeyMacros(out, g_config->key_macros));
    // Closed before the path is handed out, so that the tests read a complete file.
    out.fclose();
    return path;
  }
};

// Compares entry by entry, so the order must match as well as the contents.
bool same_bindings(const ConfigList<KeyBinding>& a, const ConfigList<KeyBinding>& b) {
  if (a.count != b.count) return false;
  for (int32_t i = 0; i < a.count; ++i)
    if (a[i].key != b[i].key || a[i].command != b[i].command || a[i].mode != b[i].mode) return false;
  return true;
}

// memcmp covers the whole keys array, including what follows the last key of a short macro.
bool same_macros(const ConfigList<KeyMacro>& a, const ConfigList<KeyMacro>& b) {
  if (a.count != b.count) return false;
  for (int32_t i = 0; i < a.count; ++i)
    if (a[i].mode != b[i].mode || a[i].key != b[i].key || std::memcmp(a[i].keys, b[i].keys, sizeof a[i].keys))
      return false;
  return true;
}

TEST_F(KeyCache, ReadBackAsWritten) {
  const std::string path = write_cache();
  // The size is exactly that of the records, so the file holds no counts. The caller has to keep
  // them and pass them to the read functions.
  EXPECT_EQ(TempDir::read(path).size(), static_cast<size_t>(kDefaultKeyCount * kKeyBindingRecordSize +
                                                            2 * kKeyMacroRecordSize));
  ConfigList<KeyBinding> bindings;
  ConfigList<KeyMacro> macros;
  yfile in;
  ASSERT_TRUE(in.fopen(path.c_str(), "rb"));
  EXPECT_TRUE(ReadKeyBindings(in, bindings, g_config->key_bindings.count));
  EXPECT_TRUE(ReadKeyMacros(in, macros, g_config->key_macros.count));
  EXPECT_TRUE(same_bindings(bindings, g_config->key_bindings));
  EXPECT_TRUE(same_macros(macros, g_config->key_macros));
  bindings.release();
  macros.release();
}

TEST_F(KeyCache, RestoredTablesAreKeptWhileTheFileIsUnchanged) {
  const std::string path = write_cache();
  // Taken before fresh() replaces the record, since the file itself cannot supply the counts.
  const int32_t bindings = g_config->key_bindings.count, macros = g_config->key_macros.count;
  const ConfigSourceRecord source = g_config->keys_source;
  // A later start: a fresh record with what the cache holds.
  fresh();
  // ReadKeyFile(0) compares this stamp with the key file. Without it the file would count as
  // changed and be read again.
  g_config->keys_source = source;
  yfile in;
  ASSERT_TRUE(in.fopen(path.c_str(), "rb"));
  ASSERT_TRUE(ReadKeyBindings(in, g_config->key_bindings, bindings));
  ASSERT_TRUE(ReadKeyMacros(in, g_config->key_macros, macros));
  EXPECT_EQ(ReadKeyFile(0), 0);
  // F2 stays unbound in the reader because its displaced binding was stored with its changed mode.
  EXPECT_EQ(command(0x3C00, kKeySetReader), 0);  // the macro's key, as cached
  EXPECT_TRUE(HasKeyMacro(0x3C00, kKeySetReader));
  // The start-up macro runs at every start, also from the cache.
  EXPECT_EQ(stuffed(), std::vector<KeyCode>{0x2D78});
  // A nonzero argument forces a read even though the stamp still matches.
  EXPECT_EQ(ReadKeyFile(2), 1);
}

TEST_F(KeyCache, CutShortOrLyingCountsAreRefused) {
  const std::string path = write_cache();
  const std::string bytes = TempDir::read(path);
  const int32_t bindings = g_config->key_bindings.count;
  struct Case {
    const char* label;
    size_t keep;          // bytes of the file kept
    int32_t binding_count, macro_count;
    bool bindings_ok;
    int status;
  };
  const size_t all_bindings = static_cast<size_t>(bindings) * kKeyBindingRecordSize;
  // The third case keeps one whole macro and 10 bytes of the second, so a partly read list must be
  // dropped too. In the last case the count times the record size no longer fits a signed 32-bit
  // number, so the check must not rely on a wrapped product.
  const Case cases[] = {
      {"empty file, no records", 0, 0, 0, true, 0},
      {"bindings cut short", all_bindings - 3, bindings, 0, false, kStatusBadForm},
      {"macro cut short", all_bindings + kKeyMacroRecordSize + 10, bindings, 2, true, kStatusBadForm},
      {"count past the end", bytes.size(), bindings + 1000, 0, false, kStatusBadForm},
      {"negative count", bytes.size(), -1, 0, false, kStatusBadForm},
      {"huge count", bytes.size(), 0x7FFFFFFF, 0, false, kStatusBadForm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string cut = dir_.write("cut.yew", bytes.substr(0, c.keep));
    ConfigList<KeyBinding> b;
    ConfigList<KeyMacro> m;
    yfile in;
    ASSERT_TRUE(in.fopen(cut.c_str(), "rb"));
    EXPECT_EQ(ReadKeyBindings(in, b, c.binding_count), c.bindings_ok);
    // The macros follow the bindings in the same stream, so they can be read only from where a
    // successful binding read stopped.
    if (c.bindings_ok) {
      EXPECT_EQ(ReadKeyMacros(in, m, c.macro_count), c.status == 0);
    }
    EXPECT_EQ(in.status, c.status);
    // Holds in each case: either no macros were asked for, or the read failed and left the list
    // empty. That is why only b is released below.
    EXPECT_EQ(m.count, 0);
    EXPECT_EQ(m.items, nullptr);
    if (!c.bindings_ok) {
      EXPECT_EQ(b.items, nullptr);
    }
    b.release();
  }
}

}  // namespace
