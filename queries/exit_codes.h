// The exit codes of a query.
#pragma once

namespace queries {

constexpr int kFound = 0;
constexpr int kNothingFound = 1;
constexpr int kMalformed = 2;
constexpr int kSeveralCandidates = 3;
constexpr int kWriteError = 4;
// As the menu ends when its own tables are damaged.
constexpr int kDamagedTables = 5;

}  // namespace queries
