// The instant replay of a --party race: the game run again from the race's
// record ends on the very picture the race ended on, and R at the results
// plays it on the party's view, slowly, until the end or a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "frontend/headless/key_script.h"
#include "frontend/session/instant_replay.h"
#include "frontend/session/party_moments.h"
#include "frontend/session/replay_playback.h"
#include "frontend/session/session.h"
#include "pc/exit_status.h"

namespace {

using frontend::PartyStage;
using frontend::PartyView;
using frontend::StillFrame;

// Player i's key: a, then F11 (an extended key, typed as 0 and its code),
// then c, d ... t.
std::string player_key(int i) { return i == 1 ? "<F11>" : std::string(1, static_cast<char>('a' + i)); }

// A race of `players` from `start_ms`: the title's key, then, from 5 s
// later (after any countdown on the title), `distance` rounds of one press
// each, 100 ms apart. In a round,
// players press on three different milliseconds and, on each, in an order
// that turns from round to round, so that many finish on the same
// millisecond in an order that is not the players'.
std::string race_keys(int players, int distance, int start_ms) {
  std::string script = std::to_string(start_ms) + " <Enter>\n";
  std::vector<std::pair<int, std::string>> presses;
  for (int round = 0; round < distance; ++round) {
    for (int j = 0; j < players; ++j) {
      const int i = (j + round * 7) % players;
      presses.emplace_back(start_ms + 5000 + 100 * round + j % 3, player_key(i));
    }
  }
  std::stable_sort(presses.begin(), presses.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [ms, key] : presses) script += std::to_string(ms) + " " + key + "\n";
  return script;
}

// A party of `players` joins and starts; its first race's title key at
// 900 ms. (A script that ends at the results ends the sitting there, as if
// the host had left.)
std::string party_race(int players, int distance) {
  std::string script;
  for (int i = 0; i < players; ++i) script += "0 " + player_key(i) + "\n";
  return script + "0 <Enter>\n" + race_keys(players, distance, 900);
}

// A --party sitting of a key script on a virtual clock, and what it showed:
// the picture each race ended on, and every party view published.
struct Sitting {
  explicit Sitting(const std::string& script, const std::string& distance) {
    options.data_dir = MARTELO_DATA_DIR;
    options.gus.reset();
    options.party = true;
    options.record = false;
    options.game_args = {"martelo", distance};
    std::istringstream in(script);
    const frontend::KeyScript keys = frontend::parse_key_script(in);
    EXPECT_TRUE(keys.error.empty()) << keys.error;

    frontend::Session session(options, clock);
    session.machine().console.set_mirror(nullptr);
    session.on_lobby([this](const std::string& line) { lobby += line; });
    session.on_mode_set([this, &session](int old_mode, int new_mode) {
      if (old_mode == pc::Vga::kGraphicsMode && new_mode != pc::Vga::kGraphicsMode) {
        race_ends.push_back(*frontend::still_frame(session.machine().vga));
      }
    });
    session.on_party_view([this, &session](const PartyView& view) {
      // The race's view as the results come: its final hits.
      if (view.stage == PartyStage::Results && (views.empty() || views.back().stage != PartyStage::Results)) {
        final_races.push_back(*session.race_view());
      }
      views.push_back(view);
    });
    frontend::ScriptFeed feed(keys.keys, clock, session.machine().keyboard);
    session.machine().keyboard.set_feed(&feed);
    status = session.play_sitting();
    session.machine().keyboard.set_feed(nullptr);
  }

  std::vector<PartyView> replay_views() const {
    std::vector<PartyView> replay;
    for (const PartyView& v : views) {
      if (v.stage == PartyStage::Replay) replay.push_back(v);
    }
    return replay;
  }

  frontend::Options options;
  pc::VirtualClock clock;
  int status = -1;
  std::string lobby;
  std::vector<StillFrame> race_ends;            // each race's last picture
  std::vector<frontend::RaceView> final_races;  // the race's view at each results
  std::vector<PartyView> views;
};

struct ReplayCase {
  int players;
  int distance;
};

struct FinalPicture : ::testing::TestWithParam<ReplayCase> {};

TEST_P(FinalPicture, IsTheRacesOwnPixelForPixel) {
  const ReplayCase& c = GetParam();
  // R well after the race; Enter runs the same race again (the replay left
  // the game's globals as its own run had them), and R again, played out.
  const std::string script = party_race(c.players, c.distance) + "20000 R\n60000 <Enter>\n" +
                             race_keys(c.players, c.distance, 61000) + "80000 R\n";
  const Sitting sitting(script, std::to_string(c.distance));
  ASSERT_EQ(sitting.status, pc::exit_status::kOk);
  ASSERT_EQ(sitting.race_ends.size(), 2u);
  ASSERT_EQ(sitting.race_ends[0].pixels.size(), 320u * 200u);
  EXPECT_TRUE(sitting.race_ends[1] == sitting.race_ends[0]) << "the same keys ran another race after the replay";

  // Each replay's views, and the last one's of each.
  std::vector<PartyView> last;
  std::size_t shown = 0;
  for (std::size_t i = 0; i < sitting.views.size(); ++i) {
    const bool replay = sitting.views[i].stage == PartyStage::Replay;
    if (replay) ++shown;
    if (replay && (i + 1 == sitting.views.size() || sitting.views[i + 1].stage != PartyStage::Replay)) {
      last.push_back(sitting.views[i]);
    }
  }
  ASSERT_EQ(last.size(), 2u);
  EXPECT_GE(shown, 4u);
  for (std::size_t r = 0; r < last.size(); ++r) {
    ASSERT_NE(last[r].picture, nullptr);
    EXPECT_TRUE(last[r].picture->pixels == sitting.race_ends[r].pixels) << "replay " << r << ": another picture";
    EXPECT_TRUE(last[r].picture->dac == sitting.race_ends[r].dac) << "replay " << r << ": other colours";
    // The last picture's clock is the last finisher's time.
    int64_t last_finish_ms = -1;
    for (const frontend::PartyPlayer& p : last[r].players) last_finish_ms = std::max(last_finish_ms, p.finish_ms);
    EXPECT_EQ(last[r].replay_clock_ms, last_finish_ms) << "replay " << r;
    // The tags' hits at the last picture: the race's own, runner by runner.
    std::vector<int> final_hits;
    for (const frontend::PlayerView& p : sitting.final_races.at(r).players) final_hits.push_back(p.hits);
    EXPECT_EQ(last[r].replay_hits, final_hits) << "replay " << r;
  }
  const std::vector<PartyView> replay = sitting.replay_views();
  EXPECT_NE(*replay.front().picture, sitting.race_ends[0]) << "the replay starts where the race ended";
  EXPECT_EQ(last[1].race_number, 2);
}

INSTANTIATE_TEST_SUITE_P(Players, FinalPicture,
                         ::testing::Values(ReplayCase{1, 5}, ReplayCase{4, 8}, ReplayCase{20, 6}),
                         [](const auto& info) { return std::to_string(info.param.players) + "_players"; });

TEST(ResultsReplay, PlaysTheLastSecondsSlowlyAndAKeyEndsIt) {
  // 40 rounds of 100 ms: the last finisher about 9 s after the title key.
  // R at 30 s; L 2 s later (half a second of the race at a quarter of its speed)
  // ends the replay and is not taken as the lobby's key.
  const Sitting sitting(party_race(2, 40) + "30000 R\n32000 L\n", "40");
  ASSERT_EQ(sitting.status, pc::exit_status::kOk);
  EXPECT_EQ(sitting.lobby.find("Starting with"), sitting.lobby.rfind("Starting with")) << sitting.lobby;
  EXPECT_EQ(sitting.lobby.find("Party: press"), sitting.lobby.rfind("Party: press")) << "back in the lobby";

  const auto first = std::find_if(sitting.views.begin(), sitting.views.end(),
                                  [](const PartyView& v) { return v.stage == PartyStage::Replay; });
  ASSERT_NE(first, sitting.views.end());
  ASSERT_NE(first, sitting.views.begin());
  const PartyView& before = *(first - 1);
  ASSERT_EQ(before.stage, PartyStage::Results);
  EXPECT_EQ(before.prompt, "Enter: race again    R: replay    L: lobby    Esc: quit");

  // The last 3 s before the last finisher, frame after frame.
  int64_t last_finish_ms = -1;
  for (const frontend::PartyPlayer& p : before.players) last_finish_ms = std::max(last_finish_ms, p.finish_ms);
  ASSERT_GT(last_finish_ms, 3000);
  const std::vector<PartyView> replay = sitting.replay_views();
  ASSERT_GE(replay.size(), 10u);
  EXPECT_EQ(replay.front().replay_clock_ms, last_finish_ms - 3000);
  for (std::size_t i = 1; i < replay.size(); ++i) {
    EXPECT_GT(replay[i].replay_clock_ms, replay[i - 1].replay_clock_ms) << "frame " << i;
    ASSERT_NE(replay[i].picture, nullptr);
    EXPECT_EQ(replay[i].prompt, frontend::kReplayPrompt);
  }
  // Ended early: about 2000 / 4 ms of the race shown, far from its 3 s.
  const int64_t shown_ms = replay.back().replay_clock_ms - replay.front().replay_clock_ms;
  EXPECT_LE(shown_ms, 2000 / frontend::kReplaySlowdown);
  EXPECT_GE(shown_ms, 2000 / frontend::kReplaySlowdown - 20);

  // Then the results again, as they were.
  const auto after = first + static_cast<std::ptrdiff_t>(replay.size());
  ASSERT_NE(after, sitting.views.end());
  EXPECT_EQ(after->stage, before.stage);
  EXPECT_EQ(after->prompt, before.prompt);
  EXPECT_EQ(after->picture, before.picture);
  EXPECT_EQ(after->replay_clock_ms, -1);
  EXPECT_TRUE(after->replay_hits.empty());
}

// The playback alone, on a virtual clock: each picture at a quarter of the
// race's speed, the last held a moment, then the view as it was; a
// keyboard switched off (the window closed) ends it before any picture.
TEST(ReplayPlayback, FollowsTheClockAtAQuarterSpeedAndGivesTheViewBack) {
  std::vector<frontend::ReplayFrame> frames;
  for (const int64_t ms : {100, 110, 150}) {
    auto still = std::make_shared<StillFrame>();
    still->pixels.assign(320 * 200, static_cast<uint8_t>(ms));
    frames.push_back({ms, still, {static_cast<int>(ms / 10), 1}});
  }
  for (const bool switched_off : {false, true}) {
    pc::VirtualClock clock;
    pc::Keyboard keyboard;
    frontend::PartyWatch watch;
    watch.update([](PartyView& view) {
      view.stage = PartyStage::Results;
      view.prompt = "results";
    });
    std::vector<std::pair<int64_t, PartyView>> told;
    watch.on_view([&](const PartyView& view) { told.emplace_back(clock.now_us(), view); });
    if (switched_off) keyboard.power_off(0);
    const int64_t start_us = clock.now_us();

    frontend::play_replay(frames, clock, keyboard, watch);

    if (switched_off) {
      EXPECT_TRUE(told.empty()) << "a picture shown";
      EXPECT_EQ(clock.now_us(), start_us);
      continue;
    }
    ASSERT_EQ(told.size(), frames.size() + 1);
    EXPECT_EQ(told.back().second.stage, PartyStage::Results);
    EXPECT_EQ(told.back().second.prompt, "results");
    EXPECT_EQ(told.back().second.picture, nullptr);
    EXPECT_TRUE(told.back().second.replay_hits.empty());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(told[i].first - start_us, (frames[i].race_ms - 100) * 1000 * frontend::kReplaySlowdown);
      EXPECT_EQ(told[i].second.stage, PartyStage::Replay);
      EXPECT_EQ(told[i].second.picture, frames[i].picture);
      EXPECT_EQ(told[i].second.replay_clock_ms, frames[i].race_ms);
      EXPECT_EQ(told[i].second.replay_hits, frames[i].hits);
    }
    EXPECT_EQ(told.back().first - told[frames.size() - 1].first, frontend::kReplayHoldUs);
  }
}

// The replay's own PC from a record: one runner's race of 3 hits, then
// the record or the game's arguments changed. A race it cannot be made to
// fit gives no pictures rather than other ones.
struct RecordCase {
  const char* name;
  std::function<void(frontend::ReplayRace& replay)> change;
  int64_t last_ms;  // the last picture's clock; -1: no replay
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

const RecordCase kRecordCases[] = {
    {"Finished", [](frontend::ReplayRace&) {}, 300},
    {"StoppedByEsc",
     [](frontend::ReplayRace& r) {
       party::RunnerRecord& runner = r.race.runners[0];
       runner.hits_ms.pop_back();
       runner.finish_ms.reset();
       runner.place = 0;
       r.race.escaped = true;
     },
     200},
    {"AFarFinishInTheGame",
     [](frontend::ReplayRace& r) {
       r.game_args = {"martelo", "4"};
     },
     -1},
    {"AnotherKeyAtTheSetup",
     [](frontend::ReplayRace& r) {
       r.setup[3] = {'b', false};
     },
     -1},
    {"ARaceThatDidNotEnd", [](frontend::ReplayRace& r) { r.race.complete = false; }, -1},
    {"NoHit",
     [](frontend::ReplayRace& r) {
       party::RunnerRecord& runner = r.race.runners[0];
       runner.hits_ms.clear();
       runner.finish_ms.reset();
       runner.place = 0;
       r.race.escaped = true;
     },
     -1},
};

struct FromARecord : ::testing::TestWithParam<RecordCase> {};

TEST_P(FromARecord, ReplaysWhatTheGameRepeatsOnly) {
  party::RaceRecord race;
  race.distance = 3;
  race.complete = true;
  party::RunnerRecord runner;
  runner.code = 'a';
  runner.hits_ms = {100, 200, 300};
  runner.finish_ms = 300;
  runner.place = 1;
  race.runners.push_back(runner);
  frontend::ReplayRace replay{{"martelo", "3"}, MARTELO_DATA_DIR, frontend::replay_setup(race), race};
  GetParam().change(replay);

  const std::vector<frontend::ReplayFrame> frames = frontend::run_instant_replay(replay);
  if (GetParam().last_ms < 0) {
    EXPECT_TRUE(frames.empty());
    return;
  }
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.front().race_ms, 0);
  EXPECT_EQ(frames.back().race_ms, GetParam().last_ms);
  EXPECT_EQ(frames.size(), static_cast<std::size_t>(GetParam().last_ms / 20 + 1));
  // Each picture's hits: those of the record up to its millisecond, a hit
  // every 100 ms.
  for (const frontend::ReplayFrame& frame : frames) {
    EXPECT_EQ(frame.hits, std::vector<int>{static_cast<int>(frame.race_ms / 100)}) << "at " << frame.race_ms << " ms";
  }
}

INSTANTIATE_TEST_SUITE_P(Records, FromARecord, ::testing::ValuesIn(kRecordCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
