// --find: the menu's exact lookup first, then ever more forgiving readings
// of what was typed; the first step that answers gives the answer.
#include "queries/find_query.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437/cp437.h"
#include "queries/entry_answer.h"
#include "queries/find_index.h"
#include "queries/find_keys.h"
#include "queries/name_rule.h"
#include "queries/session.h"
#include "queries/today_places.h"
#include "settings/messages.h"
#include "settings/query_texts.h"
#include "text/strings.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace queries {
namespace {

std::string Message(settings::MessageId id) { return cp437::ToUtf8(settings::MessageText(id)); }

bool IsTown(towndb::EntryKind kind) { return kind == 1 || kind == 2 || kind == 9; }

void AddNew(Indices& into, const Indices& more) {
  for (uint16_t index : more) {
    if (std::find(into.begin(), into.end(), index) == into.end()) into.push_back(index);
  }
}

// The 35 characters of a name: where the names are held in memory, in
// place; else read into scratch.
const char* NameBytes(uint32_t index, towndb::NameRecord& scratch) {
  const search::NameTable& names = Names();
  if (names.records != nullptr) return names.records[index].name;
  scratch = search::NameAt(names, index);
  return scratch.name;
}

std::string StoredName(uint16_t index) {
  towndb::NameRecord scratch;
  return text::TrimSpaces(std::string_view(NameBytes(index, scratch), towndb::kNameCapacity));
}

towndb::EntryKind KindOf(uint16_t index) {
  const search::NameTable& names = Names();
  return names.records != nullptr ? names.records[index].kind : search::NameAt(names, index).kind;
}

// One typed name and what searching it costs.
struct Typed {
  std::string asTyped;  // code page 437, for F1's key
  std::string folded;   // by the name rule
  FindSteps& steps;
};

// A step's candidates: taken, they are the answer and the search ends.
using Take = std::function<bool(const Indices&, Match)>;

// ---- F1's bisection and the names spelt with the same letters ---------------

// F1's key: only a to z upper-cased, filled to the 35 characters of the box.
std::string MenuKey(const std::string& cp437Text) {
  std::string key = text::UpperCaseCopy(cp437Text);
  key.resize(towndb::kNameCapacity, ' ');
  return key;
}

Indices Exact(const std::string& cp437Name, FindSteps& steps, search::NameProbes* probes = nullptr) {
  if (cp437Name.size() > towndb::kNameCapacity || text::TrimSpaces(cp437Name).empty()) return {};
  ++steps.lookups;
  const search::NameMatch match = search::FindName(Names(), MenuKey(cp437Name), probes);
  if (!match.found) return {};
  return search::IndicesSharingName(Names(), match.index, match.name);
}

// The entries whose own name (before any brackets) is spelt with the
// letters and digits of index's own name, index among them: PATERNO' for
// PATERNO, SAN CASSIANO (BADIA) for SAN CASSIANO. A name takes brackets
// because its plain name is taken, and "NAME (" sorts right after NAME: the
// bracketed namesakes follow the plain ones in the file.
Indices Namesakes(uint16_t index, FindSteps& steps, const search::NameProbes& probes = {}) {
  const std::string own(OwnName(StoredName(index)));
  ++steps.lookups;
  Indices found = LooseMatches(search::LooseKey(own), probes);
  if (std::find(found.begin(), found.end(), index) == found.end()) found.push_back(index);
  const Indices plain = found;
  towndb::NameRecord scratch;
  for (uint16_t i : plain) {
    const std::string spelling = StoredName(i);
    const std::string prefix = spelling + " (";
    if (OwnName(spelling).size() != spelling.size() || prefix.size() > towndb::kNameCapacity) continue;
    for (uint32_t next = i + 1u; next < Names().count; ++next) {
      ++steps.lookups;
      const std::string_view name(NameBytes(next, scratch), towndb::kNameCapacity);
      if (text::TrimSpaces(name) == spelling) continue;  // a namesake comune
      if (name.compare(0, prefix.size(), prefix) != 0) break;
      AddNew(found, {static_cast<uint16_t>(next)});
    }
  }
  return found;
}

// An answer that holds no town gives way to the towns spelt with the same
// letters: ROSA, a hamlet, to the comune ROSA'.
Indices PreferTowns(const Indices& found, FindSteps& steps, Match& match,
                    const search::NameProbes& probes = {}) {
  if (found.empty()) return found;
  const auto town = [](uint16_t i) { return IsTown(KindOf(i)); };
  if (std::any_of(found.begin(), found.end(), town)) {
    Indices towns;
    for (uint16_t i : found) {
      if (town(i)) towns.push_back(i);
    }
    return towns;
  }
  ++steps.lookups;
  const std::string name = StoredName(found.front());
  Indices towns;
  for (uint16_t i : LooseMatches(search::LooseKey(name), probes)) {
    if (town(i)) towns.push_back(i);
  }
  if (towns.empty()) return found;
  match = Match::Loose;
  return towns;
}

// ---- The steps with the index -------------------------------------------------

Indices Letters(const FindIndex& index, const std::string& key, FindSteps& steps) {
  ++steps.lookups;
  return index.letters.Find(key);
}

Indices Exonyms(const FindIndex& index, const std::string& folded, FindSteps& steps) {
  ++steps.lookups;
  return index.exonyms.Find(LetterKey(folded));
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

// The abbreviations written out, each reading by its letters.
Indices Saints(const FindIndex& index, const std::string& folded, FindSteps& steps) {
  Indices found;
  for (const std::string& reading : SaintReadings(folded)) {
    AddNew(found, Letters(index, reading, steps));
    ++steps.lookups;
    AddNew(found, index.official.Find(reading));
  }
  return found;
}

// Whether the typed words match these words of a name in order, other
// words of the name between them; a small word typed between two others
// may be missing from the name.
bool WordsInOrder(const std::vector<std::string>& typed, const std::vector<IndexedWord>& words, size_t count) {
  const size_t n = typed.size();
  // can[j]: typed[i..] match within words[j..count); computed from the last typed word back.
  std::vector<char> can(count + 1, 1), next(count + 1, 0);
  for (size_t i = n; i-- > 0;) {
    const bool optional = i > 0 && i + 1 < n && IsStopWord(typed[i]);
    next[count] = optional ? can[count] : 0;
    for (size_t j = count; j-- > 0;) {
      const IndexedWord& w = words[j];
      const bool here = (WordsMatch(typed[i], w.plain) || (!w.spelled.empty() && WordsMatch(typed[i], w.spelled))) &&
                        can[j + 1];
      next[j] = here || next[j + 1] || (optional && can[j]);
    }
    can.swap(next);
  }
  return can[0] != 0;
}

// The typed words but the small ones are the first own words of the name
// but its small ones: AGLIANO for AGLIANO TERME, not CIVITELLA D'AGLIANO.
bool BeginsName(const std::vector<std::string>& typed, const IndexedName& name) {
  size_t j = 0;
  for (const std::string& word : typed) {
    if (IsStopWord(word)) continue;
    while (j < name.ownWords && IsStopWord(name.words[j].plain)) ++j;
    if (j == name.ownWords) return false;
    const IndexedWord& w = name.words[j++];
    if (!WordsMatch(word, w.plain) && (w.spelled.empty() || !WordsMatch(word, w.spelled))) return false;
  }
  return true;
}

// Every name holding the typed words as whole words, in three ranks: the
// name begins with them; its own words hold them; only with its brackets.
// Each rank is offered in turn.
bool Words(const FindIndex& index, const std::string& folded, FindSteps& steps, const Take& take) {
  const std::vector<std::string> typed = TypedWords(folded);
  if (typed.empty() || typed.size() > index.mostWords) return false;
  // The names of the rarest content word are the candidates; a text of
  // small words and abbreviations alone matches nothing.
  const Indices* candidates = nullptr;
  for (const std::string& word : typed) {
    if (IsStopWord(word) || IsAbbreviation(word)) continue;
    ++steps.lookups;
    const auto it = index.wordPostings.find(word);
    if (it == index.wordPostings.end()) return false;
    if (candidates == nullptr || it->second.size() < candidates->size()) candidates = &it->second;
  }
  if (candidates == nullptr) return false;
  Indices ranks[3];
  for (uint16_t r : *candidates) {
    ++steps.lookups;
    const IndexedName& name = index.names[r];
    if (WordsInOrder(typed, name.words, name.ownWords)) {
      ranks[BeginsName(typed, name) ? 0 : 1].push_back(r);
    } else if (name.words.size() > name.ownWords && WordsInOrder(typed, name.words, name.words.size())) {
      ranks[2].push_back(r);
    }
  }
  for (const Indices& rank : ranks) {
    if (!rank.empty() && take(rank, Match::Words)) return true;
  }
  return false;
}

// ---- The steps in order -----------------------------------------------------

// The steps that need no index: F1's bisection of the text as typed, then
// as the name rule writes it, then its letters and digits as the names
// hold them (Ä as Ä). The first's records are kept in probes.
bool StepsWithoutIndex(const Typed& t, const Take& take, search::NameProbes& probes) {
  Match match = Match::Exact;
  Indices found = Exact(t.asTyped, t.steps, &probes);
  if (!found.empty()) {
    found = PreferTowns(found, t.steps, match, probes);
    if (take(found, match)) return true;
  }
  match = Match::Folded;
  found = MenuKey(t.folded) == MenuKey(t.asTyped) ? Indices{} : Exact(t.folded, t.steps);
  if (!found.empty()) {
    found = PreferTowns(found, t.steps, match);
    if (take(found, match)) return true;
  }
  match = Match::Loose;
  ++t.steps.lookups;
  found = PreferTowns(LooseMatches(search::LooseKey(t.folded)), t.steps, match);
  return !found.empty() && take(found, match);
}

// One side of a / or " - ": the name itself, its letters, its abbreviations.
Indices SideSteps(const FindIndex& index, const std::string& side, FindSteps& steps) {
  Match ignored;
  Indices found = PreferTowns(Exact(side, steps), steps, ignored);
  if (found.empty()) found = PreferTowns(Letters(index, LetterKey(side), steps), steps, ignored);
  if (found.empty()) found = Saints(index, side, steps);
  return found;
}

bool StepsWithIndex(const FindIndex& index, const Typed& t, const Take& take) {
  FindSteps& steps = t.steps;
  // The letters with Ä Ö Ü ß written either way.
  Match match = Match::Loose;
  Indices found = PreferTowns(Letters(index, LetterKey(t.folded), steps), steps, match);
  if (!found.empty() && take(found, match)) return true;

  found = Exonyms(index, t.folded, steps);
  if (!found.empty() && take(found, Match::Exonym)) return true;

  for (const std::string& side : Sides(t.folded)) {
    found = SideSteps(index, side, steps);
    if (!found.empty() && take(found, Match::Part)) return true;
  }

  ++steps.lookups;
  found = index.official.Find(LetterKey(t.folded));
  if (!found.empty() && take(found, Match::Official)) return true;

  found = Saints(index, t.folded, steps);
  if (!found.empty() && take(found, Match::Saint)) return true;

  return Words(index, t.folded, steps, take);
}

// "H501", "058091": a comune's cadastral or ISTAT code.
bool Code(const FindIndex& index, const Typed& t, const Take& take, bool& isCode) {
  const std::string& text = t.folded;
  const bool istat = text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  const bool cadastral = text.size() == 4 && text[0] >= 'A' && text[0] <= 'Z' &&
                         std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; });
  isCode = istat || cadastral;
  if (!isCode) return false;
  ++t.steps.lookups;
  uint16_t comune = 0xFFFF;
  if (istat) {
    const auto it = index.comuneOfIstat.find(static_cast<uint32_t>(std::stoul(text)));
    if (it != index.comuneOfIstat.end()) comune = it->second;
  } else {
    const auto it = index.comuneOfCadastral.find(text);
    if (it != index.comuneOfCadastral.end()) comune = it->second;
  }
  if (comune >= index.recordOfComune.size() || index.recordOfComune[comune] == 0xFFFF) return false;
  return take({index.recordOfComune[comune]}, istat ? Match::Istat : Match::Cadastral);
}

// "CASTRO (LE)", "CASTRO, LECCE", "CASTRO LE": a name and the text after it
// that may be its province.
struct Split {
  std::string name;
  std::string province;
};
std::vector<Split> ProvinceSplits(const std::string& folded) {
  std::vector<Split> splits;
  const size_t open = folded.rfind('(');
  if (!folded.empty() && folded.back() == ')' && open != std::string::npos && open > 0) {
    splits.push_back({text::TrimSpaces(folded.substr(0, open)), folded.substr(open + 1, folded.size() - open - 2)});
  }
  const size_t comma = folded.rfind(',');
  if (comma != std::string::npos && comma > 0) {
    splits.push_back({text::TrimSpaces(folded.substr(0, comma)), folded.substr(comma + 1)});
  }
  // The last one to four words: the longest province names have four.
  constexpr size_t kProvinceWords = 4;
  size_t at = folded.size();
  for (size_t words = 1; words <= kProvinceWords; ++words) {
    at = at == 0 ? std::string::npos : folded.rfind(' ', at - 1);
    if (at == std::string::npos || at == 0) break;
    splits.push_back({text::TrimSpaces(folded.substr(0, at)), folded.substr(at + 1)});
  }
  return splits;
}

// A name does not end in a small word (LIDO DI is not the name of LIDO DI
// VENEZIA); a province may begin with some ("di Venezia").
bool EndsInSmallWord(const std::string& name) {
  const std::vector<std::string> words = KeyWords(name);
  return words.empty() || IsStopWord(words.back());
}
std::string WithoutSmallWords(const std::string& province) {
  const std::vector<std::string> words = KeyWords(province);
  size_t first = 0;
  while (first + 1 < words.size() && IsStopWord(words[first])) ++first;
  std::string key;
  for (size_t i = first; i < words.size(); ++i) key += words[i];
  return key;
}

// The whole text found nothing: a province after the name chooses among
// the name's candidates and their namesakes.
bool WithProvince(const FindIndex& index, const Typed& t, const Take& take) {
  for (const Split& split : ProvinceSplits(t.folded)) {
    if (split.name.empty() || EndsInSmallWord(split.name)) continue;
    ++t.steps.lookups;
    const auto choice = index.provinces.find(WithoutSmallWords(split.province));
    if (choice == index.provinces.end()) continue;
    const Typed name{split.name, split.name, t.steps};
    const Take inProvince = [&](const Indices& found, Match how) {
      // A name found as it is, or by its letters, stands for its namesakes
      // too; the words step has found every name holding the words already.
      Indices all = found;
      if (how == Match::Exact || how == Match::Folded || how == Match::Loose) {
        for (uint16_t i : found) AddNew(all, Namesakes(i, t.steps));
      }
      Indices chosen;
      for (uint16_t i : all) {
        if (InProvince(index.names[i], choice->second)) chosen.push_back(i);
      }
      return !chosen.empty() && take(chosen, Match::Province);
    };
    search::NameProbes ignored;
    if (StepsWithoutIndex(name, inProvince, ignored) || StepsWithIndex(index, name, inProvince)) return true;
  }
  return false;
}

// ---- The answer ---------------------------------------------------------------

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
    found.push_back(Found{index, EntryOf(index, name, point, point.kind), point.nameIndex == index});
  }
  // Towns first, then the most people; otherwise the order of the file.
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (IsTown(a.entry.kind) != IsTown(b.entry.kind)) return IsTown(a.entry.kind);
    if (IsTown(a.entry.kind)) return a.entry.value.value_or(0) > b.entry.value.value_or(0);
    return false;
  });
  return found;
}

// The province that tells an entry from its namesakes: today's, else the menu's.
std::string ProvinceOf(const EntryAnswer& entry) {
  return entry.today.provinceCode.empty() ? entry.provinceCode : entry.today.provinceCode;
}

// How to ask for one of the candidates: its name, or where others share
// it, its name and its province ("CASTRO (LE) or CASTRO (BG)").
std::string Choices(const std::vector<Found>& entries) {
  constexpr size_t kMostNamed = 6;
  if (entries.size() > kMostNamed) return settings::Phrase(settings::Say::ChooseByName);
  std::vector<std::string> forms;
  for (const Found& f : entries) {
    const bool shared = std::count_if(entries.begin(), entries.end(),
                                      [&](const Found& o) { return o.entry.name == f.entry.name; }) > 1;
    std::string form = cp437::ToUtf8(f.entry.name);
    if (shared) form += " (" + ProvinceOf(f.entry) + ")";
    forms.push_back(form);
  }
  std::string listed = forms.front();
  for (size_t i = 1; i + 1 < forms.size(); ++i) listed += ", " + forms[i];
  listed = settings::Phrase(settings::Say::OneOrOther, listed, forms.back());
  return settings::Phrase(settings::Say::ChooseOne, listed);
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
    case Match::Exonym:
      return "exonym";
    case Match::Official:
      return "official";
    case Match::Province:
      return "province";
    case Match::Istat:
      return "istat";
    case Match::Cadastral:
      return "cadastral";
  }
  return "";
}

SearchResult FindByName(std::string_view utf8Name, FindAnswer& answer, FindSteps* steps) {
  FindSteps ownSteps;
  const Typed t{cp437::FromUtf8(utf8Name), FoldName(utf8Name), steps == nullptr ? ownSteps : *steps};
  if (text::TrimSpaces(t.asTyped).empty() || t.folded.empty()) {
    return SearchResult{Outcome::Malformed, Message(settings::MessageId::MissingTownName)};
  }

  Indices found;
  Match match = Match::Exact;
  const Take take = [&](const Indices& candidates, Match how) {
    found = candidates;
    match = how;
    return true;
  };
  // What F1's bisection read is not read again for its namesakes.
  search::NameProbes probes;
  if (!StepsWithoutIndex(t, take, probes) && t.folded.size() <= kLongestTypedName) {
    probes.clear();
    const FindIndex* index = TheFindIndex();
    if (index == nullptr) return SearchResult{Outcome::Malformed, TodayFailure()};
    bool isCode = false;
    if (!Code(*index, t, take, isCode) && !isCode && !StepsWithIndex(*index, t, take)) WithProvince(*index, t, take);
  }
  if (found.empty()) return SearchResult{Outcome::NotFound, Message(settings::MessageId::TownNotFound)};

  const std::vector<Found> entries = EntriesOf(found);
  if (!TodayFailure().empty()) return SearchResult{Outcome::Malformed, TodayFailure()};
  answer.match = match;
  for (const Found& f : entries) answer.entries.push_back(f.entry);
  if (entries.size() > 1) {
    return SearchResult{Outcome::Several, settings::Phrase(settings::Say::Several, std::string(utf8Name),
                                                           std::to_string(entries.size()), Choices(entries))};
  }

  const Found& only = entries.front();
  Indices others = Namesakes(only.index, t.steps, match == Match::Exact ? probes : search::NameProbes{});
  others.erase(std::remove(others.begin(), others.end(), only.index), others.end());
  for (const Found& f : EntriesOf(others)) answer.also.push_back(f.entry);
  if (!TodayFailure().empty()) return SearchResult{Outcome::Malformed, TodayFailure()};
  return SearchResult{Outcome::Found, only.linksBack ? std::string() : Message(settings::MessageId::CorruptedDataFiles)};
}

}  // namespace queries
