// The command line, any words (a zero byte ends each): parsing gives an
// action, an error text exactly when it fails, the program name first among
// the game's arguments, only card settings the card can have, and only a
// race distance that makes a race.
#include <string>
#include <vector>

#include "frontend/session/options.h"
#include "fuzz_support.h"
#include "game/race/race.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words = {"martelo"};
  std::string word;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  if (!word.empty()) words.push_back(word);
  std::vector<const char*> argv;
  for (const auto& w : words) argv.push_back(w.c_str());

  const auto parsed = frontend::parse_command_line(static_cast<int>(argv.size()), argv.data());
  using Action = frontend::ParsedCommandLine::Action;
  FUZZ_CHECK((parsed.action == Action::Error) == !parsed.error.empty());
  // Help and the version are answered before the rest is looked at.
  if (parsed.action != Action::Run) return 0;
  const auto& o = parsed.options;
  FUZZ_CHECK(!o.game_args.empty() && o.game_args[0] == "martelo");
  if (o.game_args.size() > 1) {
    int16_t distance = 0;
    FUZZ_CHECK(race::parse_distance(o.game_args[1].c_str(), &distance) && distance >= 1 && distance <= 32766);
  }
  if (o.gus) {
    FUZZ_CHECK(o.gus->base_port >= 0x200 && o.gus->base_port <= 0x2F0 && o.gus->base_port % 0x10 == 0);
    const uint32_t kb = o.gus->memory_kb;
    FUZZ_CHECK(kb == 256 || kb == 512 || kb == 768 || kb == 1024);
  }
  if (o.keys_file) FUZZ_CHECK(o.headless && !o.keys_file->empty());
  return 0;
}
