// The area file as the queries read it: the comune a point lies in, and
// how a point off Italy is told.
#pragma once

#include <cstdint>
#include <string>

#include "geography/areas/areas.h"
#include "queries/answers.h"

namespace queries {

// Empty when the area file is ready; else what to report (missing or
// damaged, and why).
std::string AreasUnavailable();

// A comune of the open area file.
ComuneAnswer ComuneOfIndex(const areas::AreaIndex& index, uint32_t comune);

// The place of a point given in arc-seconds. false when the area file is
// not ready or one of its tiles fails (the file is then held damaged):
// message says so.
bool PlaceOfPoint(double latitudeSeconds, double longitudeSeconds, PlaceAnswer& place, std::string& message);

// "PONZA (LT)": the name as the data write names, and today's province.
std::string ComuneShortName(const ComuneAnswer& comune);
// A point at sea or abroad: "12.3 km off the coast of PONZA (LT)"; one
// beyond the file's grid: what the file covers. place.kind is not Comune.
std::string OffItalyText(const PlaceAnswer& place, const std::string& where);

// What the area file covers, as a text: "35°N-48°N, 6°E-20°E".
std::string AreaReachText();

}  // namespace queries
