#include <string>
#include <string_view>

#include "app/messages.h"
#include "forms/forms.h"
#include "geo/integer_text.h"
#include "geo/panel.h"
#include "platform/text/text_screen.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace search {
namespace {

constexpr size_t kPageSize = 40;
// Two entries to a line: the even-numbered one starts at this column.
constexpr int kSecondColumn = 39;
constexpr size_t kListedNameLength = 29;
constexpr size_t kChoiceLength = 2;

struct Page {
  uint8_t count = 0;  // matches listed on this page, 0..40
  towndb::NameRecord slots[kPageSize + 1];  // slot 0 unused: matches are numbered from 1
  bool chosen = false;
};

void WriteListLine(const Page& page) {
  const towndb::NameRecord& record = page.slots[page.count];
  std::string line;
  // Trimmed first, then cut: a space that falls on the 29th character stays.
  line += forms::TrimSpaces(record.Name()).substr(0, kListedNameLength);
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
  textscreen::WriteText(app::MessageText(app::MessageId::WriteTownNumber));
  textscreen::EndLine();
  textscreen::WriteText(app::MessageText(app::MessageId::OrEnterToContinue));
  textscreen::EndLine();
  textscreen::WriteText(app::MessageText(app::MessageId::TownNumberPrompt));
  const uint8_t choice = ChoiceNumber(textscreen::ReadLine(kChoiceLength));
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
  std::string fragment = forms::TrimSpaces(forms::UpperCaseCopy(forms::ReadField(panel::TownNameField)));
  if (fragment.size() > towndb::kNameCapacity) fragment.resize(towndb::kNameCapacity);
  panel::ClearPanel();
  forms::WriteField(panel::TownNameField, fragment);
  if (fragment.empty()) {
    forms::WriteField(panel::MessageField, app::MessageText(app::MessageId::MissingTownName));
    return;
  }

  Page page;
  towndb::SeekNameRecord(0);
  uint16_t scanned = 0;
  textscreen::SetWindow(3, 2, 78, 24);
  textscreen::ClearWindow();
  while (!page.chosen && scanned < towndb::NameCount()) {
    const towndb::NameRecord record = towndb::ReadNextNameRecord();
    if (NameHoldsFragment(record, fragment)) {
      ++page.count;
      page.slots[page.count] = record;
      const bool secondOnLine = page.count % 2 == 0;
      if (secondOnLine) textscreen::MoveCursor(kSecondColumn, textscreen::CursorRow());
      WriteListLine(page);
      if (secondOnLine) textscreen::EndLine();
      if (page.count % kPageSize == 0) ChooseFromPage(page);
    }
    ++scanned;
  }
  if (!page.chosen && page.count > 0) ChooseFromPage(page);
  textscreen::SetWindow(1, 1, 80, 25);
}

}  // namespace search
