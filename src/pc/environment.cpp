/*
 * Looks up environment variables, with a value set on this machine taking precedence over the
 * host's.
 */
#include "pc/environment.h"

#include <cstdlib>

namespace pc {

const char* Environment::get(const char* name) const {
  if (name == nullptr) return nullptr;
  if (auto it = overrides_.find(name); it != overrides_.end()) {
    // A nullopt override hides the host's value entirely.
    return it->second ? it->second->c_str() : nullptr;
  }
  return std::getenv(name);
}

void Environment::set(const std::string& name, std::optional<std::string> value) {
  overrides_[name] = std::move(value);
}

}  // namespace pc
