// --list: every entry whose name holds a fragment, in the order of F2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "queries/answers.h"
#include "queries/search_result.h"
#include "towndb/towndb.h"

namespace queries {

SearchResult ListByFragment(std::string_view utf8Fragment, std::vector<EntryAnswer>& answers);
// The same listing an entry at a time, holding none of them. The names file
// is read once, a block at a time, and the points file whole, a block at a
// time, for all the entries.
SearchResult EachListedEntry(std::string_view utf8Fragment, const std::function<void(const EntryAnswer&)>& visit);

// The names the listing holds, in one pass over the names file, and how
// wide the widest of them is in columns (the text's first column).
struct ListedNames {
  std::vector<uint16_t> indexes;  // of the names, in the names file
  std::vector<towndb::NameRecord> names;
  size_t widest = 0;
};
SearchResult ListNames(std::string_view utf8Fragment, ListedNames& listed);
// The entry of a listed name, as a choice from F2's list shows it.
EntryAnswer ListedEntry(uint16_t index, const towndb::NameRecord& name);

}  // namespace queries
