/*
 * Captures the emulated machine's console output and host reports and holds them in memory until
 * release writes them out or drop discards them. Console writes reach write_stream through a
 * cookie stream, and reports arrive through a sink. Both go through one mutex-guarded state, so
 * after release new output passes straight to the real streams, and after drop it is discarded.
 */
#include "frontend/session/held_output.h"

namespace frontend {

HeldOutput::HeldOutput(std::FILE* out, std::FILE* err) : out_(out), err_(err) {
  cookie_io_functions_t io{};
  io.write = &HeldOutput::write_stream;
  // Only a write callback is set. If fopencookie fails, stream_ stays null and the console is not
  // mirrored, though reports are still held.
  stream_ = fopencookie(this, "w", io);
  // Line buffered, as standard output is in a terminal: what is written
  // reaches write_stream by whole lines, and at each flush.
  if (stream_ != nullptr) std::setvbuf(stream_, nullptr, _IOLBF, BUFSIZ);
}

HeldOutput::~HeldOutput() {
  if (stream_ != nullptr) std::fclose(stream_);
}

void HeldOutput::hold(pc::Machine& machine) {
  if (stream_ != nullptr) machine.console.set_mirror(stream_);
  // The sink keeps `this`, so this object must outlive the machine's use of the sink.
  machine.host_report.set_sink([this](const std::string& text) { report(text); });
}

ssize_t HeldOutput::write_stream(void* self, const char* data, std::size_t size) {
  auto* held = static_cast<HeldOutput*>(self);
  std::lock_guard lock(held->mutex_);
  switch (held->state_) {
    case State::Holding:
      held->held_out_.append(data, size);
      break;
    case State::Released:
      std::fwrite(data, 1, size, held->out_);
      std::fflush(held->out_);
      break;
    case State::Dropped:
      break;
  }
  // The full size is reported even when the text is dropped, so the stream counts every write as
  // done.
  return static_cast<ssize_t>(size);
}

void HeldOutput::report(const std::string& text) {
  std::lock_guard lock(mutex_);
  const std::string line = "martelo: " + text + "\n";
  switch (state_) {
    case State::Holding:
      held_err_ += line;
      break;
    case State::Released:
      std::fputs(line.c_str(), err_);
      break;
    case State::Dropped:
      break;
  }
}

void HeldOutput::release() {
  std::lock_guard lock(mutex_);
  // A release after a drop, or a second release, does nothing, so held text is written at most
  // once.
  if (state_ != State::Holding) return;
  state_ = State::Released;
  // All held console output goes out before all held reports, so their order relative to each
  // other is not kept.
  std::fwrite(held_out_.data(), 1, held_out_.size(), out_);
  std::fflush(out_);
  std::fputs(held_err_.c_str(), err_);
  held_out_.clear();
  held_err_.clear();
}

void HeldOutput::drop() {
  std::lock_guard lock(mutex_);
  state_ = State::Dropped;
  held_out_.clear();
  held_err_.clear();
}

}  // namespace frontend
