// Eight gamepads (SDL virtual pads) join a party in the window and race: they
// answer the setup's key questions, Start does nothing, a pad unplugged and
// plugged back (during the setup, during the race) stays its player, and the
// results show the players finishing in the order their pads pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "window_test.h"

namespace {

using namespace std::chrono_literals;
using testing_support::VirtualPad;
using testing_support::WindowRun;

constexpr int kPads = 8;
constexpr int kDistance = 5;

// Plugs a pad in (or again, in place of `pad`).
void plug(std::unique_ptr<VirtualPad>& pad) {
  pad.reset();
  pad = std::make_unique<VirtualPad>();
  ASSERT_TRUE(pad->plugged()) << "SDL_JoystickAttachVirtualEx: " << SDL_GetError();
}

using WindowPads = WindowTest;

TEST_F(WindowPads, EightPadsJoinAndRaceAndAReturningPadKeepsItsPlayer) {
  frontend::Options options;
  options.game_args = {"martelo", std::to_string(kDistance)};
  WindowRun& run = start(options);
  std::array<std::unique_ptr<VirtualPad>, kPads> pads;

  ASSERT_TRUE(run.wait_said("Run old setup (O/N) ?")) << run.error();
  for (auto& pad : pads) ASSERT_NO_FATAL_FAILURE(plug(pad));
  run.type('n');
  ASSERT_TRUE(run.wait_said("How much players?")) << run.error();
  run.type('8');
  run.key(SDL_SCANCODE_RETURN, SDLK_RETURN);

  // Player p + 1 is pad order[p].
  const std::array<int, kPads> order = {3, 0, 6, 1, 7, 2, 5, 4};
  ASSERT_TRUE(run.wait_said("Keys of player N° 1 ?")) << run.error();
  // Start, Back and Guide are no keys.
  for (auto button : {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_GUIDE}) {
    ASSERT_TRUE(pads[order[0]]->press(button));
  }
  std::this_thread::sleep_for(200ms);
  ASSERT_FALSE(run.output().find("Keys of player N° 2 ?") != std::string::npos) << "Start, Back or Guide took a player";
  for (int p = 0; p < kPads; ++p) {
    ASSERT_TRUE(run.wait_said("Keys of player N° " + std::to_string(p + 1) + " ?")) << run.error();
    // Each pad by another button: any face or shoulder button is the buzzer.
    static constexpr std::array kButtons = {SDL_CONTROLLER_BUTTON_A,
                                            SDL_CONTROLLER_BUTTON_B,
                                            SDL_CONTROLLER_BUTTON_X,
                                            SDL_CONTROLLER_BUTTON_Y,
                                            SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                            SDL_CONTROLLER_BUTTON_RIGHTSHOULDER};
    ASSERT_TRUE(pads[order[p]]->press(kButtons[p % kButtons.size()]));
    if (p == 2) {
      // Player 3's pad is unplugged and plugged back in before the setup ends.
      pads[order[p]].reset();
      std::this_thread::sleep_for(50ms);
      ASSERT_NO_FATAL_FAILURE(plug(pads[order[p]]));
    }
  }
  ASSERT_TRUE(run.wait_said("Save Setup ? (O/N)")) << run.error();
  run.type('n');
  std::this_thread::sleep_for(300ms);
  run.type(' ');  // the title's key

  // Everyone to one hit of the line (pads pressing together), with player
  // 6's pad unplugged and back halfway; then past the first second of the
  // race (the table gives a time only from one second on; the title takes
  // its key after 700 ms), the last hits in the order `finish` of the pads.
  const auto start = std::chrono::steady_clock::now();
  for (int hit = 0; hit < kDistance - 1; ++hit) {
    for (auto& pad : pads) pad->set(SDL_CONTROLLER_BUTTON_A, true);
    for (auto& pad : pads) ASSERT_TRUE(pad->wait_seen());
    for (auto& pad : pads) pad->set(SDL_CONTROLLER_BUTTON_A, false);
    for (auto& pad : pads) ASSERT_TRUE(pad->wait_seen());
    if (hit == 1) {
      pads[order[5]].reset();
      std::this_thread::sleep_for(50ms);
      ASSERT_NO_FATAL_FAILURE(plug(pads[order[5]]));
      std::this_thread::sleep_for(50ms);
    }
  }
  std::this_thread::sleep_until(start + 2500ms);
  const std::array<int, kPads> finish = {5, 1, 7, 0, 2, 6, 4, 3};
  for (int k : finish) {
    ASSERT_TRUE(pads[k]->press());
    std::this_thread::sleep_for(120ms);
  }
  ASSERT_TRUE(run.wait_said("sultat:")) << run.error();
  ASSERT_TRUE(run.wait_said("No ", kPads)) << run.error();
  ASSERT_TRUE(run.wait_said("Enter: race again")) << run.error();
  // Pads change nothing at the session's question; Esc ends it.
  ASSERT_TRUE(pads[0]->press());
  for (auto& pad : pads) pad.reset();
  run.key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  EXPECT_EQ(run.wait_end(), 0) << run.error();

  // The table lists players in player order: player p + 1 is pad order[p].
  const std::string out = run.output();
  std::vector<std::string> places;
  const std::regex place(R"(No (\d+|x)/8)");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), place); it != std::sregex_iterator(); ++it) {
    places.push_back((*it)[1]);
  }
  std::vector<std::string> expected;
  for (int p = 0; p < kPads; ++p) {
    const auto at = std::find(finish.begin(), finish.end(), order[p]) - finish.begin();
    expected.push_back(std::to_string(at + 1));
  }
  EXPECT_EQ(places, expected);
}

}  // namespace
