// Runs the real program headless and collects what it wrote.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct Run {
  int exitCode = -1;
  bool timedOut = false;  // killed after Options::timeoutSeconds
  std::string output;  // standard output: the snapshots
  std::string errors;  // standard error
  // The rows (UTF-8) of the last snapshot whose header starts with label.
  std::vector<std::string> Screen(const std::string& label = "final") const;
  // Row r (1-based) of that screen, columns from..from+count-1 (1-based).
  std::string Text(int row, int from, int count, const std::string& label = "final") const;
};

struct Options {
  std::vector<std::string> arguments;  // words after the program name
  std::string directory;               // working directory; empty: the build directory with the data
  std::vector<std::string> environment;  // NAME=value pairs added to the environment
  int timeoutSeconds = 60;  // then the program is killed and the run marked timedOut
  std::string outputFile;   // standard output goes there instead (/dev/full, say)
};

Run RunBruvex(const Options& options);
// Shorthand: the data of the build directory and a script of keys.
Run RunKeys(const std::string& script, std::vector<std::string> extraArguments = {});

std::string DataDirectory();

}  // namespace e2e
