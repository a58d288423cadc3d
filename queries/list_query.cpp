#include "queries/list_query.h"

#include <algorithm>
#include <string>

#include "platform/cp437/cp437.h"
#include "queries/entry_answer.h"
#include "queries/name_rule.h"
#include "queries/session.h"
#include "queries/today_places.h"
#include "queries/today_places.h"
#include "settings/messages.h"
#include "text/strings.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace queries {
namespace {

std::string Message(settings::MessageId id) { return cp437::ToUtf8(settings::MessageText(id)); }

// The fragment as the data write names, cut to a name's 35 characters.
std::string ListedFragment(std::string_view utf8Fragment) {
  std::string fragment = FoldName(utf8Fragment);
  if (fragment.size() > towndb::kNameCapacity) fragment.resize(towndb::kNameCapacity);
  return fragment;
}

SearchResult EachListedName(std::string_view utf8Fragment,
                            const std::function<void(uint16_t, const towndb::NameRecord&)>& visit) {
  const std::string fragment = ListedFragment(utf8Fragment);
  if (fragment.empty()) return SearchResult{Outcome::Malformed, Message(settings::MessageId::MissingTownName)};
  bool any = false;
  search::ForEachFragmentMatch(Names(), fragment, [&](uint16_t index, const towndb::NameRecord& name) {
    any = true;
    visit(index, name);
  });
  if (!TodayFailure().empty()) return SearchResult{Outcome::Malformed, TodayFailure()};
  if (!any) return SearchResult{Outcome::NotFound, Message(settings::MessageId::TownNotFound)};
  return SearchResult{Outcome::Found, {}};
}

// The name's trimmed length: a code page 437 name is as wide as it has
// characters.
size_t NameWidth(const towndb::NameRecord& name) {
  size_t end = std::min<size_t>(name.nameLength, towndb::kNameCapacity);
  while (end > 0 && name.name[end - 1] == ' ') --end;
  size_t start = 0;
  while (start < end && name.name[start] == ' ') ++start;
  return end - start;
}

}  // namespace

EntryAnswer ListedEntry(uint16_t index, const towndb::NameRecord& name) {
  const std::vector<towndb::PointRecord>& points = PointRecords();
  // A link beyond the points file is read as F2 reads it, and reported so.
  const towndb::PointRecord point =
      name.pointIndex < points.size() ? points[name.pointIndex] : towndb::ReadPointRecord(name.pointIndex);
  // As a choice from F2's list shows it: the value of the name record's kind.
  return EntryOf(index, name, point, name.kind);
}

SearchResult EachListedEntry(std::string_view utf8Fragment, const std::function<void(const EntryAnswer&)>& visit) {
  const SearchResult result = EachListedName(utf8Fragment, [&](uint16_t index, const towndb::NameRecord& name) {
    // Nothing more is written once bruvex.ita has failed.
    if (!TodayFailure().empty()) return;
    const EntryAnswer entry = ListedEntry(index, name);
    if (TodayFailure().empty()) visit(entry);
  });
  if (!TodayFailure().empty()) return SearchResult{Outcome::Malformed, TodayFailure()};
  return result;
}

SearchResult ListNames(std::string_view utf8Fragment, ListedNames& listed) {
  return EachListedName(utf8Fragment, [&](uint16_t index, const towndb::NameRecord& name) {
    listed.indexes.push_back(index);
    listed.names.push_back(name);
    listed.widest = std::max(listed.widest, NameWidth(name));
  });
}

SearchResult ListByFragment(std::string_view utf8Fragment, std::vector<EntryAnswer>& answers) {
  return EachListedEntry(utf8Fragment, [&](const EntryAnswer& entry) { answers.push_back(entry); });
}

}  // namespace queries
