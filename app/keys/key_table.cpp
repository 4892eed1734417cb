// Adding, sorting and looking up key bindings; finding, replaying and
// installing keyboard macros.

#include "app/keys/key_table.h"

#include <algorithm>
#include <iterator>

#include "app/config/config_globals.h"
#include "yall/fatal.h"
#include "yall/logfile.h"
#include "yall/services.h"

namespace {

// The position of a key set in this array is also its index in g_slices, so slice_index ties the
// two together. A mode that is not listed here, such as the one for global macros or the 255 of a
// displaced binding, has no slice.
constexpr uint32_t kKeySets[] = {kKeySetAreaList, kKeySetEditor, kKeySetMsgList,
                                 kKeySetNodelist, kKeySetReader, kKeySetFileSelector};
constexpr int kKeySetCount = static_cast<int>(std::size(kKeySets));

// Filled by SortKeyBindings and read through KeySliceOf. The slices hold indexes into the sorted
// table, so adding or changing bindings afterwards makes them stale until SortKeyBindings runs
// again.
KeySlice g_slices[kKeySetCount];
// Returned by reference for a mode without a slice; its count of 0 makes FindKeyCommand answer 0,
// so callers need no test of their own.
const KeySlice kNoSlice{};

// Compares for equality, not by bits: a mode that combines two key sets matches neither and gives
// -1.
int slice_index(uint32_t mode) {
  for (int i = 0; i < kKeySetCount; ++i)
    if (kKeySets[i] == mode) return i;
  return -1;
}

// Searches linearly in list order, so of two macros with the same key and mode the first one wins
// and the second is not reached through this lookup.
const KeyMacro* find_macro(KeyCode key, uint32_t mode) {
  for (const KeyMacro& m : g_config->key_macros)
    if (m.key == key && m.mode == mode) return &m;
  return nullptr;
}

// The on-key handler of a global macro: the handler's result word holds the
// complement of the macro's index. Every such word is 0xFE00 or above (for
// the first 512 macros), which makes the keyboard consume the hot key.
void macro_hot_key() {
  // The handler gets no argument, so the node that the keyboard is running right now is the one
  // way to learn which macro's key was pressed.
  const KeyHandlerNode* node = keyboard_state.running_handler;
  if (!node) return;
  // Undoes the complement stored by InstallGlobalMacros. Macro 3 was bound with 0xFFFC; the
  // complement is computed as an int and gives 0xFFFF0003, and the cast to 16 bits cuts that back
  // to 3.
  const int32_t index = static_cast<uint16_t>(~node->result);
  const ConfigList<KeyMacro>& macros = g_config->key_macros;
  // The index comes from a plain number in the handler node, so it is checked against the current
  // list, and the macro must still be a global one, before its keys are replayed.
  if (index < macros.count && macros[index].mode == kKeySetNone) StuffMacroKeys(macros[index]);
}

}  // namespace

void AddKeyBinding(CommandId command, KeyCode key, uint32_t mode) {
  // The shift binds tighter than the OR, so the scan code lands in the high byte and the character
  // stays in the low one: 'a' (0x61) with scan code 0x1E becomes 0x1E61. A scan code of 0 leaves
  // the bare character, which the second search of FindKeyCommand looks for.
  if (key < 256) key = static_cast<KeyCode>(key | ScanCodeOfChar(static_cast<uint8_t>(key)) << 8);
  ConfigList<KeyBinding>& table = g_config->key_bindings;
  // With the switch on, the latest command for a key wins because it overwrites the earlier one.
  // With it off, duplicates pile up in the table and the earliest wins, since the sort is stable
  // and the lookup takes the first match.
  if (g_config->switch_bytes[kSwitchKeysDefaults]) {
    // A linear search, because the table is not yet sorted while bindings are being added.
    for (KeyBinding& b : table)
      if (b.key == key && b.mode == mode) {
        b.command = command;
        return;
      }
  }
  // Appending breaks the sort order, so SortKeyBindings has to run before the binding can be
  // relied on in a lookup.
  table.append() = KeyBinding{key, command, mode};
}

int CompareKeyBindings(const KeyBinding& a, const KeyBinding& b) {
  // As signed values, a mode with its top bit set is negative and sorts before mode 0.
  const int32_t ma = static_cast<int32_t>(a.mode), mb = static_cast<int32_t>(b.mode);
  // Comparing instead of subtracting avoids a signed overflow when the two modes lie far apart.
  if (ma != mb) return ma < mb ? -1 : 1;
  if (a.key != b.key) return a.key < b.key ? -1 : 1;
  // The command takes no part in the order, so two bindings of one key in one key set count as
  // equal and their order is left to the sort.
  return 0;
}

void SortKeyBindings() {
  ConfigList<KeyBinding>& table = g_config->key_bindings;
  // The sort must be stable: bindings that compare equal keep the order in which they were added,
  // and the first of them is the one FindKeyCommand returns.
  std::stable_sort(table.begin(), table.end(),
                   [](const KeyBinding& a, const KeyBinding& b) { return CompareKeyBindings(a, b) < 0; });
  // Clears the result of an earlier run; otherwise the counts below would add up, and first would
  // keep its old value.
  for (KeySlice& s : g_slices) s = KeySlice{};
  // After the sort the bindings of one mode stand next to each other, so a start and a count
  // describe them fully. Modes 1, 1, 2 give the slice {0, 2} for key set 1 and {2, 1} for key set
  // 2.
  for (int32_t i = 0; i < table.count; ++i) {
    const int set = slice_index(table[i].mode);
    // Bindings of other modes stay in the table and still use up an index; they form runs between
    // or after the slices and do not split one.
    if (set < 0) continue;
    // A count of 0 means this is the first binding met for the set, so its index is the start of
    // the slice.
    if (g_slices[set].count == 0) g_slices[set].first = i;
    ++g_slices[set].count;
  }
}

// The reference points at the stored slice itself, so a caller that keeps it sees the new values
// after the next SortKeyBindings.
const KeySlice& KeySliceOf(uint32_t mode) {
  const int set = slice_index(mode);
  return set < 0 ? kNoSlice : g_slices[set];
}

CommandId FindKeyCommand(KeyCode key, int32_t first, int32_t count) {
  const ConfigList<KeyBinding>& table = g_config->key_bindings;
  // Comparing count with what is left after first avoids the overflow that first + count could
  // have. With 10 bindings, first 8 and count 3, only 2 are left and the answer is 0. The same
  // test turns away a first beyond the end, where the difference is negative. An empty slice also
  // ends here.
  if (first < 0 || count <= 0 || count > table.count - first) return 0;
  const KeyBinding* begin = table.items + first;
  const KeyBinding* end = begin + count;
  // The search looks at the key alone, so the range must lie within one key set: across two sets
  // the keys start again from low values and the binary search would miss entries.
  auto search = [&](KeyCode k) -> CommandId {
    const KeyBinding* it =
        std::lower_bound(begin, end, k, [](const KeyBinding& b, KeyCode wanted) { return b.key < wanted; });
    // lower_bound stops at the first key not below k, which may be a larger one, hence the second
    // test. Among duplicates this is the binding that was added first.
    return it != end && it->key == k ? it->command : 0;
  };
  // The full key code goes first, so a binding with a scan code takes precedence over one of the
  // bare character. A binding whose command is 0 counts as unbound, and the search goes on with
  // the character.
  if (CommandId found = search(key)) return found;
  const KeyCode character = key & 0xFF;
  // For example, 0x0231 is the digit 1 with its scan code: when that is not bound, 0x31 is tried.
  // A function key such as 0x3B00 has no character and is given up at once, and so is a key that
  // already was a bare character, since the same search has just failed.
  return character != 0 && character != key ? search(character) : 0;
}

bool HasKeyMacro(KeyCode key, uint32_t mode) { return find_macro(key, mode) != nullptr; }

// True says that a macro matched, not that keys were queued: a macro whose first key code is 0
// stuffs nothing and still returns true.
bool RunKeyMacro(KeyCode key, uint32_t mode) {
  const KeyMacro* m = find_macro(key, mode);
  if (!m) return false;
  StuffMacroKeys(*m);
  return true;
}

void StuffMacroKeys(const KeyMacro& macro) {
  // The loop also ends with the array, so a macro that uses its full length needs no closing 0.
  for (uint16_t key : macro.keys) {
    if (key == 0) break;
    StuffKey(key);
  }
}

// Each handler carries the position of its macro in the list, so the list must keep its order once
// the handlers are installed.
void InstallGlobalMacros() {
  const ConfigList<KeyMacro>& macros = g_config->key_macros;
  // i counts through the whole list, not just the global macros, so that macro_hot_key can use the
  // recovered number directly as an index.
  for (int32_t i = 0; i < macros.count; ++i) {
    const KeyMacro& m = macros[i];
    if (m.mode != kKeySetNone) continue;
    // These two key codes stand for start-up. Their macros are stuffed in list order, so the keys
    // of several follow one another in the queue. Any other macro is bound with the complement of
    // its index: macro 0 with 0xFFFF, macro 1 with 0xFFFE.
    if (m.key == 0xFD00 || m.key == 0x0300)
      StuffMacroKeys(m);
    else
      BindKeyHandler(m.key, macro_hot_key, static_cast<KeyCode>(~i));
  }
}

void CheckKeyBindings() {
  // The test counts bindings of any mode, so a table that holds bindings for just one screen
  // passes.
  if (g_config->key_bindings.count > 0) return;
  // The explanation goes to the log first, because ErrorExit ends the program.
  YLOG("! %s", error_exit_text(kErrConfig, __FILE__, __LINE__));
  YLOG("! There do not seem to be any command keys defined.");
  YLOG("+ Advice: Check your key setup in YELVKEYS.CFG.");
  ErrorExit(kErrConfig);
}
