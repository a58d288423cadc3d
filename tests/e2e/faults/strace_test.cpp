// What the program does to the system, seen by strace: it starts no other
// program, opens only its two data files (besides what the loader and the
// C library read), and writes only to standard output, standard error and
// the snapshot files the script asks for (each written as a new file beside
// it, then renamed over it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/faults/fault_support.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

struct Trace {
  std::vector<std::string> lines;
};

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The new file a snapshot is written into before it replaces the old one.
bool NewFileBeside(const std::string& path, const std::string& target) {
  const fs::path t(target);
  const std::string prefix = (t.parent_path() / ("." + t.filename().string() + ".")).string();
  return StartsWith(path, prefix) && path.size() > 4 && path.compare(path.size() - 4, 4, ".new") == 0;
}

// Files the dynamic loader, the C library and the locale machinery read.
bool SystemFile(const std::string& path) {
  for (const char* prefix : {"/lib/", "/lib64/", "/usr/lib/", "/usr/lib64/", "/etc/ld.so.", "/proc/", "/sys/",
                             "/usr/share/locale/", "/usr/lib/locale/", "/etc/localtime", "/usr/share/zoneinfo/",
                             "/dev/null", "/dev/urandom"}) {
    if (StartsWith(path, prefix)) return true;
  }
  return path.find(".so") != std::string::npos;  // libraries wherever the loader looks
}

class UnderStrace : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("strace -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    ASSERT_TRUE(fs::exists(Binary())) << "the program is not built: " << Binary();
  }

  // Runs a script through every command that reads the data, with a text
  // and a PNG snapshot.
  void Run(const std::string& script) {
    const fs::path log = scratch_.Path() / "trace";
    const std::string command = "cd '" + BuiltDataDirectory() + "' && env LC_ALL=C PATH=/nonexistent APPEND= " +
                                // The leak checker cannot run under ptrace (sanitizer builds).
                                "ASAN_OPTIONS=detect_leaks=0 " +
                                "/usr/bin/strace -f -qq -e trace=%file,%process,write,writev,pwrite64,socket,connect,pipe,pipe2,close " +
                                "-o '" + log.string() + "' '" + Binary() + "' --keys '" + script +
                                "' > /dev/null 2> '" + (scratch_.Path() / "stderr").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) trace_.lines.push_back(line);
    ASSERT_FALSE(trace_.lines.empty());
  }

  ScratchDirectory scratch_;
  Trace trace_;
};

TEST_F(UnderStrace, OpensOnlyItsDataAndWritesOnlyWhatItIsAsked) {
  const std::string text = (scratch_.Path() / "screen.txt").string();
  const std::string png = (scratch_.Path() / "screen.png").string();
  // Lookup, listing with a choice, nearest, a map with a zoom, the dot map.
  Run("\"roma\" F1 snap:" + text + " F2 \"1\" Enter Tab \"jn61fv\" F3 F10 \"+\" Esc F7 Esc snap:" + png + " Esc");
  ASSERT_TRUE(fs::exists(text) && fs::exists(png)) << "the snapshots were written";

  const std::regex openCall(R"re(^\d+ +(?:open|openat|creat)\((?:AT_FDCWD, )?"([^"]*)", ([A-Z_|]+)[^=]*= (-?\d+))re");
  const std::regex writeCall(R"re(^\d+ +(?:write|writev|pwrite64)\((\d+),)re");
  const std::regex callName(R"re(^\d+ +(\w+)\()re");
  const std::regex closeCall(R"re(close\((\d+)\))re");
  const std::regex pipeCall(R"re(pipe2?\(\[(\d+), (\d+)\])re");
  const std::regex renameCall(R"re(^\d+ +rename\("([^"]*)", "([^"]*)"\) = 0)re");
  const std::set<std::string> kForbidden = {
      "clone",  "clone3",  "fork",    "vfork",    "socket",    "connect", "unlink",   "unlinkat", "rename",
      "renameat", "renameat2", "mkdir", "mkdirat", "rmdir",   "symlink",   "symlinkat", "link",    "linkat",
      "chmod",  "fchmod",  "fchmodat", "chown",   "fchown",   "lchown",    "fchownat", "truncate", "ftruncate",
      "utime",  "utimes",  "utimensat"};
  std::map<int, std::string> writable;  // fd -> snapshot file or own pipe
  std::set<std::string> dataOpened;
  std::set<std::string> renamed;
  int execs = 0;
  for (const std::string& line : trace_.lines) {
    std::smatch m;
    SCOPED_TRACE(line);
    if (std::regex_search(line, m, openCall)) {
      const std::string path = m[1];
      const std::string flags = m[2];
      const int fd = std::stoi(m[3]);
      const bool forWriting = flags.find("O_WRONLY") != std::string::npos ||
                              flags.find("O_RDWR") != std::string::npos || flags.find("O_CREAT") != std::string::npos;
      const std::string name = fs::path(path).filename().string();
      if (name == "bruvex.xxx" || name == "bruvex.yyy") {
        EXPECT_FALSE(forWriting);
        dataOpened.insert(name);
      } else if (NewFileBeside(path, text) || NewFileBeside(path, png)) {
        EXPECT_NE(flags.find("O_EXCL"), std::string::npos);
        EXPECT_NE(flags.find("O_NOFOLLOW"), std::string::npos);
        EXPECT_NE(flags.find("O_CLOEXEC"), std::string::npos);
        if (fd >= 0) writable[fd] = path;
      } else {
        EXPECT_TRUE(SystemFile(path) && !forWriting) << "opened " << path;
      }
      continue;
    }
    if (std::regex_search(line, m, writeCall)) {
      const int fd = std::stoi(m[1]);
      EXPECT_TRUE(fd == 1 || fd == 2 || writable.count(fd) == 1) << "wrote to descriptor " << fd;
      continue;
    }
    if (!std::regex_search(line, m, callName)) continue;
    const std::string call = m[1];
    if (call == "execve") ++execs;
    if (call == "rename") {
      // Only a snapshot's new file over the snapshot.
      ASSERT_TRUE(std::regex_search(line, m, renameCall));
      const std::string to = m[2];
      EXPECT_TRUE((to == text || to == png) && NewFileBeside(m[1], to));
      renamed.insert(to);
      continue;
    }
    EXPECT_EQ(kForbidden.count(call), 0u) << "made a " << call << " call";
    if (call == "close" && std::regex_search(line, m, closeCall)) writable.erase(std::stoi(m[1]));
    // A pipe of its own (the sanitizers probe memory through one) is not
    // the system's.
    if ((call == "pipe" || call == "pipe2") && std::regex_search(line, m, pipeCall)) {
      writable[std::stoi(m[1])] = "pipe";
      writable[std::stoi(m[2])] = "pipe";
    }
  }
  EXPECT_EQ(execs, 1) << "the program itself and nothing else";
  EXPECT_EQ(renamed, (std::set<std::string>{text, png}));
  EXPECT_EQ(dataOpened, (std::set<std::string>{"bruvex.xxx", "bruvex.yyy"}));
}

}  // namespace
}  // namespace faults
