#include "frontend/session/held_output.h"

namespace frontend {

HeldOutput::HeldOutput(pc::Machine& machine, std::FILE* out, std::FILE* err)
    : machine_(machine), out_(out), err_(err) {
  cookie_io_functions_t io{};
  io.write = &HeldOutput::write_mirror;
  mirror_ = fopencookie(this, "w", io);
  // Unbuffered: each write of the console reaches write_mirror whole.
  if (mirror_ != nullptr) std::setvbuf(mirror_, nullptr, _IONBF, 0);
  machine_.console.set_mirror(mirror_);
  machine_.host_report.set_sink([this](const std::string& text) { report(text); });
}

HeldOutput::~HeldOutput() {
  machine_.host_report.set_sink(nullptr);
  machine_.console.set_mirror(out_);
  if (mirror_ != nullptr) std::fclose(mirror_);
}

ssize_t HeldOutput::write_mirror(void* self, const char* data, std::size_t size) {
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
  if (state_ != State::Holding) return;
  state_ = State::Released;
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
