#include "logbook/logbook.h"

#include <unistd.h>

#include <cstring>

#include "logbook/adif_run.h"
#include "logbook/awards_run.h"
#include "queries/query_words.h"
#include "queries/session.h"

namespace logbook {

int RunLogbookIfAsked(const settings::CommandLine& line) {
  const queries::QueryWords words = queries::ReadQueryWords(line);
  if (words.fault || (words.kind != queries::QueryKind::Adif && words.kind != queries::QueryKind::Awards)) return -1;
  std::vector<std::string> options;
  for (const std::string& word : words.optionWords) {
    if (word.find('?') == std::string::npos) options.push_back(word);
  }
  queries::StartSession(options);
  return words.kind == queries::QueryKind::Adif ? RunAdif(words) : RunAwards(words);
}

}  // namespace logbook
