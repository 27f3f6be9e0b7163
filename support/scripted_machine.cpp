/*
 * Builds a test machine whose keyboard takes its keys from a parsed key script, paced by the
 * machine's clock.
 */
#include "support/scripted_machine.h"

#include <sstream>
#include <stdexcept>

namespace testing_support {

ScriptedMachine::ScriptedMachine(const std::string& key_script) {
  std::istringstream text(key_script);
  frontend::KeyScript script = frontend::parse_key_script(text);
  // A script that fails to parse throws at once, before any feed is installed.
  if (!script.error.empty()) throw std::runtime_error("bad key script: " + script.error);
  feed_ = std::make_unique<frontend::ScriptFeed>(std::move(script.keys), clock, machine.keyboard);
  machine.keyboard.set_feed(feed_.get());
}

// The feed goes before the keyboard that holds it.
ScriptedMachine::~ScriptedMachine() { machine.keyboard.set_feed(nullptr); }

}  // namespace testing_support
