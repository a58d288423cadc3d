#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "logbook/adif/adi.h"

namespace adif {
namespace {

constexpr std::string_view kEndOfRecord = "<EOR>";
constexpr std::string_view kEndOfHeader = "<EOH>";
// Nine digits: no length read from a log can overflow before it is bounded.
constexpr size_t kLongestLengthDigits = 9;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Where the end tag (upper case) first starts at or after from, case
// ignored; npos when it does not.
size_t FindTag(std::string_view text, std::string_view tag, size_t from) {
  for (size_t at = text.find('<', from); at != std::string_view::npos; at = text.find('<', at + 1)) {
    if (text.size() - at < tag.size()) return std::string_view::npos;
    bool same = true;
    for (size_t i = 1; i < tag.size() && same; ++i) same = Upper(text[at + i]) == tag[i];
    if (same) return at;
  }
  return std::string_view::npos;
}

enum class Step : uint8_t { Done, NeedMore, Bad };

struct Tag {
  std::string_view name;
  std::string_view type;
  bool hasLength = false;
  size_t length = 0;
  size_t end = 0;  // just past '>'
};

// The tag whose '<' is at text[at].
Step ReadTag(std::string_view text, size_t at, bool atEnd, Tag& tag, Fault& fault) {
  const size_t limit = std::min(text.size(), at + kLongestTag);
  const size_t close = text.substr(0, limit).find('>', at + 1);
  if (close == std::string_view::npos) {
    if (limit == text.size() && !atEnd && text.size() - at < kLongestTag) return Step::NeedMore;
    fault = Fault::Unterminated;
    return Step::Bad;
  }
  const std::string_view inside = text.substr(at + 1, close - at - 1);
  if (inside.find('<') != std::string_view::npos) {
    fault = Fault::Unterminated;
    return Step::Bad;
  }
  const size_t colon = inside.find(':');
  tag.name = inside.substr(0, colon);
  tag.end = close + 1;
  tag.hasLength = colon != std::string_view::npos;
  if (tag.name.empty() || tag.name.find_first_of(" \t\r\n<") != std::string_view::npos) {
    fault = Fault::Unterminated;
    return Step::Bad;
  }
  if (!tag.hasLength) return Step::Done;
  std::string_view digits = inside.substr(colon + 1);
  const size_t second = digits.find(':');
  if (second != std::string_view::npos) {
    tag.type = digits.substr(second + 1);
    digits = digits.substr(0, second);
  }
  if (digits.empty() || digits.size() > kLongestLengthDigits ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    fault = Fault::BadLength;
    return Step::Bad;
  }
  tag.length = 0;
  for (char c : digits) tag.length = tag.length * 10 + static_cast<size_t>(c - '0');
  if (tag.length > kLongestRecord) {
    fault = Fault::BadLength;
    return Step::Bad;
  }
  return Step::Done;
}

bool Contains(std::string_view data, std::string_view tag) { return FindTag(data, tag, 0) != std::string_view::npos; }

struct Parse {
  Step step = Step::NeedMore;
  Unit unit;
  size_t faultAt = 0;  // in the text
  bool overlong = false;  // malformed for its length: copy it through
};

// One unit at the start of text: a record, or the header when header.
Parse ParseUnit(std::string_view text, bool atEnd, bool first) {
  Parse parse;
  Unit& unit = parse.unit;
  // A log that begins with text has a header; one that begins with a tag
  // may still have one, which its <EOH> shows.
  const bool header = first && !text.empty() && text.front() != '<';
  size_t at = 0;
  auto bad = [&](Fault fault, size_t where) {
    parse.step = Step::Bad;
    unit.fault = fault;
    parse.faultAt = where;
    return parse;
  };
  auto needMore = [&]() {
    if (text.size() > kLongestRecord) {
      parse.overlong = true;
      return bad(Fault::TooLong, 0);
    }
    parse.step = Step::NeedMore;
    return parse;
  };
  while (true) {
    const size_t open = text.find('<', at);
    if (open == std::string_view::npos) {
      if (!atEnd) return needMore();
      if (unit.fields.empty() && !header) {
        unit.kind = UnitKind::Trailer;
        unit.bytes = text;
        parse.step = Step::Done;
        return parse;
      }
      return bad(Fault::Unterminated, std::min(text.find('<'), text.size()));
    }
    Tag tag;
    Fault fault = Fault::None;
    const Step step = ReadTag(text, open, atEnd, tag, fault);
    if (step == Step::NeedMore) return needMore();
    if (step == Step::Bad) {
      if (header) {  // the header's free text may hold a '<'
        at = open + 1;
        continue;
      }
      return bad(fault, open);
    }
    if (!tag.hasLength) {
      const bool endOfRecord = tag.name.size() == 3 && NameIs(tag.name, "EOR");
      const bool endOfHeader = tag.name.size() == 3 && NameIs(tag.name, "EOH");
      if ((endOfHeader && first) || (endOfRecord && !header)) {
        unit.kind = endOfHeader ? UnitKind::Header : UnitKind::Record;
        unit.bytes = text.substr(0, tag.end);
        unit.endTag = open;
        parse.step = Step::Done;
        return parse;
      }
      if (header) {
        at = tag.end;
        continue;
      }
      return bad(Fault::BadLength, open);
    }
    if (tag.end + tag.length > text.size()) {
      if (atEnd) return bad(Fault::PastTheEnd, open);
      return needMore();
    }
    const std::string_view data = text.substr(tag.end, tag.length);
    if (!header && Contains(data, kEndOfRecord)) return bad(Fault::PastTheEnd, open);
    unit.fields.push_back(Field{tag.name, tag.type, data});
    at = tag.end + tag.length;
  }
}

void Give(Reader& reader, Unit& unit, const UnitSink& sink) {
  unit.offset = reader.offset;
  if (unit.kind == UnitKind::Record || (unit.kind == UnitKind::Malformed && !unit.continued)) {
    unit.number = ++reader.records;
  } else if (unit.continued) {
    unit.number = reader.passingNumber;
  }
  reader.begun = true;
  reader.start += unit.bytes.size();
  reader.offset += unit.bytes.size();
  if (!sink(unit)) reader.stopped = true;
}

// Copies a record too long to hold up to its end tag.
void PassThrough(Reader& reader, bool atEnd, const UnitSink& sink) {
  const std::string_view text = std::string_view(reader.pending).substr(reader.start);
  const size_t end = FindTag(text, reader.passingTo, 0);
  size_t take = 0;
  if (end != std::string_view::npos) {
    take = end + reader.passingTo.size();
  } else if (atEnd) {
    take = text.size();
  } else if (text.size() > reader.passingTo.size()) {
    take = text.size() - (reader.passingTo.size() - 1);  // the tag may begin in what is kept
  }
  if (take == 0 && !(atEnd && text.empty())) return;
  if (take == 0) {
    reader.passingTo.clear();
    return;
  }
  Unit unit;
  unit.kind = UnitKind::Malformed;
  unit.fault = Fault::TooLong;
  unit.bytes = text.substr(0, take);
  unit.continued = true;
  unit.faultOffset = reader.offset;
  if (end != std::string_view::npos || atEnd) reader.passingTo.clear();
  Give(reader, unit, sink);
}

void Drain(Reader& reader, bool atEnd, const UnitSink& sink) {
  while (!reader.stopped) {
    if (!reader.passingTo.empty()) {
      const size_t before = reader.start;
      PassThrough(reader, atEnd, sink);
      if (!reader.passingTo.empty() || reader.start == before) break;
      continue;
    }
    const std::string_view text = std::string_view(reader.pending).substr(reader.start);
    if (text.empty()) break;
    Parse parse = ParseUnit(text, atEnd, !reader.begun);
    if (parse.step == Step::NeedMore) break;
    if (parse.step == Step::Done) {
      Give(reader, parse.unit, sink);
      continue;
    }
    // Malformed: it runs to the first end tag after the fault.
    Unit& unit = parse.unit;
    unit.kind = UnitKind::Malformed;
    unit.fields.clear();
    unit.faultOffset = reader.offset + parse.faultAt;
    const bool header = !reader.begun && text.front() != '<';
    const std::string_view endTag = header ? kEndOfHeader : kEndOfRecord;
    size_t end = parse.overlong ? std::string_view::npos : FindTag(text, endTag, parse.faultAt + 1);
    if (end != std::string_view::npos) {
      unit.bytes = text.substr(0, end + endTag.size());
    } else if (atEnd) {
      unit.bytes = text;
    } else if (text.size() > kLongestRecord) {
      // Too long to hold: what is here now, and the rest as it comes.
      unit.bytes = text.substr(0, text.size() - (endTag.size() - 1));
      reader.passingTo = std::string(endTag);
      reader.passingNumber = reader.records + 1;
    } else {
      break;  // its end is still to come
    }
    Give(reader, unit, sink);
  }
  if (reader.start > reader.pending.size() / 2 || reader.start > (1u << 16)) {
    reader.pending.erase(0, reader.start);
    reader.start = 0;
  }
}

}  // namespace

void Feed(Reader& reader, std::string_view bytes, const UnitSink& sink) {
  if (reader.stopped) return;
  reader.pending.append(bytes);
  Drain(reader, false, sink);
}

void Finish(Reader& reader, const UnitSink& sink) {
  if (reader.stopped) return;
  Drain(reader, true, sink);
}

bool NameIs(std::string_view name, std::string_view upper) {
  if (name.size() != upper.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (Upper(name[i]) != upper[i]) return false;
  }
  return true;
}

const Field* FindField(const std::vector<Field>& fields, std::string_view upperName) {
  for (const Field& field : fields) {
    if (NameIs(field.name, upperName)) return &field;
  }
  return nullptr;
}

std::string FieldText(std::string_view name, std::string_view data) {
  std::string text = "<";
  text += name;
  text += ':';
  text += std::to_string(data.size());
  text += '>';
  text += data;
  return text;
}

}  // namespace adif
