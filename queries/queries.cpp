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
#include "queries/exit_codes.h"
#include "queries/help_text.h"
#include "queries/list_query.h"
#include "queries/one_answer.h"
#include "queries/query_words.h"
#include "queries/session.h"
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

// A batch reads the data files from memory.
void HoldInMemory(QueryKind kind) {
  if ((NeedsAreas(kind) || kind == QueryKind::Near) && areas::Areas() != nullptr) areas::KeepEveryTile(*areas::Areas());
  if (!NeedsData(kind)) return;
  HoldNamesInMemory();
  if (kind == QueryKind::Near || kind == QueryKind::Where) HoldPointsInMemory();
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

// Buffered output to a descriptor; every write checked.
struct Output {
  int descriptor;
  std::string pending;
  bool failed = false;
  int error = 0;

  void Write(std::string_view text) {
    pending += text;
    if (pending.size() >= 65536) Flush();
  }
  void Flush() {
    if (failed || pending.empty()) return;
    if (!dos::WriteAll(descriptor, pending)) {
      failed = true;
      error = errno;
    }
    pending.clear();
  }
};

bool IsRegularFile(int descriptor) {
  struct stat info{};
  return ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
}

// Reads standard input a line at a time and answers each as it comes, so
// that a program can talk to the query line by line through a pipe.
int RunBatch(const QueryWords& query, Output& out) {
  BatchState state;
  out.Write(BatchHeader(query));
  const bool interactive = !IsRegularFile(STDIN_FILENO);
  std::string buffered;
  char chunk[65536];
  bool ended = false;
  while (!ended && !out.failed) {
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ended = true;
    } else {
      buffered.append(chunk, static_cast<size_t>(n));
    }
    size_t start = 0;
    for (size_t end; (end = buffered.find('\n', start)) != std::string::npos; start = end + 1) {
      out.Write(BatchLine(query, std::string_view(buffered).substr(start, end - start), state));
    }
    buffered.erase(0, start);
    if (ended && !buffered.empty()) out.Write(BatchLine(query, buffered, state));
    if (interactive) out.Flush();
  }
  return BatchExitCode(state);
}

// --list written entry by entry as the search finds them, so that what the
// program holds does not grow with the answer; the bytes are those of the
// answer printed whole.
Answer StreamList(const QueryWords& query, Output& out) {
  const std::string fragment = JoinedArguments(query.arguments);
  const size_t nameWidth = query.format == Format::Text ? WidestListedName(fragment) : 0;
  size_t written = 0;
  const SearchResult result = EachListedEntry(fragment, [&](const EntryAnswer& entry) {
    switch (query.format) {
      case Format::Json:
        out.Write(written == 0 ? "[\n" : ",\n");
        out.Write(JsonObject(EntryFields(entry)));
        break;
      case Format::Csv: {
        const Record record = EntryFields(entry);
        if (written == 0) out.Write(CsvHeader(record));
        out.Write(CsvRow(record));
        break;
      }
      case Format::Text:
        out.Write(EntryListLine(entry, nameWidth) + "\n");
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
    HoldInMemory(query.kind);
    BatchState state;
    answer.out = BatchHeader(query);
    size_t start = 0;
    while (start < input.size()) {
      size_t end = input.find('\n', start);
      if (end == std::string_view::npos) end = input.size();
      answer.out += BatchLine(query, input.substr(start, end - start), state);
      start = end + 1;
    }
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
  Output out{STDOUT_FILENO, {}};
  int exitCode = 0;
  std::string err;
  if (session.early) {
    out.Write(session.early->out);
    err = session.early->err;
    exitCode = session.early->exitCode;
  } else if (session.query.batch) {
    HoldInMemory(session.query.kind);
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
