#include "tests/queries/query_test_support.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/cp437/cp437.h"
#include "text/utf8.h"

namespace querytest {

queries::Answer Ask(const std::vector<std::string>& words) { return AskWithInput(words, ""); }

queries::Answer AskWithInput(const std::vector<std::string>& words, const std::string& input) {
  char previous[4096];
  if (::getcwd(previous, sizeof previous) == nullptr) std::abort();
  if (::chdir(BRUVEX_REAL_DATA_DIR) != 0) std::abort();
  queries::Answer answer = queries::AnswerQuery(words, input);
  if (::chdir(previous) != 0) std::abort();
  return answer;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

namespace {

std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

struct JsonReader {
  const std::string& text;
  size_t at = 0;

  void Blanks() {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\t' || text[at] == '\r')) ++at;
  }
  bool Take(char c) {
    Blanks();
    if (at < text.size() && text[at] == c) {
      ++at;
      return true;
    }
    return false;
  }
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (at < text.size() && text[at] != '"') {
      const auto byte = static_cast<unsigned char>(text[at]);
      if (byte < 0x20) return false;  // control characters must be escaped
      if (text[at] != '\\') {
        out += text[at++];
        continue;
      }
      if (++at >= text.size()) return false;
      const char e = text[at++];
      if (e == '"' || e == '\\' || e == '/') {
        out += e;
      } else if (e == 'n') {
        out += '\n';
      } else if (e == 't') {
        out += '\t';
      } else if (e == 'r') {
        out += '\r';
      } else if (e == 'u' && at + 4 <= text.size()) {
        text::AppendUtf8(out, static_cast<char32_t>(std::strtoul(text.substr(at, 4).c_str(), nullptr, 16)));
        at += 4;
      } else {
        return false;
      }
    }
    return Take('"');
  }
  bool Scalar(std::string& out) {
    Blanks();
    if (at < text.size() && text[at] == '"') return String(out);
    const size_t start = at;
    while (at < text.size() && std::string_view("-+.0123456789eEnultrfas").find(text[at]) != std::string_view::npos) ++at;
    out = text.substr(start, at - start);
    if (out == "null" || out == "true" || out == "false") return true;
    char* end = nullptr;
    std::strtod(out.c_str(), &end);
    return !out.empty() && end == out.c_str() + out.size();
  }
  bool Object(Row& row) {
    if (!Take('{')) return false;
    if (Take('}')) return true;
    do {
      std::string key, value;
      if (!String(key) || !Take(':') || !Scalar(value)) return false;
      row[key] = value;
    } while (Take(','));
    return Take('}');
  }
};

}  // namespace

std::vector<Row> ReadCsv(const std::string& text) {
  std::vector<Row> rows;
  const std::vector<std::string> lines = Lines(text);
  if (lines.empty()) return rows;
  const std::vector<std::string> header = CsvFields(lines[0]);
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = CsvFields(lines[i]);
    Row row;
    for (size_t k = 0; k < header.size() && k < fields.size(); ++k) row[header[k]] = fields[k];
    if (fields.size() != header.size()) row["#fields"] = std::to_string(fields.size());
    rows.push_back(row);
  }
  return rows;
}

bool ReadJson(const std::string& text, std::vector<Row>& rows) {
  JsonReader reader{text};
  if (reader.Take('[')) {
    if (!reader.Take(']')) {
      do {
        Row row;
        if (!reader.Object(row)) return false;
        rows.push_back(row);
      } while (reader.Take(','));
      if (!reader.Take(']')) return false;
    }
  } else {
    Row row;
    if (!reader.Object(row)) return false;
    rows.push_back(row);
  }
  reader.Blanks();
  return reader.at == text.size();
}

}  // namespace querytest
