#include "queries/checked_output.h"

#include <cerrno>

#include "platform/dos/dos.h"

namespace queries {

void CheckedOutput::Write(std::string_view text) {
  if (failed) return;
  pending += text;
  if (pending.size() >= (1u << 16)) Flush();
}

void CheckedOutput::Flush() {
  if (failed || pending.empty()) return;
  if (!dos::WriteAll(descriptor, pending)) {
    failed = true;
    error = errno;
  }
  pending.clear();
}

}  // namespace queries
