// The environment the game reads (ULTRASND). It is the host process's own
// environment unless a test or frontend sets values of its own.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace pc {

class Environment {
 public:
  // Null when the variable is not set.
  const char* get(const char* name) const;
  // Overrides the host's value for this machine; nullopt makes it unset.
  void set(const std::string& name, std::optional<std::string> value);

 private:
  std::map<std::string, std::optional<std::string>> overrides_;
};

}  // namespace pc
