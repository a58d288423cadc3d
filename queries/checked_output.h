// Output to a descriptor in large blocks, every write checked: the first
// failure is kept and nothing more is written.
#pragma once

#include <string>
#include <string_view>

namespace queries {

struct CheckedOutput {
  int descriptor = 1;
  std::string pending;
  bool failed = false;
  int error = 0;
  void Write(std::string_view text);
  void Flush();
};

}  // namespace queries
