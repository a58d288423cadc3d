#include "queries/today_places.h"

#include <cstdio>
#include <string>
#include <unordered_map>

#include "platform/dos/dos.h"
#include "settings/query_texts.h"

namespace queries {
namespace {

struct TodayState {
  std::string failure;
  bool holdInMemory = false;
  bool tablesRead = false;
  TodayTables tables;
  // Read one by one, before the tables.
  std::unordered_map<uint16_t, today::Comune> comuni;
  std::unordered_map<uint16_t, today::Province> provinces;
};

TodayState& State() {
  static TodayState state;
  return state;
}

std::string FileWords() { return settings::Phrase(settings::Say::TodayFileWord) + " " + today::kTodayFileName; }

bool Failed() {
  TodayState& state = State();
  if (state.failure.empty()) state.failure = settings::Phrase(settings::Say::UnusableFile, FileWords(), today::TodayFault());
  return false;
}

const today::Province* ProvinceOf(uint16_t index) {
  TodayState& state = State();
  if (state.tablesRead) return index < state.tables.provinces.size() ? &state.tables.provinces[index] : nullptr;
  auto it = state.provinces.find(index);
  if (it == state.provinces.end()) {
    today::Province province;
    if (today::ProvinceAt(index, province) != today::Result::Found) {
      Failed();
      return nullptr;
    }
    it = state.provinces.emplace(index, province).first;
  }
  return &it->second;
}

const today::Comune* ComuneOf(uint16_t index) {
  TodayState& state = State();
  if (state.tablesRead) return index < state.tables.comuni.size() ? &state.tables.comuni[index] : nullptr;
  auto it = state.comuni.find(index);
  if (it == state.comuni.end()) {
    today::Comune comune;
    if (today::ComuneAt(index, comune) != today::Result::Found) {
      Failed();
      return nullptr;
    }
    it = state.comuni.emplace(index, comune).first;
  }
  return &it->second;
}

bool EntryComuniOf(uint16_t nameIndex, today::EntryComuni& comuni) {
  TodayState& state = State();
  if (state.tablesRead) {
    if (nameIndex >= state.tables.entryComuni.size()) return false;
    comuni = state.tables.entryComuni[nameIndex];
    return true;
  }
  if (today::ComuniOfEntry(nameIndex, comuni) == today::Result::Found) return true;
  return Failed();
}

std::string SixDigits(uint32_t istat) {
  char text[16];
  std::snprintf(text, sizeof text, "%06u", static_cast<unsigned>(istat));
  return text;
}

bool IsComune(towndb::EntryKind kind) { return kind == 1 || kind == 2 || kind == 9; }

}  // namespace

std::string OpenTodayFile() {
  CloseTodayFile();
  switch (today::OpenToday()) {
    case today::Availability::Ready:
      return "";
    case today::Availability::Missing:
      if (dos::FindDataFile(today::kTodayFileName).empty()) {
        return settings::MissingDataFile(today::kTodayFileName, settings::Say::TodayFileWord);
      }
      break;
    case today::Availability::Damaged:
      break;
  }
  return settings::Phrase(settings::Say::UnusableFile, FileWords(), today::TodayFault());
}

void CloseTodayFile() {
  State() = TodayState{};
  today::ResetToday();
}

const std::string& TodayFailure() { return State().failure; }

void HoldTodayInMemory() { State().holdInMemory = true; }

TodayPlace TodayPlaceOf(uint16_t nameIndex, towndb::EntryKind kind) {
  TodayPlace place;
  if (State().holdInMemory && !LoadTodayTables()) return place;
  today::EntryComuni comuni;
  if (!EntryComuniOf(nameIndex, comuni)) return place;
  const bool comune = IsComune(kind) && comuni.own != today::kNoComune;
  const uint16_t index = comune ? comuni.own : comuni.liesIn;
  if (index == today::kNoComune) return place;
  const today::Comune* found = ComuneOf(index);
  const today::Province* province = found == nullptr ? nullptr : ProvinceOf(found->province);
  if (province == nullptr) return place;
  place.comune = found->name;
  if (comune) place.istatCode = SixDigits(found->istat);
  place.provinceCode = province->code;
  place.provinceName = province->name;
  place.region = province->region;
  return place;
}

bool LoadTodayTables() {
  TodayState& state = State();
  if (state.tablesRead) return true;
  if (!state.failure.empty()) return false;
  TodayTables& tables = state.tables;
  tables.provinces.assign(today::ProvinceCount(), today::Province{});
  for (uint16_t i = 0; i < tables.provinces.size(); ++i) {
    if (today::ProvinceAt(i, tables.provinces[i]) != today::Result::Found) return Failed();
  }
  tables.comuni.assign(today::ComuneCount(), today::Comune{});
  for (uint16_t i = 0; i < tables.comuni.size(); ++i) {
    if (today::ComuneAt(i, tables.comuni[i]) != today::Result::Found) return Failed();
  }
  tables.entryComuni.assign(towndb::NameCount(), today::EntryComuni{});
  for (uint32_t i = 0; i < tables.entryComuni.size(); ++i) {
    if (today::ComuniOfEntry(static_cast<uint16_t>(i), tables.entryComuni[i]) != today::Result::Found) return Failed();
  }
  tables.exonyms.assign(today::ExonymCount(), today::Exonym{});
  for (uint16_t i = 0; i < tables.exonyms.size(); ++i) {
    if (today::ExonymAt(i, tables.exonyms[i]) != today::Result::Found) return Failed();
  }
  state.comuni.clear();
  state.provinces.clear();
  state.tablesRead = true;
  return true;
}

const TodayTables& Today() { return State().tables; }

}  // namespace queries
