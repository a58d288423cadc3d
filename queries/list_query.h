// --list: every entry whose name holds a fragment, in the order of F2.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "queries/answers.h"
#include "queries/search_result.h"

namespace queries {

SearchResult ListByFragment(std::string_view utf8Fragment, std::vector<EntryAnswer>& answers);
// The same listing an entry at a time, holding none of them; the widest
// listed name, in columns, for the text's first column.
SearchResult EachListedEntry(std::string_view utf8Fragment, const std::function<void(const EntryAnswer&)>& visit);
size_t WidestListedName(std::string_view utf8Fragment);

}  // namespace queries
