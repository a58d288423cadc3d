// Many queries of one kind, one a line of standard input, one answer a
// line of output in the same order.
#include "queries/batch.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "queries/answer_records.h"
#include "queries/answer_text.h"
#include "queries/one_answer.h"
#include "settings/query_texts.h"

namespace queries {
namespace {

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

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
  if (line.empty()) {
    error = settings::Phrase(settings::Say::BatchLineEmpty);
    return {};
  }
  if (query.kind == QueryKind::Find || query.kind == QueryKind::List) return {line};
  std::vector<std::string> fields = Fields(line);
  const size_t wanted = query.kind == QueryKind::Position ? 1 : 2;
  const bool locatorOrPoint = query.kind == QueryKind::Near || query.kind == QueryKind::Where;
  const bool fits = fields.size() == wanted || (locatorOrPoint && fields.size() == 1);
  if (!fits && query.kind == QueryKind::Distance) error = settings::Phrase(settings::Say::DistanceLine);
  if (!fits && query.kind != QueryKind::Distance) error = settings::Said({settings::Say::NeedsArgument, QueryWordOf(query.kind), {}});
  return fits ? fields : std::vector<std::string>{};
}

// The fields of an answer of this kind, as a found answer has them: the
// columns of the CSV table.
Record FieldsOfKind(const QueryWords& query) {
  switch (query.kind) {
    case QueryKind::Find:
      return FindFields(FindAnswer{}, EntryAnswer{});
    case QueryKind::Near:
      return NearFields(NearAnswer{});
    case QueryKind::Locator: {
      PointAnswer point;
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

const char* StatusName(Outcome outcome) {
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

void Count(Outcome outcome, BatchState& state) {
  state.anyMalformed = state.anyMalformed || outcome == Outcome::Malformed;
  state.anyNotFound = state.anyNotFound || outcome == Outcome::NotFound;
  state.anySeveral = state.anySeveral || outcome == Outcome::Several;
}

}  // namespace

std::string BatchHeader(const QueryWords& query) {
  if (query.format != Format::Csv) return "";
  Record header = {{"input", {}}, {"status", {}}, {"error", {}}};
  for (const auto& field : FieldsOfKind(query)) header.push_back(field);
  return CsvHeader(header);
}

std::string BatchLine(const QueryWords& query, std::string_view rawLine, BatchState& state) {
  const std::string line = Trimmed(rawLine);
  std::string error;
  const std::vector<std::string> arguments = ArgumentsOf(query, line, error);
  OneAnswer one;
  if (!error.empty()) {
    one.outcome = Outcome::Malformed;
    one.message = error;
  } else {
    one = AnswerArguments(query, arguments);
  }
  Count(one.outcome, state);

  const bool found = one.outcome == Outcome::Found;
  std::string message = SafeText(one.message);
  if (one.outcome == Outcome::Several) message += ": " + one.line;
  if (query.format == Format::Text) {
    if (found) return one.line + "\n";
    return SafeText(line) + ": " + message + "\n";
  }

  Record record = {{"input", Text(SafeText(line))}, {"status", Text(StatusName(one.outcome))}};
  record.emplace_back("error", found && message.empty() ? JsonValue{"", JsonValue::Type::Null} : Text(message));
  if (found) {
    for (auto& field : one.records.front()) record.push_back(std::move(field));
  } else if (query.format == Format::Csv) {
    for (const auto& [key, value] : FieldsOfKind(query)) record.emplace_back(key, JsonValue{"", JsonValue::Type::Null});
  }
  return query.format == Format::Json ? JsonObject(record) + "\n" : CsvRow(record);
}

int BatchExitCode(const BatchState& state) {
  if (state.anyMalformed) return kMalformed;
  if (state.anyNotFound) return kNothingFound;
  if (state.anySeveral) return kSeveralCandidates;
  return kFound;
}

}  // namespace queries
