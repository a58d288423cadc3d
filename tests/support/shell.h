// Small helpers for tests that drive outside programs (tmux, xterm, xdotool).
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// What a shell command writes to standard output.
std::string CommandOutput(const std::string& command);
// The text of a file, empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);
// The text quoted for a POSIX shell.
std::string ShellQuoted(const std::string& text);

}  // namespace testsupport
