// The searches of the town database: by full name, by name fragment and by
// position. Each finds records and returns them; the menu's commands
// (menu/commands/) and the queries show what they return.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "towndb/towndb.h"

namespace search {

// ---- Names ----------------------------------------------------------------

// The names the searches read: the open names file, or a copy of all its
// records in memory (records != nullptr), for callers that search many
// times. Both give the same answers.
struct NameTable {
  const towndb::NameRecord* records = nullptr;
  uint32_t count = 0;
};
NameTable NamesFile();
towndb::NameRecord NameAt(const NameTable& table, uint32_t index);
// The record at index, read right after the one at index - 1: from the file,
// the next one in sequence.
towndb::NameRecord NameAfter(const NameTable& table, uint32_t index);
// Every record of the names file, read once.
std::vector<towndb::NameRecord> ReadAllNames();

struct NameMatch {
  bool found = false;
  uint16_t index = 0;  // of the name record
  towndb::NameRecord name;
};
// Records read by a search, by index.
using NameProbes = std::vector<std::pair<uint32_t, towndb::NameRecord>>;

// F1's bisection for a key of exactly 35 characters; the records it read
// are added to probes when asked.
NameMatch FindName(const NameTable& table, const std::string& key, NameProbes* probes = nullptr);
// The records around index that hold the same 35 characters, in file order,
// index itself included.
std::vector<uint16_t> IndicesSharingName(const NameTable& table, uint16_t index, const towndb::NameRecord& record);

// A name with everything but its letters and digits left out; the letters
// are the capitals A to Z and the code page 437 letters.
std::string LooseKey(std::string_view name);
// The records whose loose key is key, in file order. It narrows the names
// character by character by bisection: at each place a name holds either
// key's next letter or digit, or a character below '0' (a space, an
// apostrophe, a hyphen, a dot...), the only other characters names hold.
// Records already read (by F1's bisection for a name with that key) are
// not read again.
std::vector<uint16_t> FindLooseKey(const NameTable& table, std::string_view key, const NameProbes& read = {});
// The loose keys of a table held in memory, sorted, for the lookups of a
// batch: the same records FindLooseKey finds on names of letters, digits and
// the characters below '0', without its bisections.
struct LooseIndex {
  std::vector<std::pair<std::string, uint16_t>> keys;  // by key, then index
};
LooseIndex BuildLooseIndex(const NameTable& table);
std::vector<uint16_t> FindLooseKey(const LooseIndex& index, std::string_view key);
// The words of a name: its runs of letters and digits.
std::vector<std::string> NameWords(std::string_view name);
// The records that hold every one of words as a whole word, in that order,
// other words allowed between; a scan of every name.
std::vector<uint16_t> FindWordsInOrder(const NameTable& table, const std::vector<std::string>& words);

// F2's test: the fragment occurs in the 35 characters of the name.
bool NameHoldsFragment(const towndb::NameRecord& record, std::string_view fragment);
// Every record F2 lists for the fragment, in file order.
std::vector<uint16_t> FindFragment(const NameTable& table, std::string_view fragment);
// The same records one at a time, with their index, holding none of them;
// the file is read a block at a time, so visit must not read the names file.
void ForEachFragmentMatch(const NameTable& table, std::string_view fragment,
                          const std::function<void(uint16_t, const towndb::NameRecord&)>& visit);

// ---- Positions --------------------------------------------------------------

// The kinds the nearest-town searches take: towns, and lakes and islands.
bool IsNearestKind(towndb::EntryKind kind);
// The kinds that are the seat of a comune, in the first set of entries:
// the towns (1 and 2).
bool IsSeatKind(towndb::EntryKind kind);

struct PointMatch {
  bool found = false;
  towndb::PointRecord point;
};
// F3 and F4's search: the candidate nearest to the stored point within
// radius subsquares on each side of the point's own, by the flat measure.
// F3 and F4 search 5 x 5 subsquares.
constexpr uint8_t kMenuBoxRadius = 2;
PointMatch FindNearestInBox(uint16_t latitude, uint16_t longitude, uint8_t radius);

struct DistanceMatch {
  bool found = false;
  towndb::PointRecord point;
  double km = 0;
};
// The candidate nearest by great-circle distance to a point given in
// arc-seconds (fractions allowed), whatever the distance; of two as near,
// the one earlier in the file. Bands of latitude are read outward from the
// point until none can hold a nearer candidate. The candidates are the
// kinds takes accepts.
DistanceMatch FindNearestByDistance(double latitudeSeconds, double longitudeSeconds,
                                    bool (*takes)(towndb::EntryKind) = IsNearestKind);

// A place on the unit sphere: the square of the chord between two places
// is four times the haversine of their central angle.
struct SpherePoint {
  double x = 0, y = 0, z = 0;
};
SpherePoint SpherePointOf(double latitudeSeconds, double longitudeSeconds);
double ChordSquared(const SpherePoint& a, const SpherePoint& b);

// The points file read whole, a block at a time, with what the search
// needs of each candidate computed once (its place on the sphere, its
// latitude and longitude in radians and its cosine) and a k-d tree of
// them: for callers that search many times (a batch). Its answers are
// those of the file's search, found in a few dozen comparisons however far
// the point lies.
struct PointTable {
  struct Candidate {
    uint32_t index;  // of the record
    SpherePoint place;
    double latitudeRadians, longitudeRadians, cosLatitude;
  };
  struct Node {
    uint32_t first = 0, end = 0;       // its candidates
    uint32_t below = 0, above = 0;     // its halves; 0 for a leaf
    double low[3] = {}, high[3] = {};  // the box they lie in
  };
  std::vector<towndb::PointRecord> records;  // every record, in file order
  std::vector<Candidate> candidates;         // in the tree's order
  std::vector<Node> nodes;                   // node 0 is the root
};
PointTable ReadPointTable();
// Every record of the points file, read a block at a time.
std::vector<towndb::PointRecord> ReadAllPoints();
// The table holds the kinds IsNearestKind accepts: takes chooses among them.
DistanceMatch FindNearestByDistance(const PointTable& table, double latitudeSeconds, double longitudeSeconds,
                                    bool (*takes)(towndb::EntryKind) = IsNearestKind);

// Turns a longitude difference into latitude arc-seconds of the same
// length at the given stored latitude.
float LongitudeScale(uint16_t storedLatitude);

}  // namespace search
