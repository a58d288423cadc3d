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
#include "queries/query_parts.h"
#include "app/startup.h"

namespace queries {
namespace {

constexpr int kMaxLatitude = 90;
constexpr int kMaxLongitude = 180;

OneAnswer Failed(Outcome outcome, std::string message) {
  OneAnswer answer;
  answer.outcome = outcome;
  answer.message = std::move(message);
  return answer;
}

struct Point {
  double latitude;
  double longitude;
};

std::optional<Point> ReadPoint(const std::string& latitude, const std::string& longitude, std::string& error) {
  const std::optional<double> lat = ParseAngleSeconds(latitude, 'N', 'S', kMaxLatitude);
  const std::optional<double> lon = ParseAngleSeconds(longitude, 'E', 'W', kMaxLongitude);
  if (!lat) error = Phrase(Say::NotALatitude, latitude);
  else if (!lon) error = Phrase(Say::NotALongitude, longitude);
  if (!lat || !lon) return std::nullopt;
  return Point{*lat, *lon};
}

PointAnswer CentreOf(const LocatorCell& cell) {
  PointAnswer point;
  point.locator = cell.text;
  point.latitude = point.centreLatitude = cell.CentreLatitude();
  point.longitude = point.centreLongitude = cell.CentreLongitude();
  return point;
}

OneAnswer Answered(Record record, std::string text, std::string line) {
  OneAnswer answer;
  answer.outcome = Outcome::Found;
  answer.records.push_back(std::move(record));
  answer.text = std::move(text);
  answer.line = std::move(line);
  return answer;
}

OneAnswer AnswerLocator(const QueryWords& query, const std::vector<std::string>& arguments) {
  std::string error;
  std::optional<Point> point = ReadPoint(arguments[0], arguments[1], error);
  if (!point) return Failed(Outcome::Malformed, error);
  if (point->latitude >= kMaxLatitude * 3600.0) return Failed(Outcome::Malformed, Phrase(Say::NoLocatorAtPole));
  // 180° east and 180° west are one meridian; the locator grid starts at the west one.
  if (point->longitude >= kMaxLongitude * 3600.0) point->longitude -= 2 * kMaxLongitude * 3600.0;
  PointAnswer answer = CentreOf(LocatorOfPoint(point->latitude, point->longitude, query.precision));
  answer.latitude = point->latitude;
  answer.longitude = point->longitude;
  answer.showCentre = true;
  return Answered(PointFields(answer), PointText(answer), PointLine(answer));
}

OneAnswer AnswerPosition(const std::vector<std::string>& arguments) {
  const std::optional<LocatorCell> cell = ReadLongLocator(arguments[0]);
  if (!cell) return Failed(Outcome::Malformed, Phrase(Say::NotALocator, arguments[0]));
  const PointAnswer answer = CentreOf(*cell);
  return Answered(PointFields(answer), PointText(answer), PointLine(answer));
}

OneAnswer AnswerDistance(const std::vector<std::string>& arguments) {
  DistanceAnswer answer;
  for (size_t i = 0; i < 2; ++i) {
    const std::optional<LocatorCell> cell = ReadLongLocator(arguments[i]);
    if (!cell) return Failed(Outcome::Malformed, Phrase(Say::NotALocator, arguments[i]));
    (i == 0 ? answer.from : answer.to) = CentreOf(*cell);
  }
  const double lat1 = answer.from.latitude / 3600.0, lon1 = answer.from.longitude / 3600.0;
  const double lat2 = answer.to.latitude / 3600.0, lon2 = answer.to.longitude / 3600.0;
  answer.course = GreatCircle(lat1, lon1, lat2, lon2);
  answer.reverseBearingDegrees = GreatCircle(lat2, lon2, lat1, lon1).bearingDegrees;
  return Answered(DistanceFields(answer), DistanceText(answer), DistanceLine(answer));
}

std::string JoinedArguments(const std::vector<std::string>& arguments) {
  std::string joined;
  for (const std::string& word : arguments) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

// A batch prints an answer's line or its records, a single query its text
// or its records: only what will be printed is made.
struct Wanted {
  bool records, text, line;
};
Wanted WantedOf(const QueryWords& query) {
  const bool records = query.format != Format::Text;
  return {records, !records && !query.batch, query.batch};
}

OneAnswer AnswerFind(const QueryWords& query, const std::vector<std::string>& arguments) {
  const Wanted wanted = WantedOf(query);
  FindAnswer find;
  const SearchResult result = FindByName(JoinedArguments(arguments), find);
  OneAnswer answer = Failed(result.outcome, result.message);
  if (result.outcome == Outcome::Several) {
    answer.listed = true;
    if (wanted.records) {
      for (const EntryAnswer& entry : find.entries) answer.records.push_back(FindFields(find, entry));
    }
    if (wanted.text) answer.text = EntryListText(find.entries);
    std::string names;
    for (const EntryAnswer& entry : find.entries) names += (names.empty() ? "" : "; ") + EntryShortName(entry);
    answer.line = names;
  }
  if (result.outcome != Outcome::Found) return answer;
  const EntryAnswer& entry = find.entries.front();
  if (wanted.records) answer.records.push_back(FindFields(find, entry));
  if (wanted.text) answer.text = EntryText(entry);
  if (wanted.line) answer.line = EntryListLine(entry);
  if (!find.also.empty()) {
    std::string names;
    for (const EntryAnswer& other : find.also) names += (names.empty() ? "" : "; ") + EntryShortName(other);
    answer.note = Phrase(Say::Also, names);
    answer.line += "  (" + answer.note + ")";
  }
  return answer;
}

OneAnswer AnswerList(const std::vector<std::string>& arguments) {
  std::vector<EntryAnswer> entries;
  const SearchResult result = ListByFragment(JoinedArguments(arguments), entries);
  OneAnswer answer = Failed(result.outcome, result.message);
  answer.listed = true;
  for (const EntryAnswer& entry : entries) answer.records.push_back(EntryFields(entry));
  answer.text = EntryListText(entries);
  if (result.outcome == Outcome::Found) answer.outcome = Outcome::Found;
  return answer;
}

OneAnswer AnswerNear(const QueryWords& query, const std::vector<std::string>& arguments) {
  NearAnswer near;
  SearchResult result;
  if (arguments.size() == 1) {
    result = NearLocator(arguments[0], query.menuBox, near);
  } else {
    std::string error;
    const std::optional<Point> point = ReadPoint(arguments[0], arguments[1], error);
    result = point ? NearPoint(point->latitude, point->longitude, query.menuBox, near)
                   : SearchResult{Outcome::Malformed, error};
  }
  if (result.outcome != Outcome::Found) return Failed(result.outcome, result.message);
  OneAnswer answer = Answered(NearFields(near), NearText(near), NearLine(near));
  answer.message = result.message;
  return answer;
}

// The words of the session's options: those of the menu but its help screen.
std::vector<std::string> SessionOptions(const std::vector<std::string>& words) {
  std::vector<std::string> options;
  for (const std::string& word : words) {
    if (word.starts_with("/") && word.find('?') == std::string::npos) options.push_back(word);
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

bool NeedsData(QueryKind kind) { return kind == QueryKind::Find || kind == QueryKind::List || kind == QueryKind::Near; }

// The query read and its session started: the language of its options.
struct Session {
  QueryWords query;
  std::optional<Answer> early;  // an answer given before any search
};

Session StartQuery(const std::vector<std::string>& words) {
  Session session;
  session.query = ReadQueryWords(words);
  if (session.query.kind == QueryKind::None && session.query.error.empty()) {
    session.early = Answer{};
    return session;
  }
  StartMenuSession(SessionOptions(words));
  // Once more, now that the language is known, for messages in it.
  session.query = ReadQueryWords(words);
  const QueryWords& query = session.query;
  if (!query.error.empty()) {
    session.early = Complaint(kMalformed, query.error);
  } else if (query.kind == QueryKind::Help) {
    session.early = Answer{kFound, HelpText(), ""};
  } else if (query.kind == QueryKind::Version) {
    session.early = Answer{kFound, VersionText(), ""};
  } else if (query.batch && query.kind == QueryKind::List) {
    session.early = Complaint(kMalformed, Phrase(Say::UnexpectedWord, "-"));
  } else if (!app::OwnTablesIntact()) {
    session.early = Complaint(kDamagedTables, Phrase(Say::DamagedTables));
  } else if (NeedsData(query.kind)) {
    // A missing data file is not "nothing found": the question was never asked.
    const std::string missing = OpenDataFiles();
    if (!missing.empty()) session.early = Complaint(kMalformed, missing);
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

int ExitCodeOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::Found:
      return kFound;
    case Outcome::NotFound:
      return kNothingFound;
    case Outcome::Several:
      return kSeveralCandidates;
    case Outcome::Malformed:
      break;
  }
  return kMalformed;
}

OneAnswer AnswerArguments(const QueryWords& query, const std::vector<std::string>& arguments) {
  switch (query.kind) {
    case QueryKind::Locator:
      return AnswerLocator(query, arguments);
    case QueryKind::Position:
      return AnswerPosition(arguments);
    case QueryKind::Distance:
      return AnswerDistance(arguments);
    case QueryKind::Find:
      return AnswerFind(query, arguments);
    case QueryKind::List:
      return AnswerList(arguments);
    case QueryKind::Near:
      return AnswerNear(query, arguments);
    default:
      break;
  }
  return Failed(Outcome::Malformed, "");
}

Answer AnswerQuery(const std::vector<std::string>& words) { return AnswerQuery(words, ""); }

Answer AnswerQuery(const std::vector<std::string>& words, std::string_view input) {
  Session session = StartQuery(words);
  if (session.early) {
    EndQuery(session.query);
    return *session.early;
  }
  const QueryWords& query = session.query;
  Answer answer;
  if (query.batch) {
    if (NeedsData(query.kind)) HoldNamesInMemory();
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

int RunQueryIfAsked(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  Session session = StartQuery(words);
  if (session.early && session.early->exitCode < 0) return -1;
  Output out{STDOUT_FILENO, {}};
  int exitCode = 0;
  std::string err;
  if (session.early) {
    out.Write(session.early->out);
    err = session.early->err;
    exitCode = session.early->exitCode;
  } else if (session.query.batch) {
    if (NeedsData(session.query.kind)) HoldNamesInMemory();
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
    err += "bruvex: " + Phrase(Say::WriteError, std::strerror(out.error)) + "\n";
    exitCode = kWriteError;
  }
  // Nowhere is left to tell of a failure to write the messages themselves.
  (void)dos::WriteAll(STDERR_FILENO, err);
  return exitCode;
}

}  // namespace queries
