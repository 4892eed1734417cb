/*
 * Flattens the driver table into single format bits, each paired with a pointer to its row, and
 * turns such a pair into test names.
 */
#include "support/driver_variants.h"

#include <cctype>

std::vector<DriverVariant> StoringDriverVariants() {
  std::vector<DriverVariant> out;
  for (const MsgBaseDriverRow& row : kMsgBaseDrivers) {
    if (!row.make || row.location == AreaLocation::kNone) continue;
    for (const MsgBaseVariant& v : row.variants)
      if (v.bit) out.push_back({v.bit, &row});
  }
  return out;
}

std::string DriverVariantName(const DriverVariant& v) {
  std::string out;
  // The cast matters: isalnum is undefined for a negative char.
  for (char c : std::string(v.row->name) + MsgBaseExportWord(v.format))
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
  return out;
}

void PrintTo(const DriverVariant& v, std::ostream* os) { *os << v.row->name << " " << MsgBaseExportWord(v.format); }
