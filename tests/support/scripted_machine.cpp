/*
 * Builds a test machine whose keyboard is fed from a parsed key script and whose console is
 * mirrored into an in-memory stream. Teardown detaches the binding, the feed and the mirror before
 * the stream is closed and its buffer freed.
 */
#include "support/scripted_machine.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace testing_support {

ScriptedMachine::ScriptedMachine(const std::string& key_script) {
  out_ = open_memstream(&buffer_, &size_);
  machine.console.set_mirror(out_);
  std::istringstream text(key_script);
  frontend::KeyScript script = frontend::parse_key_script(text);
  // A script that fails to parse throws before any feed is attached.
  if (!script.error.empty()) throw std::runtime_error("bad key script: " + script.error);
  feed_ = std::make_unique<frontend::ScriptFeed>(std::move(script.keys), clock, machine.keyboard);
  machine.keyboard.set_feed(feed_.get());
  binding_ = std::make_unique<pc::MachineBinding>(machine);
}

ScriptedMachine::~ScriptedMachine() {
  binding_.reset();
  machine.keyboard.set_feed(nullptr);
  machine.console.set_mirror(nullptr);
  std::fclose(out_);
  std::free(buffer_);
}

std::string ScriptedMachine::output() {
  // open_memstream updates buffer_ and size_ only on a flush or close, so the flush must come
  // first.
  std::fflush(out_);
  return std::string(buffer_, size_);
}

}  // namespace testing_support
