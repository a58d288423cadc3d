#include "settings/options.h"

#include <string_view>

#include "platform/dos/dos.h"
#include "platform/textscreen/text_screen.h"
#include "settings/command_line.h"
#include "settings/messages.h"
#include "settings/settings.h"

namespace settings {
namespace {

// The lines of the help that tell one option each, in the order shown.
constexpr MessageId kOptionLines[] = {
    MessageId::CgaOption,     MessageId::HerculesOption,   MessageId::EgaOption,
    MessageId::VgaOption,     MessageId::ItalianOption,    MessageId::FrenchOption,
    MessageId::EnglishOption, MessageId::TextColourOption, MessageId::BackgroundColourOption,
    MessageId::NoMouseOption,
};

std::vector<std::string>& Notices() {
  static std::vector<std::string> notices;
  return notices;
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool IsColourDigit(char c) { return c >= '0' && c <= '7'; }

void ApplyOption(std::string_view option) {
  if (option == "?") ShowHelp();
  if (option == "C") {
    Current().AdapterName = "CGA";
  } else if (option == "E") {
    Current().AdapterName = "EGA";
  } else if (option == "H") {
    Current().AdapterName = "HERCULES";
  } else if (option == "V") {
    Current().AdapterName = "VGA";
  } else if (option == "IT") {
    Current().CountryCode = 39;
  } else if (option == "FR") {
    Current().CountryCode = 33;
  } else if (option == "EN") {
    Current().CountryCode = 1;
  } else if (option.size() == 2 && option[0] == 'F' && IsColourDigit(option[1])) {
    Current().TextColour = static_cast<uint8_t>(option[1] - '0');
  } else if (option.size() == 2 && option[0] == 'B' && IsColourDigit(option[1])) {
    Current().BackgroundColour = static_cast<uint8_t>(option[1] - '0');
  } else if (option == "NM") {
    Current().MouseEnabled = false;
  }
}

void ApplyArgument(std::string_view argument) {
  while (!argument.empty()) {
    if (argument.front() == '/') argument.remove_prefix(1);
    size_t end = argument.find('/');
    if (end == std::string_view::npos) end = argument.size();
    std::string_view option = argument.substr(0, end);
    argument.remove_prefix(end);
    ApplyOption(option);
  }
}

}  // namespace

void ParseOptions() {
  Current().CountryCode = 0;
  Current().AdapterName = "auto";
  Notices().clear();
  Current().GeographyLayer = false;
  Current().BoundariesLayer = false;
  Current().DeclutterNames = false;
  Current().ShowLocalities = true;
  bool afterEnd = false;
  for (const std::string& word : dos::CommandLineWords()) {
    if (afterEnd) {
      Notices().push_back("bruvex: ignoring '" + word + "': the menu takes no words after --");
      continue;
    }
    if (word == "--") {
      afterEnd = true;
      continue;
    }
    if (const WordEntry* entry = FindWord(word); entry != nullptr && entry->owner == Owner::Menu) {
      if (entry->word == Word::Geography) Current().GeographyLayer = true;
      if (entry->word == Word::Declutter) Current().DeclutterNames = true;
      if (entry->word == Word::Boundaries) Current().BoundariesLayer = true;
      continue;
    }
    if (word.starts_with("--")) continue;  // the program's other words, read by the command line's table
    if (!word.starts_with("/")) {
      Notices().push_back("bruvex: ignoring '" + word + "': options begin with /");
      continue;
    }
    ApplyArgument(UpperCase(word));
  }
}

void QueryCountry() { Current().CountryCode = dos::CountryCode(); }

void ShowHelp() {
  QueryCountry();
  auto line = [](std::string_view text) {
    textscreen::WriteText(text);
    textscreen::EndLine();
  };
  line("");
  line(MessageText(MessageId::Title));
  line("");
  line(MessageText(MessageId::Parameters));
  line("");
  for (MessageId id : kOptionLines) line(MessageText(id));
  line("");
  // Start-up never gets to report the words passed over before "/?".
  for (const std::string& notice : Notices()) dos::WriteStandardError(notice);
  dos::Exit(1);
}

const std::vector<std::string>& OptionNotices() { return Notices(); }

}  // namespace settings
