// The PC's line to the person at the host: messages that are not the
// program's console output (a file it cannot use, an argument it refuses).
// By default each goes to the host's standard error as "martelo: TEXT";
// tests and frontends may take them instead.
#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace pc {

class HostReport {
 public:
  using Sink = std::function<void(const std::string& text)>;

  void say(const std::string& text);
  // Null goes back to standard error.
  void set_sink(Sink sink);

 private:
  std::mutex mutex_;
  Sink sink_;
};

}  // namespace pc
