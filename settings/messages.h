// The catalogue of language-dependent messages.
#pragma once

#include <cstdint>
#include <string>

namespace settings {

// Each message by what it says.
enum class MessageId : uint8_t {
  North = 1,
  South = 2,
  East = 3,
  West = 4,
  WrongLocator = 5,
  WrongCoordinates = 6,
  MissingTownName = 7,
  TownNotFound = 8,
  CorruptedDataFiles = 9,
  MapKeys = 10,
  WriteTownNumber = 11,
  OrEnterToContinue = 12,
  TownNumberPrompt = 13,
  GraphicsStartFailed = 14,
  GraphicsNeedAnAdapter = 15,
  OrVgaAndAllFiles = 16,
  InOneDirectory = 17,
  TryTheAdapterOption = 18,
  AdapterLetters = 19,
  HitAKey = 20,
  FirstEntrySetLetter = 21,
  SecondEntrySetLetter = 22,
  Title = 23,
  Parameters = 24,
  CgaOption = 25,
  HerculesOption = 26,
  EgaOption = 27,
  VgaOption = 28,
  ItalianOption = 29,
  FrenchOption = 30,
  EnglishOption = 31,
  TextColourOption = 32,
  BackgroundColourOption = 33,
  NoMouseOption = 34,
  AreaLabel = 42,
  AltitudeLabel = 43,
  PopulationLabel = 44,
  NoGeographyFile = 45,
  GeographyFileDamaged = 46,
  NoBoundariesFile = 47,
  BoundariesFileDamaged = 48,
};

// The text of a message (code page 437) in the language of CountryCode;
// empty for a number that names no message.
std::string MessageText(MessageId id);

}  // namespace settings
