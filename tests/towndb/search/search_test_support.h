// Shared set-up of the search tests: the machine and the menu form of one
// language, data files written for one test or the real data of the
// build, and helpers to type into fields and keys into the keyboard.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/data/data_writer.h"

namespace searchtest {

// Country codes that select the three languages and the two separators.
constexpr uint16_t kItalian = 39;
constexpr uint16_t kFrench = 33;
constexpr uint16_t kEnglishComma = 1;
constexpr uint16_t kEnglish = 44;

// The menu's start-up with the language of countryCode, no mouse and no
// data files.
void StartMenu(uint16_t countryCode = kEnglishComma);

datawriter::PlainEntry Entry(uint8_t kind, const std::string& name, uint16_t latitude, uint16_t longitude,
                             uint16_t value = 0, uint8_t province = 1);

// The plain bytes of point record j of an image, and the way back.
struct PlainPoint {
  uint16_t latitude, longitude, nameIndex;
  uint8_t kind;
  uint16_t value;
};
PlainPoint GetPoint(const std::vector<uint8_t>& points, size_t j);
void SetPoint(std::vector<uint8_t>& points, size_t j, const PlainPoint& point);

// Writes the entries as the two scrambled files in a fresh temporary
// directory, lets tamper change the images first, and opens them as the
// program's data files; closes and removes them at the end.
class FixtureFiles {
 public:
  explicit FixtureFiles(const std::vector<datawriter::PlainEntry>& entries,
                        const std::function<void(datawriter::DataImages&)>& tamper = {});
  ~FixtureFiles();
  FixtureFiles(const FixtureFiles&) = delete;
  FixtureFiles& operator=(const FixtureFiles&) = delete;

 private:
  std::filesystem::path directory_;
};

// Opens the data files the build wrote from data/entries.csv.
class RealDataFiles {
 public:
  RealDataFiles();
  ~RealDataFiles();
  RealDataFiles(const RealDataFiles&) = delete;
  RealDataFiles& operator=(const RealDataFiles&) = delete;
};

// Runs a menu command as the command loop does: the message line is
// emptied first.
void RunCommand(void (*command)());

void Type(uint8_t field, std::string_view text);  // what the user leaves in a field
std::string Field(uint8_t field);                   // the field's whole text
std::string Trimmed(uint8_t field);                 // without leading and trailing spaces

void PushLine(std::string_view text);  // the characters, then Enter
size_t KeysLeft();
void ClearKeys();

// A screen row (1-based) between two 1-based columns, inclusive.
std::string ScreenText(int row, int fromColumn, int toColumn);

// A name as the data files hold it: cut or filled with spaces to 35.
std::string Name35(std::string_view name);

}  // namespace searchtest
