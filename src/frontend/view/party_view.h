// What the frontends show around the game, as one plain record beside the
// race's view: the lobby's cards, the moments between races (a countdown,
// the winner's picture, the results' own panel, a replay, the podium) and
// the session's words to the players. The session publishes it (see
// PartyWatch); painters, the page and the phones read it from any thread.
// None of it is ever drawn into the emulated PC: the game's screens stay
// the game's.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

// Where the sitting is. Off: a plain sitting's race or a key script's run,
// nothing of the party's to draw but the report and the prompt.
enum class PartyStage : uint8_t {
  Off,
  Lobby,      // guests join; the game has not started
  Setup,      // the game's own dialogue passes by, typed for the host
  Countdown,  // on the title picture: 3, 2, 1, GO
  Race,
  Winner,   // the race's last picture with the winner's banner
  Results,  // the game's table, with the report and the prompt beside it
  Replay,   // the race's last seconds again, slowly
  Podium,   // the end of the night
};

// The stage's name in the messages to the page and the phones ("lobby").
constexpr const char* stage_name(PartyStage stage) {
  switch (stage) {
    case PartyStage::Off:
      return "off";
    case PartyStage::Lobby:
      return "lobby";
    case PartyStage::Setup:
      return "setup";
    case PartyStage::Countdown:
      return "countdown";
    case PartyStage::Race:
      return "race";
    case PartyStage::Winner:
      return "winner";
    case PartyStage::Results:
      return "results";
    case PartyStage::Replay:
      return "replay";
    case PartyStage::Podium:
      return "podium";
  }
  return "off";
}

enum class PlayerOrigin : uint8_t { Keyboard, Pad, Phone };
// A phone player's link: on the line, or gone (a locked screen) and kept.
enum class PhoneLink : uint8_t { None, Connected, Away };

struct PartyPlayer {
  int id = 0;        // the guest's, for the whole sitting
  int number = 0;    // lane and game order, from 1
  std::string name;  // UTF-8, cleaned where it came in
  bool named = false;
  uint32_t rgb = 0;       // 0xRRGGBB, the same in every frontend
  std::string key_label;  // "a", "Space", "F11", "Buzzer3"
  PlayerOrigin origin = PlayerOrigin::Keyboard;
  PhoneLink phone = PhoneLink::None;
  // The last race's, once it is over (0: did not finish or none yet).
  int place = 0;
  int64_t finish_ms = -1;
  // The sitting's standings after the last race.
  int points = 0;
  int standing = 0;  // 0 before the first race
  friend bool operator==(const PartyPlayer&, const PartyPlayer&) = default;
};

// A picture of the VGA in graphics mode, kept for the frontends to show
// after the game has moved on (the winner's picture, a replay's frames).
struct StillFrame {
  std::vector<uint8_t> pixels;     // 320 x 200 colour indices
  std::array<uint8_t, 768> dac{};  // 256 x (red, green, blue), 0..63
  friend bool operator==(const StillFrame&, const StillFrame&) = default;
};

struct PodiumEntry {
  int place = 0;
  std::string name;
  uint32_t rgb = 0;
  int points = 0;
  friend bool operator==(const PodiumEntry&, const PodiumEntry&) = default;
};

struct PartyView {
  PartyStage stage = PartyStage::Off;
  bool party = false;                // a --party sitting (lobby, names, moments)
  bool tags = true;                  // name tags over the runners
  int race_number = 0;               // the race being run or last run, from 1
  std::vector<PartyPlayer> players;  // in joining order, which is the game's

  // The lobby: the card the host has chosen, the name being typed, and a
  // line about the last key ("Esc is the race's stop key").
  std::optional<int> selected;
  std::optional<std::string> editing;
  std::string notice;

  // The countdown: 3, 2, 1, then 0 for GO.
  int countdown = 0;

  // The winner (an index into players) and the picture the race ended on.
  std::optional<int> winner;
  std::shared_ptr<const StillFrame> picture;  // Winner and Replay
  int64_t replay_clock_ms = -1;               // the replay's race clock
  // The hits each player had at the replay's frame, in game order: where
  // the game drew each runner on it, for the tags.
  std::vector<int> replay_hits;

  // The results' panel: the photo finish and the standings (UTF-8 lines),
  // shown beside or below the game's table, never among its lines.
  std::vector<std::string> photo_finish;
  std::vector<std::string> standings;
  // What the keys do now ("Enter: race again    R: replay    L: lobby    Esc: quit").
  std::string prompt;

  // The end of the night.
  std::vector<PodiumEntry> podium;  // the whole table, best first
  int races = 0;
  std::string fastest_race;           // "race 3: 2.104 s"
  std::string closest_finish;         // "race 2: 0.004 s between Ana and Bo"
  std::vector<std::string> saved_to;  // where the history and charts went

  friend bool operator==(const PartyView&, const PartyView&) = default;
};

}  // namespace frontend
