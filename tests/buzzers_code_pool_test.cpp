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

TEST(CodePool, APlayersCodeIsNeverTakenByNewcomersWhileItsBuzzerIsAway) {
  CodePool pool(48);
  ASSERT_EQ(pool.claim("phone:player"), 0xB0);
  ASSERT_EQ(pool.claim("phone:idle"), 0xB1);
  pool.keep_for_players({'a', 0xB0, 'q'});
  EXPECT_TRUE(pool.is_players(0xB0));
  EXPECT_FALSE(pool.is_players(0xB1));
  pool.release("phone:player");  // its lock screen
  pool.release("phone:idle");
  // Forty-seven newcomers, one after the other, each gone again at once.
  std::set<uint8_t> taken;
  for (int i = 0; i < 47; ++i) {
    const std::string id = "phone:thief" + std::to_string(i);
    if (const auto code = pool.claim(id)) taken.insert(*code);
    pool.release(id);
  }
  EXPECT_EQ(taken.count(0xB0), 0u);
  EXPECT_EQ(taken.count(0xB1), 1u);  // an idle phone's code may go, the longest away first
  EXPECT_EQ(pool.peek("phone:player"), 0xB0);
  EXPECT_EQ(pool.claim("phone:player"), 0xB0);
}

TEST(CodePool, APlayersCodeNobodyHasYetGoesToTheFirstNewcomer) {
  CodePool pool(48);
  pool.keep_for_players({0xB0, 0xB1});  // a loaded setup: the phones have not come yet
  EXPECT_EQ(pool.peek("phone:a"), 0xB0);
  EXPECT_EQ(pool.claim("phone:a"), 0xB0);
  EXPECT_EQ(pool.claim("phone:b"), 0xB1);
  EXPECT_EQ(pool.present(), 2);
}

TEST(CodePool, ANewSetupKeepsOnlyItsOwnPlayersCodes) {
  CodePool pool(2);
  ASSERT_EQ(pool.claim("a"), 0xB0);
  ASSERT_EQ(pool.claim("b"), 0xB1);
  pool.keep_for_players({0xB0, 0xB1});
  pool.release("a");
  pool.release("b");
  EXPECT_FALSE(pool.claim("c").has_value());
  pool.keep_for_players({0xB1});  // a was left out of the next setup
  EXPECT_EQ(pool.claim("c"), 0xB0);
}

TEST(CodePool, RefusesASizeBeyondTheCodes) {
  EXPECT_THROW(CodePool(0), std::invalid_argument);
  EXPECT_THROW(CodePool(49), std::invalid_argument);
}

}  // namespace
}  // namespace frontend::buzzers
