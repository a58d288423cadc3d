// Many queries of one kind, one a line of standard input, one answer a
// line of output in the same order.
#include "queries/batch.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "queries/answer_records.h"
#include "queries/batch_input.h"
#include "queries/answer_text.h"
#include "queries/home_fields.h"
#include "queries/one_answer.h"
#include "settings/query_texts.h"

namespace queries {
namespace {

// Spaces and tabs around the arguments are not part of them.
std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  const size_t last = text.find_last_not_of(" \t");
  // last is the position of the final character kept, so the length needs the extra 1.
  return std::string(text.substr(first, last - first + 1));
}

// Expects text already trimmed, so an indented # still marks a comment. The test for empty comes
// first because front() needs a character.
bool IsSkipped(const std::string& trimmed) { return trimmed.empty() || trimmed.front() == '#'; }

// Splits at runs of blanks and tabs. Several in a row, or some at the ends, give no empty fields.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

// The arguments of one line, or an error for the line.
std::vector<std::string> ArgumentsOf(const QueryWords& query, const std::string& line, std::string& error) {
  // A name may contain blanks, so for these kinds the whole line is one argument.
  if (query.kind == QueryKind::Find || query.kind == QueryKind::List) return {line};
  std::vector<std::string> fields = Fields(line);
  const size_t wanted = query.kind == QueryKind::Position ? 1 : 2;
  // These two kinds accept one field, a locator, or two, the coordinates of a point.
  const bool locatorOrPoint = query.kind == QueryKind::Near || query.kind == QueryKind::Where;
  const bool fits = fields.size() == wanted || (locatorOrPoint && fields.size() == 1);
  if (!fits && query.kind == QueryKind::Distance) error = settings::Phrase(settings::Say::DistanceLine);
  if (!fits && query.kind != QueryKind::Distance) error = settings::Said({settings::Say::NeedsArgument, QueryWordOf(query.kind), {}});
  // On a misfit the result is empty and error is set, so the caller must look at error before
  // using the arguments.
  return fits ? fields : std::vector<std::string>{};
}

// The fields of an answer of this kind, as a found answer has them: the
// columns of the CSV table.
Record FieldsOfKindAlone(const QueryWords& query) {
  // Runs empty answers through the same functions that write real ones, so column names and order
  // come from one place.
  switch (query.kind) {
    case QueryKind::Find:
      return FindFields(FindAnswer{}, EntryAnswer{});
    case QueryKind::Near:
      return NearFields(NearAnswer{});
    case QueryKind::Locator: {
      PointAnswer point;
      // False by default, so it is set here to get the columns of an answer that shows a centre.
      point.showCentre = true;
      return PointFields(point);
    }
    case QueryKind::Position:
      return PointFields(PointAnswer{});
    case QueryKind::Distance:
      return DistanceFields(DistanceAnswer{});
    case QueryKind::Where: {
      WhereAnswer where;
      where.hasNearest = true;
      return WhereFields(where);
    }
    default:
      return {};
  }
}

Record FieldsOfKind(const QueryWords& query) {
  Record fields = FieldsOfKindAlone(query);
  if (query.home) AddNullHomeFields(fields);
  return fields;
}

const char* StatusName(Outcome outcome, bool skipped) {
  // Comes before the outcome, which means nothing for a line that was not asked.
  if (skipped) return "skipped";
  switch (outcome) {
    case Outcome::Found:
      return "found";
    case Outcome::NotFound:
      return "notFound";
    case Outcome::Several:
      return "several";
    case Outcome::Malformed:
      break;
  }
  return "malformed";
}

JsonValue Text(std::string text) { return JsonValue{std::move(text), JsonValue::Type::String}; }

// The flags are only ever raised, so one bad line is remembered to the end of the batch. Found
// raises none.
void Count(Outcome outcome, BatchState& state) {
  state.anyMalformed = state.anyMalformed || outcome == Outcome::Malformed;
  state.anyNotFound = state.anyNotFound || outcome == Outcome::NotFound;
  state.anySeveral = state.anySeveral || outcome == Outcome::Several;
}

}  // namespace

std::string BatchHeader(const QueryWords& query) {
  if (query.format != Format::Csv) return "";
  // These four columns must keep the names and order in which BatchLine fills its record, or the
  // rows will not match the header.
  Record header = {{"input", {}}, {"status", {}}, {"error", {}}, {"encoding", {}}};
  for (const auto& field : FieldsOfKind(query)) header.push_back(field);
  return CsvHeader(header);
}

// Turns one input line into one answer in the query's format. Blank lines, comments and bad lines
// get their own output too, so answers can be matched to input by position.
std::string BatchLine(const QueryWords& query, const InputLine& input, BatchState& state) {
  const std::string line = Trimmed(input.text);
  // A line that is too long is not skipped even when it starts with #; it counts as malformed.
  const bool skipped = !input.tooLong && IsSkipped(line);
  OneAnswer one;
  if (input.tooLong) {
    one.outcome = Outcome::Malformed;
    one.message = settings::Phrase(settings::Say::BatchLineTooLong, std::to_string(kLongestBatchLine));
  } else if (!skipped) {
    std::string error;
    const std::vector<std::string> arguments = ArgumentsOf(query, line, error);
    if (!error.empty()) {
      one.outcome = Outcome::Malformed;
      one.message = error;
    } else {
      one = AnswerArguments(query, arguments, WantedInBatch(query));
    }
  }
  // Skipped lines leave the flags alone, so blanks and comments do not change the exit code.
  if (!skipped) Count(one.outcome, state);
  const bool windows1252 = input.encoding == LineEncoding::Windows1252;
  const bool found = !skipped && one.outcome == Outcome::Found;
  std::string message = SafeText(one.message);
  // Several candidates are no single answer, so their line goes into the message, after a colon.
  if (!skipped && one.outcome == Outcome::Several) message += ": " + one.line;

  if (query.format == Format::Text) {
    // As read, so that the lines of the answer stay those of the input.
    if (skipped) return SafeText(input.text) + "\n";
    std::string out = found ? one.line : SafeText(input.text) + ": " + message;
    if (windows1252) out += "  (" + settings::Phrase(settings::Say::ReadAsWindows1252) + ")";
    return out + "\n";
  }

  // JSON escapes the controls of the input itself; CSV shows them as text does.
  const std::string shownInput = query.format == Format::Json ? input.text : SafeText(input.text);
  Record record;
  // A found answer must hold at least one record, since front() is taken here and again below. The
  // 4 stands for the leading fields added next.
  record.reserve(4 + (found ? one.records.front().size() : 0));
  record.emplace_back("input", Text(shownInput));
  record.emplace_back("status", Text(StatusName(one.outcome, skipped)));
  // A found answer may still carry a message, and then error holds it although the status is
  // found.
  const bool noError = skipped || (found && message.empty());
  record.emplace_back("error", noError ? JsonValue{"", JsonValue::Type::Null} : Text(message));
  record.emplace_back("encoding", Text(windows1252 ? "windows-1252" : "utf-8"));
  if (found) {
    for (auto& field : one.records.front()) record.push_back(std::move(field));
  } else if (query.format == Format::Csv) {
    // Every CSV row needs all the columns of the header, so an answer that was not found fills
    // them with nulls. JSON leaves those keys out.
    for (const auto& [key, value] : FieldsOfKind(query)) record.emplace_back(key, JsonValue{"", JsonValue::Type::Null});
  }
  return query.format == Format::Json ? JsonObject(record) + "\n" : CsvRow(record);
}

std::string BatchAnswers(const QueryWords& query, std::string_view input, BatchState& state) {
  std::string out = BatchHeader(query);
  LineSplitter splitter;
  const LineVisit answer = [&](const InputLine& line) { out += BatchLine(query, line, state); };
  SplitLines(splitter, input, answer);
  // The splitter keeps its state between the two calls, so EndLines must come after SplitLines and
  // use the same one.
  EndLines(splitter, answer);
  return out;
}

// The gravest result wins, not the most frequent: one malformed line among many not found gives
// kMalformed. A batch of skipped lines alone, or an empty one, gives kFound.
int BatchExitCode(const BatchState& state) {
  if (state.anyMalformed) return kMalformed;
  if (state.anyNotFound) return kNothingFound;
  if (state.anySeveral) return kSeveralCandidates;
  return kFound;
}

}  // namespace queries
