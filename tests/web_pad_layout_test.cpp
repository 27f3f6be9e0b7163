// A pad in the page buzzes with the buttons it buzzes with in the window.
#include <gtest/gtest.h>

#include "frontend/web/pad_layout.h"

namespace frontend::web {
namespace {

TEST(PadLayout, FaceAndShoulderButtonsBuzzAndNoOther) {
  // The standard layout's 17 buttons, and one past them.
  const bool buzzing[] = {true,  true,  true,  true,  true,  true,  false, false, false,
                          false, false, false, false, false, false, false, false, false};
  for (int index = 0; index < static_cast<int>(std::size(buzzing)); ++index) {
    EXPECT_EQ(buzzes(standard_button(index)), buzzing[index]) << "button " << index;
  }
  EXPECT_EQ(standard_button(-1), PadButton::Other);
  EXPECT_EQ(standard_button(0), PadButton::A);
  EXPECT_EQ(standard_button(9), PadButton::Start);
}

}  // namespace
}  // namespace frontend::web
