// --list as a process writes its answer entry by entry; the bytes, the
// messages and the exit code are those of the answer made whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/queries/query_test_support.h"
#include "tests/support/shell.h"

namespace {

using testsupport::CommandOutput;
using testsupport::ReadWholeFile;
using testsupport::ShellQuoted;

struct ListCase {
  const char* fragment;
  const char* format;  // "" for text
  const char* language;
};

class ListStream : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListStream, ProcessWritesTheWholeAnswersBytes) {
  const ListCase& c = GetParam();
  std::vector<std::string> words = {"--list", c.fragment, c.language};
  if (*c.format != '\0') words.push_back(c.format);
  const queries::Answer whole = querytest::Ask(words);

  const std::filesystem::path err = std::filesystem::temp_directory_path() / ("bruvex-list-err-" + std::to_string(::getpid()));
  std::string command = "cd " + ShellQuoted(BRUVEX_REAL_DATA_DIR) + " && " + ShellQuoted(BRUVEX_BINARY);
  for (const std::string& word : words) command += " " + ShellQuoted(word);
  command += " 2>" + ShellQuoted(err.string()) + "; echo \"exit $?\"";
  const std::string out = CommandOutput(command);
  const std::string errors = ReadWholeFile(err);
  std::filesystem::remove(err);

  EXPECT_EQ(out, whole.out + "exit " + std::to_string(whole.exitCode) + "\n");
  EXPECT_EQ(errors, whole.err);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ListStream,
    ::testing::Values(ListCase{"A", "", "/EN"}, ListCase{"A", "--json", "/IT"}, ListCase{"A", "--csv", "/FR"},
                      ListCase{"san gio", "", "/IT"}, ListCase{"forlì", "--json", "/EN"},
                      ListCase{"zzzz", "", "/EN"}, ListCase{"zzzz", "--json", "/EN"}, ListCase{"zzzz", "--csv", "/FR"},
                      ListCase{" ", "", "/EN"}, ListCase{" ", "--json", "/IT"}));

}  // namespace
