/*
 * Builds the JSON text the page's script reads by plain string concatenation. Members writes one
 * object: its constructor opens the brace, each member call adds a comma when needed, and its
 * destructor closes the brace, so an object is only complete once its Members goes out of scope.
 * The public functions therefore wrap Members in an inner block before returning the string.
 * Helpers turn enums into words, colours into quoted "#RRGGBB" strings and vectors into arrays,
 * and every text value goes through json_string for escaping.
 */
#include "frontend/web/party_json.h"

#include <cstdio>

namespace frontend::web {

namespace {

const char* origin_name(PlayerOrigin origin) {
  switch (origin) {
    case PlayerOrigin::Keyboard:
      return "keyboard";
    case PlayerOrigin::Pad:
      return "pad";
    case PlayerOrigin::Phone:
      return "phone";
  }
  // Reached only for a value outside the listed cases; it falls back to "keyboard".
  return "keyboard";
}

const char* link_name(PhoneLink link) {
  switch (link) {
    case PhoneLink::None:
      return "none";
    case PhoneLink::Connected:
      return "connected";
    case PhoneLink::Away:
      return "away";
  }
  return "none";
}

std::string colour(uint32_t rgb) {
  char text[8];
  // Masking to 24 bits keeps the text at six hex digits: 0x12FF8040 gives "#FF8040". The 8 bytes
  // hold '#', six digits and the terminator.
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
  return json_string(text);
}

// Writes one object's members, commas between them.
class Members {
 public:
  explicit Members(std::string& out) : out_(out) { out_ += '{'; }
  // The closing brace is written here, so the caller's string is unfinished until this object is
  // destroyed.
  ~Members() { out_ += '}'; }
  Members(const Members&) = delete;
  Members& operator=(const Members&) = delete;

  void raw(const char* name, const std::string& json) {
    // Only the first member goes without a comma, giving {"a":1,"b":2}.
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '"';
    out_ += name;
    out_ += "\":";
    // `json` must already be valid JSON; raw adds no quotes or escapes.
    out_ += json;
  }
  void text(const char* name, const std::string& value) { raw(name, json_string(value)); }
  void number(const char* name, int64_t value) { raw(name, std::to_string(value)); }
  void flag(const char* name, bool value) { raw(name, value ? "true" : "false"); }

 private:
  std::string& out_;
  bool first_ = true;
};

std::string lines(const std::vector<std::string>& texts) {
  std::string out = "[";
  // {"a","b"} gives ["a","b"]; an empty vector gives [].
  for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? "," : "") + json_string(texts[i]);
  return out + "]";
}

template <typename Number>
std::string numbers(const std::vector<Number>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
  return out + "]";
}

std::string player_json(const PartyPlayer& p) {
  std::string out;
  {
    Members m(out);
    m.number("id", p.id);
    m.number("number", p.number);
    m.text("name", p.name);
    m.flag("named", p.named);
    m.raw("colour", colour(p.rgb));
    m.text("key", p.key_label);
    m.text("origin", origin_name(p.origin));
    m.text("phone", link_name(p.phone));
    m.number("place", p.place);
    // A negative finish time means not finished and is sent as null.
    m.raw("finishMs", p.finish_ms >= 0 ? std::to_string(p.finish_ms) : "null");
    m.number("points", p.points);
    m.number("standing", p.standing);
  }
  return out;
}

std::string podium_json(const std::vector<PodiumEntry>& podium) {
  std::string out = "[";
  for (std::size_t i = 0; i < podium.size(); ++i) {
    if (i) out += ',';
    // A Members per entry: its destructor closes that object at the end of the loop body, before
    // the next comma is added.
    Members m(out);
    m.number("place", podium[i].place);
    m.text("name", podium[i].name);
    m.raw("colour", colour(podium[i].rgb));
    m.number("points", podium[i].points);
  }
  return out + "]";
}

}  // namespace

std::string json_string(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", byte);
          out += escape;
        } else {
          out += c;  // UTF-8 passes whole
        }
    }
  }
  return out + '"';
}

std::string race_view_json(const RaceView& view) {
  std::string out;
  {
    Members m(out);
    // Any phase other than Setup and Race is sent as "over".
    m.text("phase", view.phase == RacePhase::Setup ? "setup" : view.phase == RacePhase::Race ? "race" : "over");
    m.number("distance", view.distance);
    m.number("runnerWidth", view.runner_width);
    m.number("runnerHeight", view.runner_height);
    m.number("laneOverlap", view.lane_overlap);
    std::string players = "[";
    for (std::size_t i = 0; i < view.players.size(); ++i) {
      if (i) players += ',';
      // Each player's object is closed when `p` goes out of scope at the end of the loop body.
      Members p(players);
      p.number("hits", view.players[i].hits);
      p.number("place", view.players[i].place);
    }
    m.raw("players", players + "]");
  }
  return out;
}

std::string race_record_json(const party::RaceRecord& race, int number) {
  std::string out;
  {
    Members m(out);
    m.number("race", number);
    m.number("distance", race.distance);
    std::string runners = "[";
    for (std::size_t i = 0; i < race.runners.size(); ++i) {
      const party::RunnerRecord& r = race.runners[i];
      if (i) runners += ',';
      Members p(runners);
      // Runners are numbered from 1 by their position in the record.
      p.number("number", static_cast<int64_t>(i) + 1);
      p.text("label", party::runner_label(r));
      // A runner without its own colour takes the palette's colour for its index.
      p.text("colour", party::hex(r.colour.value_or(party::palette_colour(static_cast<int>(i)))));
      p.raw("hitsMs", numbers(r.hits_ms));
      p.raw("finishMs", r.finish_ms ? std::to_string(*r.finish_ms) : "null");
      p.number("place", r.place);
    }
    m.raw("runners", runners + "]");
  }
  return out;
}

std::string party_view_json(const PartyView& view, int picture_serial) {
  std::string out;
  {
    Members m(out);
    m.text("stage", stage_name(view.stage));
    m.flag("party", view.party);
    m.flag("tags", view.tags);
    m.number("race", view.race_number);
    std::string players = "[";
    for (std::size_t i = 0; i < view.players.size(); ++i) players += (i ? "," : "") + player_json(view.players[i]);
    m.raw("players", players + "]");
    m.raw("selected", view.selected ? std::to_string(*view.selected) : "null");
    m.raw("editing", view.editing ? json_string(*view.editing) : "null");
    m.text("notice", view.notice);
    m.number("countdown", view.countdown);
    m.raw("winner", view.winner ? std::to_string(*view.winner) : "null");
    // 0 means no picture; otherwise the serial from PageParty, which changes with each new picture
    // so the page knows to fetch its pixels again.
    m.number("picture", view.picture ? picture_serial : 0);
    // A negative replay clock is sent as null.
    m.raw("replayClockMs", view.replay_clock_ms >= 0 ? std::to_string(view.replay_clock_ms) : "null");
    m.raw("replayHits", numbers(view.replay_hits));
    m.raw("photoFinish", lines(view.photo_finish));
    m.raw("standings", lines(view.standings));
    m.text("prompt", view.prompt);
    m.raw("podium", podium_json(view.podium));
    m.number("races", view.races);
    m.text("fastestRace", view.fastest_race);
    m.text("closestFinish", view.closest_finish);
    m.raw("savedTo", lines(view.saved_to));
  }
  return out;
}

}  // namespace frontend::web
