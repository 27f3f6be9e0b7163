// The Gamepad API's standard layout as the pads' buttons (pad_buzzers.h),
// so that a pad in the page buzzes with the buttons it buzzes with in the
// window: face and shoulder buttons; the triggers (axes in the window),
// Back, Start, Guide, the sticks and the cross do not.
#pragma once

#include "frontend/buzzers/pad_buzzers.h"

namespace frontend::web {

// The button at `index` of a "standard" Gamepad's buttons.
PadButton standard_button(int index);

}  // namespace frontend::web
