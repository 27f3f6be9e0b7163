// A bound machine for one test (support/bound_machine.h), its keys from a
// key script, its console captured as UTF-8.
#pragma once

#include <memory>
#include <string>

#include "frontend/headless/key_script.h"
#include "support/bound_machine.h"
#include "support/console_capture.h"

namespace testing_support {

class ScriptedMachine : public BoundMachine {
 public:
  explicit ScriptedMachine(const std::string& key_script = "");
  ~ScriptedMachine();

  // What the console printed so far.
  std::string output() { return console_.text(); }

 private:
  ConsoleCapture console_{machine.console};
  std::unique_ptr<frontend::ScriptFeed> feed_;
};

}  // namespace testing_support
