#include "logbook/adif_run.h"

#include <unistd.h>

#include <cstring>

#include "logbook/log_input.h"
#include "logbook/log_session.h"
#include "queries/checked_output.h"
#include "queries/exit_codes.h"
#include "settings/logbook_texts.h"
#include "settings/query_texts.h"

namespace logbook {
namespace {

using settings::LogPhrase;
using settings::LogSay;

std::string Provenance() {
  std::string text = adif::FieldText("PROGRAMID", "Bruvex") + " ";
  return text + adif::FieldText("PROGRAMVERSION", BRUVEX_PROGRAM_VERSION) + " ";
}

std::string Summary(const Counts& c) {
  auto n = [](uint64_t value) { return std::to_string(value); };
  std::string text;
  auto line = [&](const std::string& words) { text += "bruvex: " + words + "\n"; };
  line(LogPhrase(LogSay::SummaryRead, n(c.records), n(c.malformed)));
  line(LogPhrase(LogSay::SummaryStateFilled, n(c.stateFilled)));
  line(LogPhrase(LogSay::SummaryStatePresent, n(c.statePresent)));
  line(LogPhrase(LogSay::SummaryAmbiguous, n(c.ambiguous)));
  line(LogPhrase(LogSay::SummaryUnknownDate, n(c.unknownDate)));
  line(LogPhrase(LogSay::SummaryOutside, n(c.outside)));
  line(LogPhrase(LogSay::SummaryMismatch, n(c.mismatch)));
  line(LogPhrase(LogSay::SummarySkipped, n(c.noDxcc), n(c.notItalian), n(c.noPosition)));
  line(LogPhrase(LogSay::SummaryDistance, n(c.distanceFilled)));
  return text;
}

}  // namespace

int RunAdif(const queries::QueryWords& words) {
  queries::CheckedOutput out{STDOUT_FILENO, {}};
  queries::CheckedOutput err{STDERR_FILENO, {}};
  std::string fault;
  FillState state = StartFilling(words, fault);
  if (!fault.empty()) {
    err.Write("bruvex: " + fault + "\n");
    err.Flush();
    return queries::kMalformed;
  }
  const bool write = !words.dryRun;
  std::string failure = ReadLog(words.arguments.front(), words.batch, [&](const adif::Unit& unit) {
    switch (unit.kind) {
      case adif::UnitKind::Header:
        if (!write) break;
        out.Write(unit.bytes.substr(0, unit.endTag));
        if (adif::FindField(unit.fields, "PROGRAMID") == nullptr) out.Write(Provenance());
        out.Write(unit.bytes.substr(unit.endTag));
        break;
      case adif::UnitKind::Record: {
        const Filled filled = FillRecord(state, unit);
        for (const std::string& note : filled.notes) err.Write("bruvex: " + note + "\n");
        if (!write) break;
        out.Write(unit.bytes.substr(0, unit.endTag));
        for (const auto& [name, data] : filled.added) out.Write(adif::FieldText(name, data) + " ");
        out.Write(unit.bytes.substr(unit.endTag));
        break;
      }
      case adif::UnitKind::Malformed:
        if (!unit.continued) {
          ++state.counts.records;
          ++state.counts.malformed;
          err.Write("bruvex: " + MalformedNote(unit) + "\n");
        }
        if (write) out.Write(unit.bytes);
        break;
      case adif::UnitKind::Trailer:
        if (write) out.Write(unit.bytes);
        break;
    }
    return !out.failed;
  });
  EndFilling();
  out.Flush();
  int exitCode = state.counts.malformed > 0 ? queries::kMalformed : queries::kFound;
  if (!failure.empty()) {
    err.Write("bruvex: " + failure + "\n");
    exitCode = queries::kMalformed;
  }
  if (!QthFault().empty()) err.Write("bruvex: " + QthFault() + " (QTH: " + settings::LogPhrase(LogSay::QthUnread) + ")\n");
  err.Write(Summary(state.counts));
  if (out.failed) {
    err.Write("bruvex: " + settings::Phrase(settings::Say::WriteError, std::strerror(out.error)) + "\n");
    exitCode = queries::kWriteError;
  }
  err.Flush();
  return exitCode;
}

}  // namespace logbook
