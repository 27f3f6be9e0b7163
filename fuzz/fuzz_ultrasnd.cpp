// ULTRASND with any value: three leading decimal digits name the base (240
// is 240h), anything else names none, and nothing past the value's end is
// read (the value lives in the process environment, in a block of its own
// length). The card at 240h is then found whatever the value says.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "game/game.h"
#include "pc/gf1.h"
#include "game/sound/gus.h"

namespace {

// ULTRASND is read from the process's own environment, where setenv puts it.
struct Card {
  testing_support::BoundMachine pc{testing_support::BoundMachine::Ultrasnd::FromHost};
  pc::Gf1 gf1{pc.machine.bus, pc::Gf1Config{0x240, 256}};
};

bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Card card;
  const std::string value = fuzz::c_string(data, size);
  // An empty input stands for the variable not being set at all.
  if (size == 0) {
    unsetenv("ULTRASND");
  } else {
    setenv("ULTRASND", value.c_str(), 1);
  }

  uint16_t expected = 0;
  if (value.size() >= 3 && digit(value[0]) && digit(value[1]) && digit(value[2])) {
    expected = static_cast<uint16_t>(((value[0] - '0') << 8) + ((value[1] - '0') << 4) + (value[2] - '0'));
  }
  FUZZ_CHECK(sound::get_env_base_gus() == expected);

  game::reset_globals();
  FUZZ_CHECK(sound::initgus() == 1);
  FUZZ_CHECK(sound::GusBase == 0x240 && sound::GusMem == 256 * 1024);
  return 0;
}
