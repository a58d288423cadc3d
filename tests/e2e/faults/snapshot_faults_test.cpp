// Snapshots that cannot be written: a folder that does not exist, a name
// that is a symbolic link, a file that cannot grow (the file-size limit, as
// a full disk would), the PNG writer missing. Each is exit code 4 with a
// line saying what failed, and leaves what was there as it was, with no
// partial file beside it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/faults/fault_support.h"
#include "tests/e2e/run_bruvex.h"
#include "tests/support/shell.h"

namespace faults {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadWholeFile;
using testsupport::ShellQuoted;

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Everything in the folder but the names given.
int OtherFiles(const fs::path& folder, std::initializer_list<const char*> expected) {
  int others = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    bool known = false;
    for (const char* name : expected) known = known || entry.path().filename() == name;
    others += known ? 0 : 1;
  }
  return others;
}

e2e::Run RunIn(const fs::path& folder, const std::string& keys) {
  e2e::Options options;
  options.arguments = {"--keys", keys};
  options.directory = folder.string();
  options.environment = {"LC_ALL=C", "PATH=" + e2e::DataDirectory()};
  return e2e::RunBruvex(options);
}

struct SnapCase {
  const char* name;
  const char* target;
};

class SnapshotFaults : public testing::TestWithParam<SnapCase> {};

TEST_P(SnapshotFaults, MissingFolderIsExitFourWithTheReason) {
  ScratchDirectory work;
  const std::string target = std::string("nowhere/") + GetParam().target;
  const e2e::Run run = RunIn(work.Path(), "\"roma\" F1 snap:" + target + " Esc");
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(run.errors, "bruvex: cannot write the snapshot " + target + ": no folder nowhere\n");
  EXPECT_FALSE(fs::exists(work.Path() / "nowhere"));
}

TEST_P(SnapshotFaults, SymbolicLinkIsNotFollowed) {
  ScratchDirectory work;
  WriteText(work.Path() / "precious", "keep me");
  fs::create_symlink(work.Path() / "precious", work.Path() / GetParam().target);
  const e2e::Run run = RunIn(work.Path(), std::string("snap:") + GetParam().target + " Esc");
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(run.errors, std::string("bruvex: cannot write the snapshot ") + GetParam().target +
                            ": it is a symbolic link, which is not followed\n");
  EXPECT_EQ(ReadWholeFile(work.Path() / "precious"), "keep me");
  EXPECT_TRUE(fs::is_symlink(work.Path() / GetParam().target));
  EXPECT_EQ(OtherFiles(work.Path(), {"precious", GetParam().target}), 0);
}

// The file-size limit fails the write as a full disk does (EFBIG instead
// of ENOSPC, SIGXFSZ ignored), with no disk to fill.
TEST_P(SnapshotFaults, FileThatCannotGrowLeavesTheOldOneAndNoPartialFile) {
  ScratchDirectory work;
  const std::string old(100, 'x');
  WriteText(work.Path() / GetParam().target, old);
  std::string keys = "\"roma\" F1 snap:";
  keys += GetParam().target;
  keys += " Esc";
  const std::string command = "cd " + ShellQuoted(work.Path().string()) + " && PATH=" +
                              ShellQuoted(e2e::DataDirectory()) + " LC_ALL=C /bin/sh -c " +
                              ShellQuoted("trap '' XFSZ; ulimit -f 1; exec " + Binary() + " --keys " +
                                          ShellQuoted(keys) + " > /dev/null 2> errors");
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 4);
  EXPECT_EQ(ReadWholeFile(work.Path() / "errors"),
            std::string("bruvex: cannot write the snapshot ") + GetParam().target + ": File too large\n");
  EXPECT_EQ(ReadWholeFile(work.Path() / GetParam().target), old);
  EXPECT_EQ(OtherFiles(work.Path(), {"errors", GetParam().target}), 0);
}

void PrintTo(const SnapCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(PictureAndText, SnapshotFaults,
                         testing::Values(SnapCase{"picture", "m.png"}, SnapCase{"screen_text", "m.txt"}),
                         [](const testing::TestParamInfo<SnapCase>& info) { return info.param.name; });

TEST(SnapshotReplacing, ANewSnapshotReplacesTheOldFileWhole) {
  ScratchDirectory work;
  WriteText(work.Path() / "m.txt", std::string(100000, 'x'));
  const e2e::Run run = RunIn(work.Path(), "snap:m.txt snap:m.png Esc");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const std::string text = ReadWholeFile(work.Path() / "m.txt");
  EXPECT_EQ(text.rfind("--- snap 1 cursor", 0), 0u) << text.substr(0, 80);
  EXPECT_LT(text.size(), 20000u) << "left over from the old file";
  EXPECT_EQ(ReadWholeFile(work.Path() / "m.png").rfind("\x89PNG", 0), 0u);
  EXPECT_EQ(OtherFiles(work.Path(), {"m.txt", "m.png"}), 0);
}

// A program away from its build tree, with no module installed where it
// looks: the message names the PNG writer, not a missing file or folder.
TEST(SnapshotReplacing, MissingPngWriterIsNamed) {
  ScratchDirectory work;
  fs::create_directories(work.Path() / "bin");
  fs::copy_file(Binary(), work.Path() / "bin" / "bruvex");
  fs::permissions(work.Path() / "bin" / "bruvex", fs::perms::owner_all);
  const std::string command = "cd " + ShellQuoted(work.Path().string()) + " && PATH=" +
                              ShellQuoted(e2e::DataDirectory()) + " LC_ALL=C bin/bruvex --keys 'snap:m.png Esc'" +
                              " > /dev/null 2> errors";
  const int status = std::system(command.c_str());
  const std::string errors = ReadWholeFile(work.Path() / "errors");
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) GTEST_SKIP() << "a PNG writer is installed on this system";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 4);
  EXPECT_EQ(errors.rfind("bruvex: cannot write the snapshot m.png: the PNG writer bruvex-png.so cannot be loaded (no ", 0),
            0u)
      << errors;
  EXPECT_FALSE(fs::exists(work.Path() / "m.png"));
}

}  // namespace
}  // namespace faults
