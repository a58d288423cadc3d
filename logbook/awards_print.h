// The awards as text within 80 columns, as one JSON object, or as CSV.
#pragma once

#include <string>

#include "logbook/awards.h"

namespace logbook {

std::string AwardsText(const AwardTally& tally);
std::string AwardsJson(const AwardTally& tally);
std::string AwardsCsv(const AwardTally& tally);

}  // namespace logbook
