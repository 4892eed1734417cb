#pragma once
// The message-base formats that keep a base, from the driver registry
// (ymb3/drivers.h): every variant of every row with a driver and a place
// for its areas, each on its own, for tests that run over all of them.

#include <ostream>
#include <string>
#include <vector>

#include "ymb3/drivers.h"

struct DriverVariant {
  uint32_t format;  // the variant's format bit
  const MsgBaseDriverRow* row;
};

std::vector<DriverVariant> StoringDriverVariants();
// The row's name and the variant's word, letters and digits only (a test
// name): "FidoOpus".
std::string DriverVariantName(const DriverVariant& v);
// GoogleTest's name of a parameter: "Fido Opus  ".
void PrintTo(const DriverVariant& v, std::ostream* os);
