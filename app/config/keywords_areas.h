#pragma once
// What the area keywords offer the rest of the program: the rank that
// KINDRANKING gives each area type, for the area list's sort.

#include <cstdint>

// The sort rank of an area type (KINDRANKING): the low five bits of the type
// word select the row; types without a row rank 0.
int32_t AreaTypeRank(uint32_t area_type);
