#include "platform/frontends/modules/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

#include "platform/dos/dos.h"

namespace modules {
namespace {

std::string RealPath(const char* path) {
  char* resolved = ::realpath(path, nullptr);
  if (resolved == nullptr) return "";
  std::string result = resolved;
  std::free(resolved);
  return result;
}

bool RunningFromBuildTree() {
  const std::string program = RealPath("/proc/self/exe");
  const std::string tree = RealPath(BRUVEX_BUILD_TREE);
  return !program.empty() && !tree.empty() && program.starts_with(tree + "/");
}

}  // namespace

std::string ModulePath(std::string_view moduleFile) {
  const std::string file(moduleFile);
  if (RunningFromBuildTree()) return std::string(BRUVEX_MODULE_DIR_BUILD) + "/" + file;
  const std::string beside = dos::PathBesideProgram(std::string(BRUVEX_LIB_DIR_FROM_BIN) + "/" + file);
  if (!beside.empty() && ::access(beside.c_str(), R_OK) == 0) return beside;
  return std::string(BRUVEX_MODULE_DIR_INSTALLED) + "/" + file;
}

void* ModuleFunction(std::string_view moduleFile, const char* function, std::string& error) {
  // Modules stay loaded to the end: what they make lives in them.
  static std::map<std::string, void*, std::less<>> loaded;
  auto at = loaded.find(moduleFile);
  if (at == loaded.end()) {
    const std::string path = ModulePath(moduleFile);
    if (::access(path.c_str(), F_OK) != 0) {
      error = "no " + path;
      return nullptr;
    }
    // Every symbol resolved now: a module that does not fit is refused here
    // with a reason, not halfway through its work.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      error = ::dlerror();
      return nullptr;
    }
    at = loaded.emplace(std::string(moduleFile), module).first;
  }
  void* symbol = ::dlsym(at->second, function);
  if (symbol == nullptr) error = ::dlerror();
  return symbol;
}

}  // namespace modules
