#include "frontend/web/pad_layout.h"

#include <iterator>

namespace frontend::web {

PadButton standard_button(int index) {
  // A, B, X, Y, the shoulders, the triggers, Back, Start, the sticks, the
  // cross, Guide.
  constexpr PadButton kButtons[] = {
      PadButton::A,
      PadButton::B,
      PadButton::X,
      PadButton::Y,
      PadButton::LeftShoulder,
      PadButton::RightShoulder,
      PadButton::Other,
      PadButton::Other,
      PadButton::Back,
      PadButton::Start,
      PadButton::LeftStick,
      PadButton::RightStick,
      PadButton::DpadUp,
      PadButton::DpadDown,
      PadButton::DpadLeft,
      PadButton::DpadRight,
      PadButton::Guide,
  };
  if (index < 0 || index >= static_cast<int>(std::size(kButtons))) return PadButton::Other;
  return kButtons[index];
}

}  // namespace frontend::web
