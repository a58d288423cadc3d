#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "forms/forms.h"
#include "geo/integer_text.h"
#include "menu/commands/commands.h"
#include "menu/panel/panel.h"
#include "platform/textscreen/text_screen.h"
#include "settings/messages.h"
#include "text/strings.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace commands {
namespace {

constexpr size_t kPageSize = 40;
// Two entries to a line: the even-numbered one starts at this column.
constexpr int kSecondColumn = 39;
constexpr size_t kListedNameLength = 29;
constexpr size_t kChoiceLength = 2;
constexpr uint32_t kBlockRecords = 16384 / towndb::kNameRecordSize;

// The 35 name bytes of a plain record as stored, before the record pads a
// short name with spaces: every match of a trimmed fragment in the padded
// name lies in the name's own bytes, so a name that fails here cannot hold
// the fragment.
bool MayHoldFragment(const uint8_t* plain, std::string_view fragment) {
  const std::string_view name(reinterpret_cast<const char*>(plain + towndb::kNameOffset), towndb::kNameCapacity);
  return name.find(fragment) != std::string_view::npos;
}

struct Page {
  uint8_t count = 0;  // matches listed on this page, 0..40
  towndb::NameRecord slots[kPageSize + 1];  // slot 0 unused: matches are numbered from 1
  bool chosen = false;
  bool escaped = false;  // Esc at the prompt: the listing ends, nothing chosen
};

void WriteListLine(const Page& page) {
  const towndb::NameRecord& record = page.slots[page.count];
  std::string line;
  // Trimmed first, then cut: a space that falls on the 29th character stays.
  line += text::TrimSpaces(record.Name()).substr(0, kListedNameLength);
  line += " (";
  line += towndb::ProvinceCode(record.province);
  line += ")";
  textscreen::WriteInteger(page.count, 2);
  textscreen::WriteText(" ");
  textscreen::WriteText(line);
}

// The number typed after the prompt: leading spaces, then the integer
// syntax of the coordinate fields, kept in 8 bits; anything else is 0.
uint8_t ChoiceNumber(const std::string& typed) {
  const size_t first = typed.find_first_not_of(' ');
  if (first == std::string::npos) return 0;
  int32_t value = 0;
  if (!geo::ParseInteger(std::string_view(typed).substr(first), value)) return 0;
  return static_cast<uint8_t>(value);
}

void ChooseFromPage(Page& page) {
  if (page.count % 2 == 1) textscreen::EndLine();
  textscreen::WriteText(settings::MessageText(settings::MessageId::WriteTownNumber));
  textscreen::EndLine();
  textscreen::WriteText(settings::MessageText(settings::MessageId::OrEnterToContinue));
  textscreen::EndLine();
  textscreen::WriteText(settings::MessageText(settings::MessageId::TownNumberPrompt));
  const std::optional<std::string> typed = textscreen::ReadLineUnlessEscaped(kChoiceLength);
  page.escaped = !typed;
  const uint8_t choice = typed ? ChoiceNumber(*typed) : 0;
  if (choice >= 1 && choice <= page.count) {
    page.chosen = true;
    const towndb::NameRecord& name = page.slots[choice];
    forms::WriteField(panel::TownNameField, name.Name());
    const towndb::PointRecord point = towndb::ReadPointRecord(name.pointIndex);
    panel::ShowEntry(name, point, name.kind);
  }
  page.count = 0;
  textscreen::EndLine();
}

}  // namespace

void ListByFragment() {
  std::string fragment = text::TrimSpaces(text::UpperCaseCopy(forms::ReadField(panel::TownNameField)));
  if (fragment.size() > towndb::kNameCapacity) fragment.resize(towndb::kNameCapacity);
  panel::ClearPanel();
  forms::WriteField(panel::TownNameField, fragment);
  if (fragment.empty()) {
    forms::WriteField(panel::MessageField, settings::MessageText(settings::MessageId::MissingTownName));
    return;
  }

  Page page;
  towndb::SeekNameRecord(0);
  textscreen::SetWindow(3, 2, 78, 24);
  textscreen::ClearWindow();
  // The names are read and tested a block at a time, in place; only a name
  // that may hold the fragment becomes a record.
  uint8_t block[kBlockRecords * towndb::kNameRecordSize];
  uint32_t scanned = 0;
  while (!page.chosen && !page.escaped && scanned < towndb::NameCount()) {
    const uint32_t count = towndb::ReadNextPlainNameRecords(block, std::min(kBlockRecords, towndb::NameCount() - scanned));
    if (count == 0) break;
    for (uint32_t r = 0; r < count && !page.chosen && !page.escaped; ++r) {
      const uint8_t* plain = block + static_cast<size_t>(r) * towndb::kNameRecordSize;
      if (!MayHoldFragment(plain, fragment)) continue;
      const towndb::NameRecord record = towndb::NameRecordFromPlain(plain);
      if (!search::NameHoldsFragment(record, fragment)) continue;
      ++page.count;
      page.slots[page.count] = record;
      const bool secondOnLine = page.count % 2 == 0;
      if (secondOnLine) textscreen::MoveCursor(kSecondColumn, textscreen::CursorRow());
      WriteListLine(page);
      if (secondOnLine) textscreen::EndLine();
      if (page.count % kPageSize == 0) ChooseFromPage(page);
    }
    scanned += count;
  }
  if (!page.chosen && !page.escaped && page.count > 0) ChooseFromPage(page);
  textscreen::SetWindow(1, 1, 80, 25);
}

}  // namespace commands
