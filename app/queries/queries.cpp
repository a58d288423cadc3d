#include "app/queries/queries.h"

#include <cstdio>

namespace queries {

Answer AnswerQuery(const std::vector<std::string>& words) {
  (void)words;
  return Answer{};
}

int RunQueryIfAsked(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  const Answer answer = AnswerQuery(words);
  if (answer.exitCode < 0) return -1;
  std::fputs(answer.out.c_str(), stdout);
  std::fputs(answer.err.c_str(), stderr);
  std::fflush(nullptr);
  return answer.exitCode;
}

}  // namespace queries
