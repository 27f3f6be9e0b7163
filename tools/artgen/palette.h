// The one palette of the track, the runners and the title picture: 256
// entries of 6-bit components (0..63), laid out as ramps so that drawing code
// names a ramp and a shade.
#pragma once

#include <array>
#include <cstdint>

namespace artgen {

using Palette = std::array<uint8_t, 768>;

// Ramps: first index and length. A ramp runs from dark to light.
struct Ramp {
  uint8_t first;
  uint8_t count;
  uint8_t operator[](int shade) const {
    if (shade < 0) shade = 0;
    if (shade >= count) shade = count - 1;
    return static_cast<uint8_t>(first + shade);
  }
};

namespace pal {
constexpr uint8_t kBlack = 0;
constexpr Ramp kGrey{1, 16};        // near black .. white
constexpr Ramp kTerracotta{17, 12}; // the running surface
constexpr Ramp kGrass{29, 12};
constexpr Ramp kSky{41, 16};        // night blue .. pale dawn
constexpr Ramp kSkin{57, 8};
constexpr Ramp kShirt{65, 8};       // runners' blue vest
constexpr Ramp kShorts{73, 6};      // navy
constexpr Ramp kRed{79, 10};        // shoes, banners
constexpr Ramp kSpare{89, 16};      // unused: greys, so a stray use is not garish
constexpr Ramp kHair{105, 5};
constexpr Ramp kConcrete{110, 10};  // stands, walls
constexpr Ramp kOrange{120, 10};
constexpr Ramp kCrowd{130, 24};     // the crowd's clothes: many hues
constexpr Ramp kSweat{154, 3};
constexpr Ramp kSunset{157, 16};    // title sky near the horizon
constexpr Ramp kNight{173, 12};     // title sky high up
constexpr Ramp kSpare2{185, 30};    // unused, greys
// Colour 215 is the runners' transparent colour: a garish magenta that no
// other entry has, so a stray transparent pixel shows at once.
constexpr uint8_t kTransparent = 215;
// Above C0h, so the title's run-length code has to escape these colours.
constexpr Ramp kGold{216, 16};      // title letters, boards
constexpr Ramp kSpare3{232, 24};    // unused, greys
constexpr uint8_t kOutline = 1;     // the darkest grey, round the runners
constexpr uint8_t kWhite = 16;      // the lightest grey
}  // namespace pal

// The palette, built once.
const Palette& game_palette();

// 6-bit DAC component to 8 bits as the title picture stores it; dividing the
// result by 4 gives the component back.
constexpr uint8_t widen_component(uint8_t c) { return static_cast<uint8_t>((c * 255 + 31) / 63); }

}  // namespace artgen
