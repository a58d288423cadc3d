// The lines of a batch as they are read: cut at new lines, each at most
// kLongestBatchLine bytes held (a longer one is marked and its rest passed
// over, so that no line can cost more memory than that), and each decoded:
// strict UTF-8 as it is, anything else as Windows-1252.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace queries {

constexpr size_t kLongestBatchLine = 64 * 1024;

enum class LineEncoding : uint8_t { Utf8, Windows1252 };

struct InputLine {
  std::string text;  // UTF-8: the line without its end ("\n", or "\r\n")
  LineEncoding encoding = LineEncoding::Utf8;
  // Longer than kLongestBatchLine bytes: text is the start of it.
  bool tooLong = false;
};

using LineVisit = std::function<void(const InputLine&)>;

// The line being read, held between two reads of the input.
struct LineSplitter {
  std::string pending;
  bool overflowed = false;
};
// Hands every line that ends in bytes to visit, keeping the unfinished one.
void SplitLines(LineSplitter& splitter, std::string_view bytes, const LineVisit& visit);
// The input has ended: a last line without its new line is handed on too.
void EndLines(LineSplitter& splitter, const LineVisit& visit);

// What the answer of a too long line shows of it.
constexpr size_t kShownOfTooLongLine = 32;

}  // namespace queries
