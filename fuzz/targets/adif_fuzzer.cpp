// The ADI reader on any bytes, fed in pieces whose sizes the input's first
// byte chooses: the units must hold every byte of the input, in order, and
// every record goes through the filling (without the area file) and the
// award's count, which read its positions, dates and numbers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "logbook/adif/adi.h"
#include "logbook/awards.h"
#include "logbook/fill_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = 1 + data[0] % 64;
  const std::string_view log(reinterpret_cast<const char*>(data) + 1, size - 1);
  logbook::FillState state;
  state.home = logbook::GeoPoint{41.9, 12.5};
  logbook::AwardTally tally;
  tally.wantSquares = true;
  std::string copied;
  uint64_t offset = 0;
  adif::Reader reader;
  auto sink = [&](const adif::Unit& unit) {
    if (unit.offset != offset) std::abort();
    offset += unit.bytes.size();
    copied += unit.bytes;
    if (unit.kind == adif::UnitKind::Record) {
      if (unit.endTag >= unit.bytes.size()) std::abort();
      logbook::CountRecord(tally, unit, logbook::FillRecord(state, unit));
    }
    return true;
  };
  for (size_t at = 0; at < log.size(); at += piece) adif::Feed(reader, log.substr(at, piece), sink);
  adif::Finish(reader, sink);
  if (copied != log) std::abort();
  return 0;
}
