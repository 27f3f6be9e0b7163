// Buzzer codes handed out by identity: a buzzer that comes back gets its own.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frontend/buzzers/code_pool.h"

namespace frontend::buzzers {
namespace {

TEST(CodePool, GivesEachBuzzerItsOwnCodeInOrder) {
  CodePool pool(48);
  EXPECT_EQ(pool.claim("phone:a"), 0xB0);
  EXPECT_EQ(pool.claim("pad:x#1"), 0xB1);
  EXPECT_EQ(pool.claim("phone:b"), 0xB2);
  EXPECT_EQ(pool.present(), 3);
}

TEST(CodePool, ABuzzerThatComesBackGetsItsCodeAgain) {
  CodePool pool(48);
  ASSERT_EQ(pool.claim("phone:a"), 0xB0);
  ASSERT_EQ(pool.claim("phone:b"), 0xB1);
  pool.release("phone:a");
  EXPECT_EQ(pool.present(), 1);
  EXPECT_EQ(pool.claim("phone:c"), 0xB2);  // a's code stays reserved while it is away
  EXPECT_EQ(pool.claim("phone:a"), 0xB0);
  EXPECT_EQ(pool.present(), 3);
}

TEST(CodePool, WhenEveryCodeIsPresentANewcomerGetsNone) {
  CodePool pool(3);
  std::set<uint8_t> codes;
  for (const char* id : {"a", "b", "c"}) codes.insert(*pool.claim(id));
  EXPECT_EQ(codes.size(), 3u);
  EXPECT_FALSE(pool.claim("d").has_value());
}

TEST(CodePool, WhenFullANewcomerTakesTheCodeAwayLongest) {
  CodePool pool(3);
  ASSERT_EQ(pool.claim("a"), 0xB0);
  ASSERT_EQ(pool.claim("b"), 0xB1);
  ASSERT_EQ(pool.claim("c"), 0xB2);
  pool.release("b");
  pool.release("a");
  EXPECT_EQ(pool.claim("d"), 0xB1);  // b left first
  EXPECT_EQ(pool.claim("e"), 0xB0);
  EXPECT_FALSE(pool.claim("b").has_value());  // b's code went to d
}

TEST(CodePool, RefusesASizeBeyondTheCodes) {
  EXPECT_THROW(CodePool(0), std::invalid_argument);
  EXPECT_THROW(CodePool(49), std::invalid_argument);
}

}  // namespace
}  // namespace frontend::buzzers
