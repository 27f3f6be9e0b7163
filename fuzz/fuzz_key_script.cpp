// Key scripts, any text: a script is either refused with the line that is
// wrong and no keys, or gives keys at times that never decrease; those keys
// then play the game headless on the generated artwork (distance 3), which
// ends with the results (0) or when the keys run out (3).
#include <filesystem>
#include <sstream>
#include <string>

#include "frontend/session/session.h"
#include "frontend/headless/key_script.h"
#include "fuzz_support.h"

namespace {

// Enough for a setup and a whole race; longer scripts are parsed only.
constexpr std::size_t kMostKeysPlayed = 2000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::enter_workspace();
  std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
  frontend::KeyScript script = frontend::parse_key_script(text);
  if (!script.error.empty()) {
    FUZZ_CHECK(script.keys.empty() && script.error.rfind("line ", 0) == 0);
    return 0;
  }
  for (std::size_t i = 0; i < script.keys.size(); ++i) {
    FUZZ_CHECK(script.keys[i].time_ms >= 0);
    if (i > 0) FUZZ_CHECK(script.keys[i].time_ms >= script.keys[i - 1].time_ms);
  }
  if (script.keys.size() > kMostKeysPlayed) return 0;

  std::filesystem::remove("setup.mrt");
  std::filesystem::remove("setup.mrt.new");
  testing_support::BoundMachine pc;
  pc.machine.files.set_data_dir(MARTELO_DATA_DIR);
  frontend::ScriptFeed feed(std::move(script.keys), pc.clock, pc.machine.keyboard);
  pc.machine.keyboard.set_feed(&feed);
  const int status = frontend::run_game(pc.machine, {"martelo", "3"});
  pc.machine.keyboard.set_feed(nullptr);
  FUZZ_CHECK(status == 0 || status == 3);
  return 0;
}
