// The ADI form of a radio log, read as a stream: a header ended by <EOH>,
// then records of <NAME:LENGTH[:TYPE]>DATA fields, each ended by <EOR>.
// The input is cut into units that together hold every byte of it, in
// order: the header, each record with the text before it, each malformed
// record, and the text after the last. Lengths are bytes; nothing is
// decoded or re-encoded. What the reader holds is bounded by the longest
// record it accepts, whatever the length of the log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace adif {

// A record or header longer than this is malformed, and copied through.
constexpr size_t kLongestRecord = 1 << 20;
// A tag longer than this is unterminated.
constexpr size_t kLongestTag = 256;

struct Field {
  std::string_view name;  // as written
  std::string_view type;  // the type indicator; empty when none
  std::string_view data;
};

enum class Fault : uint8_t {
  None,
  BadLength,     // a tag without a length, or one that is no number within bounds
  Unterminated,  // a '<' with no '>', or a record the log ends inside
  PastTheEnd,    // a field's data that runs past the end of the log or over its record's <EOR>
  TooLong,       // a record longer than kLongestRecord
};

enum class UnitKind : uint8_t {
  Header,     // the text and fields up to and including <EOH>
  Record,     // the text before a record, its fields and its <EOR>
  Malformed,  // a record that could not be read, up to and including the <EOR> after the fault
  Trailer,    // text after the last record, with no field in it
};

struct Unit {
  UnitKind kind = UnitKind::Trailer;
  std::string_view bytes;  // all of the unit's bytes
  uint64_t offset = 0;     // of its first byte in the input
  uint64_t number = 0;     // Record and Malformed: 1 for the first record of the log
  std::vector<Field> fields;  // Header and Record
  size_t endTag = 0;          // Header and Record: where its <EOH> or <EOR> begins in bytes
  Fault fault = Fault::None;  // Malformed
  uint64_t faultOffset = 0;   // Malformed: where in the input the fault lies
  bool continued = false;     // Malformed: more bytes of the record before it (one too long to hold)
};

// Returns false to stop the reading.
using UnitSink = std::function<bool(const Unit&)>;

struct Reader {
  std::string pending;  // bytes fed and not yet given out
  size_t start = 0;     // of what is left in pending
  uint64_t offset = 0;  // in the input of pending[start]
  uint64_t records = 0;
  bool begun = false;   // the first unit given out
  std::string passingTo;  // copying a record too long to hold, up to this end tag
  uint64_t passingNumber = 0;
  bool stopped = false;
};

// Feeds the next bytes of the input; every unit they complete goes to sink.
void Feed(Reader& reader, std::string_view bytes, const UnitSink& sink);
// The input has ended: the rest goes to sink.
void Finish(Reader& reader, const UnitSink& sink);

// Case-insensitive comparison of a field's name with an upper-case one.
bool NameIs(std::string_view name, std::string_view upper);
// The first field of that name, or nullptr.
const Field* FindField(const std::vector<Field>& fields, std::string_view upperName);
// "<NAME:LENGTH>DATA" as ADIF writes it.
std::string FieldText(std::string_view name, std::string_view data);

}  // namespace adif
