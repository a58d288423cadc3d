// The tables the build writes from data/ (province_tables.cpp.in).
#pragma once

#include <cstdint>
#include <span>

#include "logbook/provinces.h"

namespace logbook {

struct HistoryRow {
  uint32_t istat;
  Date from;      // 0: since before 1948
  char code[3];   // "??" where no source gives the province
};
// Sorted by ISTAT code, then date.
std::span<const HistoryRow> HistoryRows();
std::span<const Subdivision> SubdivisionRows();

}  // namespace logbook
