// The floor of start-up: a C++ program that opens the two data files,
// sizes them and ends.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>

#include "towndb/towndb.h"

int main() {
  int sizes = 0;
  for (const char* name : {towndb::kNamesFileName, towndb::kPointsFileName}) {
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    struct stat info{};
    if (fd < 0 || ::fstat(fd, &info) != 0) return 1;
    sizes += info.st_size > 0 ? 1 : 0;
    ::close(fd);
  }
  std::cout << "";
  return sizes == 2 ? 0 : 1;
}
