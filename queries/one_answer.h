// The answer to one query, in each of the forms it may be printed in.
#pragma once

#include <string>
#include <vector>

#include "queries/answer_records.h"
#include "queries/query_words.h"
#include "queries/search_result.h"

namespace queries {

struct OneAnswer {
  Outcome outcome = Outcome::NotFound;
  std::string message;            // for standard error, without the program's name
  std::string note;               // "also: ..." for standard error with a text answer
  std::vector<Record> records;    // for JSON and CSV
  bool listed = false;            // records are a list (--list, the candidates of --find)
  std::string text;               // the aligned text
  std::string line;               // the same on one line, for a batch
};

// The forms of an answer to make: only those that will be printed.
struct Wanted {
  bool records = true, text = true, line = true;
};
// A batch prints a line or records, a single query its text or records.
Wanted WantedInBatch(const QueryWords& query);
Wanted WantedAlone(const QueryWords& query);

// The answer to one query with these arguments; the data files open for
// the queries that need them. Without wanted, the forms a query of its
// kind (batch or not) prints.
OneAnswer AnswerArguments(const QueryWords& query, const std::vector<std::string>& arguments, Wanted wanted);
OneAnswer AnswerArguments(const QueryWords& query, const std::vector<std::string>& arguments);
int ExitCodeOf(Outcome outcome);

}  // namespace queries
