// The texts of the radio logbooks in the session's language (UTF-8): the
// reports of --adif on standard error, its summary, and the labels of
// --awards. %1 and %2 stand for the texts given.
#pragma once

#include <cstdint>
#include <string>

namespace settings {

enum class LogSay : uint8_t {
  RecordNote, Malformed, FaultBadLength, FaultUnterminated, FaultPastTheEnd, FaultTooLong,
  NotInItaly, DxccAtOdds, StateAtOdds, ImportOnly, AsOf, WithoutDate,
  CannotReadLog, NotARegularFile, NeedsAreaFile, CannotWritePicture, QthUnread,
  SummaryRead, SummaryStateFilled, SummaryStatePresent, SummaryAmbiguous, SummaryUnknownDate, SummaryOutside,
  SummaryMismatch, SummarySkipped, SummaryDistance,
  // --awards
  AwardTitle, AwardCounts, AwardHeading, AwardNoLonger, AwardMissing, AwardNoneMissing, AwardOtherBands,
  AwardExtract, AwardExtractHeading, AwardComuni, AwardComuniHeading, AwardNotCounted, AwardLegendWorked,
  AwardLegendConfirmed, AwardLegendSquares,
};
std::string LogPhrase(LogSay what, const std::string& first = {}, const std::string& second = {},
                      const std::string& third = {});

}  // namespace settings
