// A virtual PC bound for one test, its keys from a key script, its console
// captured as UTF-8.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "frontend/headless/key_script.h"
#include "pc/clock.h"
#include "pc/machine.h"

namespace testing_support {

class ScriptedMachine {
 public:
  explicit ScriptedMachine(const std::string& key_script = "");
  ~ScriptedMachine();
  ScriptedMachine(const ScriptedMachine&) = delete;
  ScriptedMachine& operator=(const ScriptedMachine&) = delete;

  pc::VirtualClock clock;
  pc::Machine machine{clock};

  // What the console printed so far.
  std::string output();

 private:
  std::unique_ptr<frontend::ScriptFeed> feed_;
  std::unique_ptr<pc::MachineBinding> binding_;
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* out_ = nullptr;
};

}  // namespace testing_support
