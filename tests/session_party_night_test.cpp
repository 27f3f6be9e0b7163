// A whole --party night on a virtual clock: the lobby, the session's
// countdown on the title (keys typed during it are no hits), the race, its
// winner's picture, Enter's rematch with no question, Esc asked twice, the
// podium on the console's copy and the sitting's rows in sittings.csv.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/headless/key_script.h"
#include "frontend/party/sittings_file.h"
#include "frontend/session/party_countdown.h"
#include "frontend/session/session.h"
#include "pc/exit_status.h"
#include "support/temp_dir.h"

namespace {

using frontend::PartyStage;
using frontend::PartyView;

// Ana (a) and Bo (l) race 3 hits twice. Race 1: the title comes within a
// second, and its countdown within four; both mash during it, which counts
// nothing; Ana is done at 5400 ms, Bo at 5500. Enter races again at 7000:
// Bo is done at 11400, Ana at 11450. Esc asks; x stays; Esc, Esc: the
// podium; q leaves.
constexpr char kScript[] =
    "0 a\n0 l\n0 <Enter>\n"
    "1500 a\n1600 a\n1700 a\n2500 l\n3600 l\n"
    "5000 a\n5100 l\n5200 a\n5300 l\n5400 a\n5500 l\n"
    "7000 <Enter>\n"
    "8000 l\n9000 a\n"
    "11000 l\n11100 a\n11200 l\n11300 a\n11400 l\n11450 a\n"
    "13000 <Esc>\n13100 x\n13200 <Esc>\n13300 <Esc>\n13400 q\n";

std::string read_all(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, n);
  return text;
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class PartyNight : public ::testing::Test {
 protected:
  PartyNight() {
    options.data_dir = MARTELO_DATA_DIR;
    options.gus.reset();
    options.party = true;
    options.record_file = dir / "races.csv";
    options.names = {{"a", "Ana"}, {"l", "Bo"}};
    options.game_args = {"martelo", "3"};
  }

  // Plays the script; the views published, in order, and the console's copy.
  int play(const std::string& keys, frontend::SessionExtras extras = {}) {
    std::istringstream in(keys);
    const frontend::KeyScript script = frontend::parse_key_script(in);
    EXPECT_TRUE(script.error.empty()) << script.error;
    pc::VirtualClock clock;
    frontend::Session session(options, clock, stdout, std::move(extras));
    std::FILE* copy = std::tmpfile();
    session.machine().console.set_mirror(copy);
    session.on_lobby([](const std::string&) {});
    session.on_party_view([this, &session, &clock](const PartyView& view) {
      const bool entered = views.empty() || views.back().stage != view.stage;
      if (entered && view.stage == PartyStage::Countdown) countdown_ms.push_back(clock.now_us() / 1000);
      if (entered && view.stage == PartyStage::Race) go_ms.push_back(clock.now_us() / 1000);
      views.push_back(view);
      if (on_view) on_view(view, session);
    });
    frontend::ScriptFeed feed(script.keys, clock, session.machine().keyboard);
    session.machine().keyboard.set_feed(&feed);
    const int status = session.finish(session.play_sitting());
    session.machine().keyboard.set_feed(nullptr);
    console = read_all(copy);
    std::fclose(copy);
    return status;
  }

  // The views that entered `stage`.
  std::vector<const PartyView*> at(PartyStage stage) const {
    std::vector<const PartyView*> found;
    for (std::size_t i = 0; i < views.size(); ++i) {
      if (views[i].stage == stage && (i == 0 || views[i - 1].stage != stage)) found.push_back(&views[i]);
    }
    return found;
  }

  testing_support::TempDir dir;
  frontend::Options options;
  std::vector<PartyView> views;
  std::string console;
  std::vector<int64_t> countdown_ms;  // when each countdown began, on the machine's clock
  std::vector<int64_t> go_ms;         // when each race began
  std::function<void(const PartyView&, frontend::Session&)> on_view;
};

// A chart writer that draws nothing: the charts' paths still come back.
frontend::SessionExtras no_drawing() {
  frontend::SessionExtras extras;
  extras.draw_chart = [](const party::RaceRecord&, const std::string&, const std::filesystem::path&,
                         frontend::Existing) { return std::string{}; };
  return extras;
}

TEST_F(PartyNight, CountdownWinnerRematchPodiumAndSittings) {
  options.chart_file = dir / "night.png";
  ASSERT_EQ(play(kScript, no_drawing()), pc::exit_status::kOk) << console;

  // The stages, in order, each once a race.
  std::vector<PartyStage> stages;
  for (const PartyView& v : views) {
    if (stages.empty() || stages.back() != v.stage) stages.push_back(v.stage);
  }
  using S = PartyStage;
  const std::vector<PartyStage> expected = {S::Lobby, S::Setup,     S::Countdown, S::Race,   S::Winner,  S::Results,
                                            S::Setup, S::Countdown, S::Race,      S::Winner, S::Results, S::Podium};
  EXPECT_EQ(stages, expected);

  // 3, 2, 1, GO in each race.
  std::vector<int> counts;
  for (std::size_t i = 0; i < views.size(); ++i) {
    if (views[i].stage != S::Countdown) continue;
    if (i == 0 || views[i - 1].stage != S::Countdown || views[i - 1].countdown != views[i].countdown) {
      counts.push_back(views[i].countdown);
    }
  }
  EXPECT_EQ(counts, (std::vector<int>{3, 2, 1, 0, 3, 2, 1, 0}));
  ASSERT_EQ(countdown_ms.size(), 2u);
  ASSERT_EQ(go_ms.size(), 2u);
  for (std::size_t race = 0; race < 2; ++race) {
    EXPECT_EQ(go_ms[race] - countdown_ms[race], 3 * frontend::kCountdownStepMs);
  }
  EXPECT_LT(go_ms[0], 5000);
  EXPECT_LT(go_ms[1], 11000);

  // The winners with the pictures the races ended on.
  const auto winners = at(S::Winner);
  ASSERT_EQ(winners.size(), 2u);
  const int expected_winner[] = {0, 1};
  for (std::size_t race = 0; race < winners.size(); ++race) {
    SCOPED_TRACE(race);
    ASSERT_TRUE(winners[race]->winner);
    EXPECT_EQ(*winners[race]->winner, expected_winner[race]);
    ASSERT_TRUE(winners[race]->picture);
    EXPECT_EQ(winners[race]->picture->pixels.size(), 320u * 200u);
  }

  // The photo finish counts from GO: what was typed in the countdown is gone.
  const auto results = at(S::Results);
  ASSERT_EQ(results.size(), 2u);
  const int64_t finish_ms[2][2] = {{5400 - go_ms[0], 5500 - go_ms[0]}, {11450 - go_ms[1], 11400 - go_ms[1]}};
  for (int race = 0; race < 2; ++race) {
    SCOPED_TRACE(race);
    const PartyView& v = *results[race];
    ASSERT_EQ(v.players.size(), 2u);
    EXPECT_EQ(v.players[0].finish_ms, finish_ms[race][0]);
    EXPECT_EQ(v.players[1].finish_ms, finish_ms[race][1]);
    ASSERT_TRUE(v.winner);
    EXPECT_EQ(*v.winner, expected_winner[race]);
    EXPECT_TRUE(v.picture) << "the banner's picture stays with the results";
  }

  // Esc asked twice (the key between stayed), then the podium.
  EXPECT_EQ(count_of(console, "Esc again to end the night, any other key to stay\n"), 2u) << console;
  const PartyView& podium = views.back();
  EXPECT_EQ(podium.stage, S::Podium);
  EXPECT_EQ(podium.races, 2);
  ASSERT_EQ(podium.podium.size(), 2u);
  EXPECT_EQ(podium.podium[0], (frontend::PodiumEntry{1, "Ana", podium.players[0].rgb, 18}));
  EXPECT_EQ(podium.podium[1], (frontend::PodiumEntry{2, "Bo", podium.players[1].rgb, 18}));
  const std::string fastest = "race 2: 0." + std::to_string(11400 - go_ms[1]) + " s, Bo";
  EXPECT_EQ(podium.fastest_race, fastest);
  EXPECT_EQ(podium.closest_finish, "race 2: 0.050 s between Bo and Ana");
  const std::vector<std::string> saved = {(dir / "races.csv").string(), (dir / "night.png").string(),
                                          (dir / "night-2.png").string(), (dir / "sittings.csv").string()};
  EXPECT_EQ(podium.saved_to, saved);

  const std::string text = console.substr(console.find("The night's podium"));
  EXPECT_EQ(text.substr(0, text.find("Saved to:")),
            "The night's podium after 2 races:\n"
            "  1. Ana            18 points\n"
            "  2. Bo             18 points\n"
            "Fastest race: " +
                fastest +
                "\n"
                "Closest finish: race 2: 0.050 s between Bo and Ana\n");

  const auto rows = party::read_sittings(dir / "sittings.csv");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "Ana");
  EXPECT_EQ(rows[0].points, 18);
  EXPECT_EQ(rows[0].place, 1);
  EXPECT_EQ(rows[1].name, "Bo");
  EXPECT_EQ(rows[1].place, 2);
  for (const auto& row : rows) {
    EXPECT_EQ(row.players, 2);
    EXPECT_EQ(row.races, 2);
  }
}

// Keys that end at the results (the host gone, as a window closed there)
// end the night with no podium, and the sitting is kept all the same.
TEST_F(PartyNight, ASittingThatEndsOtherwiseIsKeptWithoutAPodium) {
  const std::string script = "0 a\n0 l\n0 <Enter>\n5000 a\n5100 l\n5200 a\n5300 l\n5400 a\n5500 l\n";
  EXPECT_EQ(play(script, no_drawing()), pc::exit_status::kOk);
  EXPECT_EQ(views.back().stage, PartyStage::Results);
  EXPECT_EQ(console.find("The night's podium"), std::string::npos) << console;
  const auto rows = party::read_sittings(dir / "sittings.csv");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].races, 1);
  EXPECT_EQ(rows[0].points, 10);
}

// Esc in the lobby after a race ends the night too, with its podium.
TEST_F(PartyNight, EscInTheLobbyAfterARaceShowsThePodium) {
  const std::string script =
      "0 a\n0 l\n0 <Enter>\n5000 a\n5100 l\n5200 a\n5300 l\n5400 a\n5500 l\n7000 L\n7100 <Esc>\n7200 q\n";
  EXPECT_EQ(play(script, no_drawing()), pc::exit_status::kOk);
  EXPECT_EQ(views.back().stage, PartyStage::Podium);
  EXPECT_NE(console.find("The night's podium after 1 race:\n  1. Ana            10 points\n"), std::string::npos)
      << console;
  EXPECT_EQ(party::read_sittings(dir / "sittings.csv").size(), 2u);
}

// Esc in the lobby before any race is no night: no podium, no row.
TEST_F(PartyNight, EscInTheLobbyBeforeAnyRaceEndsWithNothing) {
  EXPECT_EQ(play("0 a\n0 <Esc>\n"), pc::exit_status::kOk);
  EXPECT_EQ(views.back().stage, PartyStage::Lobby);
  EXPECT_EQ(console.find("podium"), std::string::npos) << console;
  EXPECT_FALSE(std::filesystem::exists(dir / "sittings.csv"));
}

// A sitting whose sittings.csv cannot be written says so in its status.
TEST_F(PartyNight, ASittingNotSavedGivesTheOutputNotSavedStatus) {
  std::filesystem::create_directory(dir / "sittings.csv");
  const std::string script = "0 a\n0 l\n0 <Enter>\n5000 a\n5100 l\n5200 a\n5300 l\n5400 a\n5500 l\n";
  EXPECT_EQ(play(script, no_drawing()), pc::exit_status::kOutputNotSaved);
}

// A window closed during the countdown ends the run at once, not at GO.
TEST_F(PartyNight, AMachineSwitchedOffDuringTheCountdownStopsIt) {
  on_view = [](const PartyView& view, frontend::Session& session) {
    if (view.stage == PartyStage::Countdown && view.countdown == 2) {
      session.machine().keyboard.power_off(pc::exit_status::kWindowClosed);
    }
  };
  EXPECT_EQ(play("0 a\n0 l\n0 <Enter>\n5000 a\n"), pc::exit_status::kWindowClosed);
  std::vector<int> counts;
  for (const PartyView& v : views) {
    if (v.stage == PartyStage::Countdown) counts.push_back(v.countdown);
  }
  EXPECT_EQ(counts, (std::vector<int>{3, 2}));
}

}  // namespace
