// Answers as aligned text for a person to read, in UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "queries/answers.h"

namespace queries {

// Code page 437 as the screen shows it, in UTF-8: control bytes as their
// glyphs, 0 as a blank.
std::string ScreenText(std::string_view cp437Text);
// Typed text fit to print back: control characters as their escapes
// (\t, \u0001, \u009b), bytes that are not UTF-8 as U+FFFD.
std::string SafeText(std::string_view utf8);

std::string EntryText(const EntryAnswer& entry);
// One line per entry, at most 80 columns.
std::string EntryListText(const std::vector<EntryAnswer>& entries);
std::string EntryListLine(const EntryAnswer& entry);
// A listed entry's line with the name column as wide as nameWidth columns.
std::string EntryListLine(const EntryAnswer& entry, size_t nameWidth);
void AppendEntryListLine(std::string& out, const EntryAnswer& entry, size_t nameWidth);
std::string NearText(const NearAnswer& near);
std::string NearLine(const NearAnswer& near);
std::string PointText(const PointAnswer& point);
std::string PointLine(const PointAnswer& point);
std::string DistanceText(const DistanceAnswer& distance);
std::string DistanceLine(const DistanceAnswer& distance);
// "PATERNO' (CT)"
std::string EntryShortName(const EntryAnswer& entry);
std::string WhereText(const WhereAnswer& where);
std::string WhereLine(const WhereAnswer& where);
std::string SquareText(const SquareAnswer& square);
// The comune a --near target lies in, or where it is off Italy; empty when
// the area file did not tell.
std::string InComuneText(const NearAnswer& near);

}  // namespace queries
