// The headless front end: input from a script, the screen written out as
// text (and as PNG on request). For tests and automation.
#pragma once

#include <string>
#include <vector>

#include "platform/host/host.h"

namespace headless {

struct HeadlessOptions {
  std::string script;
  bool snapshotEachWait = false;  // write the screen each time the program waits
  bool graphics = true;           // false: behave like a display without graphics
  bool snapAspect = false;        // PNG snapshots at 4:3, whatever the adapter's pixels
};

// Null (with the parse error) when the script is malformed.
host::FrontEnd* MakeHeadlessFrontEnd(const HeadlessOptions& options, std::string& error);
// The same for steps already parsed (options.script is not read).
host::FrontEnd* MakeHeadlessFrontEnd(const HeadlessOptions& options, std::vector<struct ScriptStep> steps);

// The text screen as 25 lines of UTF-8, optionally followed by the
// attributes as 25 lines of hexadecimal pairs.
std::string TextScreenDump(bool withAttributes);

}  // namespace headless
