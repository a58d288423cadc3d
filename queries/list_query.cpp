#include "queries/list_query.h"

#include <algorithm>
#include <string>

#include "platform/cp437/cp437.h"
#include "queries/entry_answer.h"
#include "queries/name_rule.h"
#include "queries/session.h"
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

}  // namespace

SearchResult EachListedEntry(std::string_view utf8Fragment, const std::function<void(const EntryAnswer&)>& visit) {
  const std::string fragment = ListedFragment(utf8Fragment);
  if (fragment.empty()) return SearchResult{Outcome::Malformed, Message(settings::MessageId::MissingTownName)};
  bool any = false;
  search::ForEachFragmentMatch(Names(), fragment, [&](uint16_t index, const towndb::NameRecord& name) {
    // Nothing more is written once bruvex.ita has failed.
    if (!TodayFailure().empty()) return;
    // As a choice from F2's list shows it: the value of the name record's kind.
    const EntryAnswer entry = EntryOf(index, name, towndb::ReadPointRecord(name.pointIndex), name.kind);
    if (!TodayFailure().empty()) return;
    any = true;
    visit(entry);
  });
  if (!TodayFailure().empty()) return SearchResult{Outcome::Malformed, TodayFailure()};
  if (!any) return SearchResult{Outcome::NotFound, Message(settings::MessageId::TownNotFound)};
  return SearchResult{Outcome::Found, {}};
}

size_t WidestListedName(std::string_view utf8Fragment) {
  const std::string fragment = ListedFragment(utf8Fragment);
  size_t widest = 0;
  if (fragment.empty()) return widest;
  // A code page 437 name is as wide as it has characters.
  search::ForEachFragmentMatch(Names(), fragment, [&](uint16_t, const towndb::NameRecord& name) {
    widest = std::max(widest, text::TrimSpaces(name.Name()).size());
  });
  return widest;
}

SearchResult ListByFragment(std::string_view utf8Fragment, std::vector<EntryAnswer>& answers) {
  return EachListedEntry(utf8Fragment, [&](const EntryAnswer& entry) { answers.push_back(entry); });
}

}  // namespace queries
