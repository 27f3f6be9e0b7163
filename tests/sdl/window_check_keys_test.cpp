// --check-keys in the window with buzzers: a gamepad held and a phone's
// press light together, each named by its buzzer, and Esc leaves with the
// most held at once told.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "support/phone_client.h"
#include "window_test.h"

namespace {

using namespace std::chrono_literals;
using testing_support::PhoneClient;
using testing_support::VirtualPad;
using testing_support::WindowRun;

using WindowCheckKeys = WindowTest;

TEST_F(WindowCheckKeys, APadHeldAndAPhonePressLightTogether) {
  frontend::Options options;
  options.check_keys = true;
  options.buzzers = frontend::BuzzerSetting{0, "127.0.0.1"};
  WindowRun* run = &start(options);
  ASSERT_TRUE(run->wait_said("Phones as buzzers: open")) << run->error();
  std::smatch address;
  const std::string out = run->output();
  ASSERT_TRUE(std::regex_search(out, address, std::regex(R"(http://127\.0\.0\.1:(\d+)/\?code=(\d+))"))) << out;
  // The phone joins first (buzzer 1), then the pad (buzzer 2).
  PhoneClient phone(static_cast<uint16_t>(std::stoi(address[1])),
                    testing_support::phone_target(address[2].str(), testing_support::phone_token(1)));
  ASSERT_TRUE(phone.open());
  {
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    pad.set(SDL_CONTROLLER_BUTTON_X, true);
    ASSERT_TRUE(pad.wait_seen());
    ASSERT_TRUE(phone.press());
    std::this_thread::sleep_for(200ms);  // within the press's half second
  }                                      // the pad unplugged while the window runs
  run->key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  EXPECT_EQ(run->wait_end(), 0) << run->error();
  EXPECT_NE(run->output().find("Most keys held at once: 2 (Buzzer2, Buzzer1)"), std::string::npos);
}

}  // namespace
