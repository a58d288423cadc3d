#include <gtest/gtest.h>

#include "app/queries/queries.h"

namespace {

TEST(QueryWords, MenuWordsAreNoQuery) {
  EXPECT_EQ(queries::AnswerQuery({}).exitCode, -1);
  EXPECT_EQ(queries::AnswerQuery({"/IT", "--headless"}).exitCode, -1);
}

}  // namespace
