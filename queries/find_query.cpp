// --find: the menu's exact lookup first, then ever more forgiving readings
// of what was typed; the first step that answers gives the answer.
#include "queries/find_query.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437/cp437.h"
#include "queries/entry_answer.h"
#include "queries/name_rule.h"
#include "queries/session.h"
#include "settings/messages.h"
#include "settings/query_texts.h"
#include "text/strings.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace queries {
namespace {

std::string Message(settings::MessageId id) { return cp437::ToUtf8(settings::MessageText(id)); }

using Indices = std::vector<uint16_t>;

// F1's key: only a to z upper-cased, filled to the 35 characters of the box.
std::string MenuKey(const std::string& cp437Text) {
  std::string key = text::UpperCaseCopy(cp437Text);
  key.resize(towndb::kNameCapacity, ' ');
  return key;
}

Indices Exact(const std::string& cp437Name, search::NameProbes* probes = nullptr) {
  if (cp437Name.size() > towndb::kNameCapacity || text::TrimSpaces(cp437Name).empty()) return {};
  const search::NameMatch match = search::FindName(Names(), MenuKey(cp437Name), probes);
  if (!match.found) return {};
  return search::IndicesSharingName(Names(), match.index, match.name);
}

Indices Loose(const std::string& foldedName) { return LooseMatches(search::LooseKey(foldedName)); }

// The name rule and the loose key, for a text already folded.
Indices FoldedOrLoose(const std::string& folded, Match& match) {
  Indices found = Exact(folded);
  match = Match::Folded;
  if (found.empty()) {
    found = Loose(folded);
    match = Match::Loose;
  }
  return found;
}

// "BOLZANO/BOZEN", "CASTEL SAN PIETRO - TERME": the sides, in order.
std::vector<std::string> Sides(const std::string& folded) {
  std::vector<std::string> sides;
  size_t start = 0;
  for (size_t i = 0; i <= folded.size(); ++i) {
    size_t width = 0;
    if (i == folded.size()) {
      width = 0;
    } else if (folded[i] == '/') {
      width = 1;
    } else if (folded.compare(i, 3, " - ") == 0) {
      width = 3;
    } else {
      continue;
    }
    const std::string side = text::TrimSpaces(folded.substr(start, i - start));
    if (!side.empty()) sides.push_back(side);
    start = i + width;
    if (width > 0) i += width - 1;
  }
  if (sides.size() < 2) sides.clear();
  return sides;
}

bool StartsWord(const std::string& text, size_t at) {
  return at == 0 || text[at - 1] == ' ' || text[at - 1] == '-' || text[at - 1] == '/' || text[at - 1] == '\'';
}

// S., STA. and SS. written out: each abbreviation as every name it may
// stand for (SANT' joins the next word).
std::vector<std::string> SaintReadings(const std::string& folded) {
  struct Abbreviation {
    const char* written;
    std::vector<const char*> readings;
  };
  static const Abbreviation kAbbreviations[] = {
      {"STA.", {"SANTA "}},
      {"SS.", {"SANTI "}},
      {"S.", {"SAN ", "SANTO ", "SANTA ", "SANT'"}},
  };
  std::vector<std::string> readings = {""};
  bool any = false;
  size_t i = 0;
  while (i < folded.size()) {
    const Abbreviation* found = nullptr;
    if (StartsWord(folded, i)) {
      for (const Abbreviation& a : kAbbreviations) {
        if (folded.compare(i, std::string_view(a.written).size(), a.written) == 0) {
          found = &a;
          break;
        }
      }
    }
    if (found == nullptr) {
      for (std::string& reading : readings) reading += folded[i];
      ++i;
      continue;
    }
    any = true;
    i += std::string_view(found->written).size();
    if (i < folded.size() && folded[i] == ' ') ++i;
    std::vector<std::string> longer;
    for (const std::string& reading : readings) {
      for (const char* written : found->readings) longer.push_back(reading + written);
    }
    readings = longer;
  }
  if (!any) readings.clear();
  return readings;
}

void AddNew(Indices& into, const Indices& more) {
  for (uint16_t index : more) {
    if (std::find(into.begin(), into.end(), index) == into.end()) into.push_back(index);
  }
}

Indices Words(const std::string& folded) { return search::FindWordsInOrder(Names(), search::NameWords(folded)); }

// S., STA. and SS. written out, through the name rule and the loose key.
Indices Saints(const std::string& folded) {
  Indices found;
  for (const std::string& reading : SaintReadings(folded)) {
    Match ignored;
    AddNew(found, FoldedOrLoose(reading, ignored));
  }
  return found;
}

// The steps up to the saints, for the whole text or one side of it.
Indices NameSteps(const std::string& typed, const std::string& folded, Match& match,
                  search::NameProbes* probes = nullptr) {
  match = Match::Exact;
  Indices found = Exact(typed, probes);
  if (found.empty()) found = FoldedOrLoose(folded, match);
  return found;
}

Indices Steps(const std::string& typed, const std::string& folded, Match& match, search::NameProbes& probes) {
  Indices found = NameSteps(typed, folded, match, &probes);
  if (!found.empty()) return found;

  for (const std::string& side : Sides(folded)) {
    Match ignored;
    found = NameSteps(side, side, ignored);
    if (found.empty()) found = Saints(side);
    match = Match::Part;
    if (!found.empty()) return found;
  }

  match = Match::Saint;
  found = Saints(folded);
  if (!found.empty()) return found;

  match = Match::Words;
  found = Words(folded);
  for (const std::string& reading : SaintReadings(folded)) AddNew(found, Words(reading));
  return found;
}

bool IsTown(towndb::EntryKind kind) { return kind == 1 || kind == 2 || kind == 9; }

struct Found {
  uint16_t index;
  EntryAnswer entry;
  bool linksBack;
};

std::vector<Found> EntriesOf(const Indices& indices) {
  std::vector<Found> found;
  for (uint16_t index : indices) {
    const towndb::NameRecord name = search::NameAt(Names(), index);
    const towndb::PointRecord point = towndb::ReadPointRecord(name.pointIndex);
    // As F1 shows it: the value of the point record's kind.
    found.push_back(Found{index, EntryOf(name, point, point.kind), point.nameIndex == index});
  }
  // Towns first, then the most people; otherwise the order of the file.
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (IsTown(a.entry.kind) != IsTown(b.entry.kind)) return IsTown(a.entry.kind);
    if (IsTown(a.entry.kind)) return a.entry.value.value_or(0) > b.entry.value.value_or(0);
    return false;
  });
  return found;
}

}  // namespace

const char* MatchName(Match match) {
  switch (match) {
    case Match::Exact:
      return "exact";
    case Match::Folded:
      return "folded";
    case Match::Loose:
      return "loose";
    case Match::Part:
      return "part";
    case Match::Saint:
      return "saint";
    case Match::Words:
      return "words";
  }
  return "";
}

SearchResult FindByName(std::string_view utf8Name, FindAnswer& answer) {
  const std::string typed = cp437::FromUtf8(utf8Name);
  const std::string folded = FoldName(utf8Name);
  if (text::TrimSpaces(typed).empty() || folded.empty()) return SearchResult{Outcome::Malformed, Message(settings::MessageId::MissingTownName)};

  Match match = Match::Exact;
  // What F1's bisection read is not read again for the others under the loose key.
  search::NameProbes probes;
  const Indices found = Steps(typed, folded, match, probes);
  if (found.empty()) return SearchResult{Outcome::NotFound, Message(settings::MessageId::TownNotFound)};

  const std::vector<Found> entries = EntriesOf(found);
  answer.match = match;
  for (const Found& f : entries) answer.entries.push_back(f.entry);
  if (entries.size() > 1) {
    return SearchResult{Outcome::Several,
                        settings::Phrase(settings::Say::Several, std::string(utf8Name), std::to_string(entries.size()))};
  }

  const Found& only = entries.front();
  Indices siblings = LooseMatches(search::LooseKey(only.entry.name), match == Match::Exact ? probes : search::NameProbes{});
  siblings.erase(std::remove(siblings.begin(), siblings.end(), only.index), siblings.end());
  for (const Found& f : EntriesOf(siblings)) answer.also.push_back(f.entry);
  return SearchResult{Outcome::Found, only.linksBack ? std::string() : Message(settings::MessageId::CorruptedDataFiles)};
}

}  // namespace queries
