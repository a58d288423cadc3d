#include "logbook/awards_run.h"

#include <unistd.h>

#include <cstring>

#include "logbook/awards_picture.h"
#include "logbook/awards_print.h"
#include "logbook/log_input.h"
#include "logbook/log_session.h"
#include "platform/frontends/snapshot/png_snapshot.h"
#include "platform/graphics/graph.h"
#include "queries/checked_output.h"
#include "queries/exit_codes.h"
#include "settings/logbook_texts.h"
#include "settings/query_texts.h"

namespace logbook {

int RunAwards(const queries::QueryWords& words) {
  queries::CheckedOutput out{STDOUT_FILENO, {}};
  queries::CheckedOutput err{STDERR_FILENO, {}};
  std::string fault;
  FillState state = StartFilling(words, fault);
  if (!fault.empty()) {
    err.Write("bruvex: " + fault + "\n");
    err.Flush();
    return queries::kMalformed;
  }
  AwardTally tally;
  tally.wantSquares = words.squares;
  uint64_t malformed = 0;
  const std::string failure = ReadLog(words.arguments.front(), words.batch, [&](const adif::Unit& unit) {
    if (unit.kind == adif::UnitKind::Record) {
      CountRecord(tally, unit, FillRecord(state, unit));
    } else if (unit.kind == adif::UnitKind::Malformed && !unit.continued) {
      ++malformed;
      err.Write("bruvex: " + MalformedNote(unit) + "\n");
    }
    return true;
  });
  int exitCode = malformed > 0 || !failure.empty() ? queries::kMalformed : queries::kFound;
  if (!failure.empty()) err.Write("bruvex: " + failure + "\n");
  if (!words.png.empty()) {
    std::string reason;
    bool written = DrawAwards(*state.areas, tally, words.squares, reason);
    if (written) {
      written = snapshot::WritePngSnapshot(words.png, snapshot::SnapshotOptions{true}, reason);
      graphics::CloseGraph();
    }
    if (!written) {
      err.Write("bruvex: " + settings::LogPhrase(settings::LogSay::CannotWritePicture, words.png, reason) + "\n");
      exitCode = queries::kWriteError;
    }
  } else {
    switch (words.format) {
      case queries::Format::Text:
        out.Write(AwardsText(tally));
        break;
      case queries::Format::Json:
        out.Write(AwardsJson(tally));
        break;
      case queries::Format::Csv:
        out.Write(AwardsCsv(tally));
        break;
    }
  }
  EndFilling();
  out.Flush();
  if (out.failed) {
    err.Write("bruvex: " + settings::Phrase(settings::Say::WriteError, std::strerror(out.error)) + "\n");
    exitCode = queries::kWriteError;
  }
  err.Flush();
  return exitCode;
}

}  // namespace logbook
