// What the window spends composing the party's overlay: the twenty tags of
// a race at a 720p picture's size (composed again after a change, at most
// once a frame), and the lobby's twenty cards.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "frontend/window/party_overlay.h"

namespace {

frontend::PartyView party_of_twenty(frontend::PartyStage stage) {
  frontend::PartyView party;
  party.party = true;
  party.stage = stage;
  for (int i = 0; i < 20; ++i) {
    frontend::PartyPlayer p;
    p.id = i + 1;
    p.number = i + 1;
    p.name = "Player " + std::to_string(i + 1);
    p.rgb = 0x102030u * static_cast<uint32_t>(i + 1);
    p.key_label = std::string(1, static_cast<char>('a' + i));
    party.players.push_back(p);
  }
  return party;
}

void BM_PartyOverlayTwentyTags(benchmark::State& state) {
  const auto party = std::make_shared<const frontend::PartyView>(party_of_twenty(frontend::PartyStage::Race));
  frontend::RaceView race;
  race.phase = frontend::RacePhase::Race;
  race.distance = 50;
  race.runner_width = 40;
  race.runner_height = 40;
  race.lane_overlap = 34;
  race.players.resize(20);
  for (int i = 0; i < 20; ++i) race.players[static_cast<std::size_t>(i)].hits = 1 + i;
  frontend::PartyOverlay overlay;
  int hit = 0;
  for (auto _ : state) {
    // One more hit for one runner: the tags are composed again.
    race.players[static_cast<std::size_t>(hit % 20)].hits = 1 + (hit / 20) % 49;
    ++hit;
    benchmark::DoNotOptimize(overlay.update(party, race, {960, 720}));
  }
}
BENCHMARK(BM_PartyOverlayTwentyTags)->Unit(benchmark::kMicrosecond);

void BM_PartyOverlayLobbyOfTwenty(benchmark::State& state) {
  frontend::PartyView view = party_of_twenty(frontend::PartyStage::Lobby);
  frontend::PartyOverlay overlay;
  for (auto _ : state) {
    // A new view each time, as after each key in the lobby.
    view.selected = view.selected.value_or(0) + 1 == 20 ? 0 : view.selected.value_or(0) + 1;
    benchmark::DoNotOptimize(overlay.update(std::make_shared<const frontend::PartyView>(view), {}, {960, 720}));
  }
}
BENCHMARK(BM_PartyOverlayLobbyOfTwenty)->Unit(benchmark::kMicrosecond);

}  // namespace
