// What --from adds to an answer: the great-circle distance and the bearing
// from the home position to the answer's place.
#pragma once

#include <string>

#include "queries/answer_records.h"
#include "queries/home_position.h"

namespace queries {

// fromDistanceKm and fromBearingDegrees; null for a record with no place.
void AddHomeFields(Record& record, const HomePosition& home, double latitudeSeconds, double longitudeSeconds);
void AddNullHomeFields(Record& record);
// The line of an aligned text answer, its value where the answer's values
// begin: label, then "123.4 km, 45.0°".
std::string HomeTextLine(const std::string& answer, const HomePosition& home, double latitudeSeconds,
                         double longitudeSeconds);
// The same at the end of a one-line answer: "  123.4 km 45.0°".
std::string HomeLineEnd(const HomePosition& home, double latitudeSeconds, double longitudeSeconds);

}  // namespace queries
