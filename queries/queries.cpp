#include "queries/queries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "queries/answer_records.h"
#include "queries/answer_text.h"
#include "queries/area_place.h"
#include "queries/batch.h"
#include "queries/batch_input.h"
#include "queries/checked_output.h"
#include "queries/exit_codes.h"
#include "queries/help_text.h"
#include "queries/home_fields.h"
#include "queries/list_query.h"
#include "queries/one_answer.h"
#include "queries/query_words.h"
#include "queries/session.h"
#include "queries/today_places.h"
#include "settings/query_texts.h"
#include "towndb/towndb.h"

namespace queries {
namespace {

// The session's options: those of the menu but its help screen.
std::vector<std::string> SessionOptions(const QueryWords& query) {
  std::vector<std::string> options;
  for (const std::string& word : query.optionWords) {
    if (word.find('?') == std::string::npos) options.push_back(word);
  }
  return options;
}

Answer Complaint(int exitCode, const std::string& message) {
  Answer answer;
  answer.exitCode = exitCode;
  if (!message.empty()) answer.err = "bruvex: " + SafeText(message) + "\n";
  return answer;
}

// The printed form of one answer, and its exit code.
Answer Printed(const QueryWords& query, const OneAnswer& one) {
  Answer answer = Complaint(ExitCodeOf(one.outcome), one.message);
  if (query.format == Format::Text && !one.note.empty()) answer.err += "bruvex: " + one.note + "\n";
  const bool printed = one.outcome == Outcome::Found || one.outcome == Outcome::Several ||
                       (one.listed && query.format == Format::Json && one.outcome == Outcome::NotFound);
  if (!printed) return answer;
  switch (query.format) {
    case Format::Json:
      answer.out = one.listed ? JsonArray(one.records) : JsonObject(one.records.front()) + "\n";
      break;
    case Format::Csv:
      answer.out = CsvTable(one.records);
      break;
    case Format::Text:
      answer.out = one.text;
      break;
  }
  return answer;
}

bool NeedsData(QueryKind kind) {
  return kind == QueryKind::Find || kind == QueryKind::List || kind == QueryKind::Near || kind == QueryKind::Where;
}
bool NeedsAreas(QueryKind kind) { return kind == QueryKind::Where || kind == QueryKind::Square; }
// The queries whose answer to one question is a list.
bool Lists(QueryKind kind) { return kind == QueryKind::List || kind == QueryKind::Square; }

// A batch reads each data file once, into memory, for all its lines, and
// keeps every tile of the area file it has decoded.
void HoldDataForBatch(const QueryWords& query) {
  if ((NeedsAreas(query.kind) || query.kind == QueryKind::Near) && areas::Areas() != nullptr) {
    areas::KeepEveryTile(*areas::Areas());
  }
  if (query.kind == QueryKind::Find) HoldNamesInMemory();
  if (query.kind == QueryKind::Near || query.kind == QueryKind::Where) {
    HoldNameRecordsInMemory();
    // The menu's own search reads the file as F3 and F4 do.
    if (!query.menuBox) HoldPointsInMemory();
  }
}

// The query read and its session started: the language of its options.
struct Session {
  QueryWords query;
  std::optional<Answer> early;  // an answer given before any search
};

Session StartQuery(const settings::CommandLine& line) {
  Session session;
  session.query = ReadQueryWords(line);
  const QueryWords& query = session.query;
  if (query.kind == QueryKind::None && !query.fault) {
    session.early = Answer{};
    return session;
  }
  StartSession(SessionOptions(query));
  // What is wrong is said now that the language is known.
  if (query.fault) {
    session.early = Complaint(kMalformed, settings::Said(*query.fault));
  } else if (query.kind == QueryKind::Help) {
    session.early = Answer{kFound, HelpText(), ""};
  } else if (query.kind == QueryKind::Version) {
    session.early = Answer{kFound, VersionText(), ""};
  } else if (query.batch && Lists(query.kind)) {
    session.early = Complaint(kMalformed, settings::Phrase(settings::Say::UnexpectedWord, "-"));
  } else if (!towndb::ProvinceTablesIntact()) {
    // The queries' own tables: those of the provinces.
    session.early = Complaint(kDamagedTables, settings::Phrase(settings::Say::DamagedTables));
  } else if (NeedsData(query.kind)) {
    // A missing data file is not "nothing found": the question was never asked.
    const std::string missing = OpenDataFiles();
    if (!missing.empty()) session.early = Complaint(kMalformed, missing);
  }
  if (!session.early && NeedsAreas(query.kind)) {
    // As a missing town file: the question cannot be asked.
    const std::string unavailable = AreasUnavailable();
    if (!unavailable.empty()) session.early = Complaint(kMalformed, unavailable);
  }
  return session;
}

void EndQuery(const QueryWords& query) {
  if (NeedsData(query.kind)) CloseDataFiles();
}

bool IsRegularFile(int descriptor) {
  struct stat info{};
  return ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
}

// Reads standard input a line at a time and answers each as it comes, so
// that a program can talk to the query line by line through a pipe. What
// it holds is one read and one line, however long the input or its lines.
int RunBatch(const QueryWords& query, CheckedOutput& out) {
  BatchState state;
  out.Write(BatchHeader(query));
  const bool interactive = !IsRegularFile(STDIN_FILENO);
  LineSplitter splitter;
  const LineVisit answer = [&](const InputLine& line) { out.Write(BatchLine(query, line, state)); };
  char chunk[65536];
  while (!out.failed) {
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      EndLines(splitter, answer);
      break;
    }
    SplitLines(splitter, std::string_view(chunk, static_cast<size_t>(n)), answer);
    if (interactive) out.Flush();
  }
  return BatchExitCode(state);
}

// --list written entry by entry as the search finds them, so that what the
// program holds does not grow with the answer (the text holds the names
// listed, to know the width of their column); the bytes are those of the
// answer printed whole.
Answer StreamList(const QueryWords& query, CheckedOutput& out) {
  const std::string fragment = JoinedArguments(query.arguments);
  // The entries' comuni and provinces are read once, a block at a time,
  // rather than a comune's block for each entry listed.
  HoldTodayInMemory();
  if (query.format == Format::Text) {
    ListedNames listed;
    const SearchResult result = ListNames(fragment, listed);
    std::string line;
    for (size_t i = 0; i < listed.names.size(); ++i) {
      const EntryAnswer entry = ListedEntry(listed.indexes[i], listed.names[i]);
      if (!TodayFailure().empty()) return Complaint(ExitCodeOf(Outcome::Malformed), TodayFailure());
      line.clear();
      AppendEntryListLine(line, entry, listed.widest);
      if (query.home) line += HomeLineEnd(*query.home, entry.latitude, entry.longitude);
      line += '\n';
      out.Write(line);
    }
    return Complaint(ExitCodeOf(result.outcome), result.message);
  }
  size_t written = 0;
  const SearchResult result = EachListedEntry(fragment, [&](const EntryAnswer& entry) {
    switch (query.format) {
      case Format::Json:
      case Format::Csv: {
        Record record = EntryFields(entry);
        if (query.home) AddHomeFields(record, *query.home, entry.latitude, entry.longitude);
        if (query.format == Format::Json) {
          out.Write(written == 0 ? "[\n" : ",\n");
          out.Write(JsonObject(record));
        } else {
          if (written == 0) out.Write(CsvHeader(record));
          out.Write(CsvRow(record));
        }
        break;
      }
      case Format::Text:
        break;
    }
    ++written;
  });
  if (query.format == Format::Json && result.outcome != Outcome::Malformed) out.Write(written == 0 ? "[]\n" : "\n]\n");
  return Complaint(ExitCodeOf(result.outcome), result.message);
}

}  // namespace

Answer AnswerQuery(const std::vector<std::string>& words) { return AnswerQuery(words, ""); }

Answer AnswerQuery(const std::vector<std::string>& words, std::string_view input) {
  Session session = StartQuery(settings::ReadCommandLine(words));
  if (session.early) {
    EndQuery(session.query);
    return *session.early;
  }
  const QueryWords& query = session.query;
  Answer answer;
  if (query.batch) {
    HoldDataForBatch(query);
    BatchState state;
    answer.out = BatchAnswers(query, input, state);
    answer.exitCode = BatchExitCode(state);
  } else {
    answer = Printed(query, AnswerArguments(query, query.arguments));
  }
  EndQuery(query);
  return answer;
}

int RunQueryIfAsked(const settings::CommandLine& line) {
  Session session = StartQuery(line);
  if (session.early && session.early->exitCode < 0) return -1;
  CheckedOutput out{STDOUT_FILENO, {}};
  int exitCode = 0;
  std::string err;
  if (session.early) {
    out.Write(session.early->out);
    err = session.early->err;
    exitCode = session.early->exitCode;
  } else if (session.query.batch) {
    HoldDataForBatch(session.query);
    exitCode = RunBatch(session.query, out);
  } else if (session.query.kind == QueryKind::List) {
    const Answer answer = StreamList(session.query, out);
    err = answer.err;
    exitCode = answer.exitCode;
  } else {
    const Answer answer = Printed(session.query, AnswerArguments(session.query, session.query.arguments));
    out.Write(answer.out);
    err = answer.err;
    exitCode = answer.exitCode;
  }
  EndQuery(session.query);
  out.Flush();
  if (out.failed) {
    err += "bruvex: " + settings::Phrase(settings::Say::WriteError, std::strerror(out.error)) + "\n";
    exitCode = kWriteError;
  }
  // Nowhere is left to tell of a failure to write the messages themselves.
  (void)dos::WriteAll(STDERR_FILENO, err);
  return exitCode;
}

}  // namespace queries
