/*
 * Routes each message to the sink when one is set, otherwise to standard error.
 */
#include "pc/host_report.h"

#include <cstdio>

namespace pc {

void HostReport::say(const std::string& text) {
  // The sink runs under the lock, so it must not call say or set_sink.
  std::lock_guard lock(mutex_);
  if (sink_) {
    sink_(text);
    return;
  }
  std::fprintf(stderr, "martelo: %s\n", text.c_str());
}

void HostReport::set_sink(Sink sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

}  // namespace pc
