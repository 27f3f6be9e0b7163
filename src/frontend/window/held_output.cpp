/*
 * Routes two stdio streams through fopencookie so that what is written to them is held in memory
 * until release() writes it to the real targets, or drop() discards it; after either, writes pass
 * straight through or vanish. One mutex guards the state and both buffers, so a write cannot fall
 * between release() flushing a buffer and changing the state.
 */
#include "frontend/window/held_output.h"

namespace frontend {

HeldOutput::HeldOutput(std::FILE* out, std::FILE* err) {
  open(out_, this, out);
  open(err_, this, err);
}

HeldOutput::~HeldOutput() {
  for (Channel* channel : {&out_, &err_}) {
    // Closing flushes what the stream still buffers through write(), where it is held, written or
    // dropped according to the state at that moment.
    if (channel->stream != nullptr) std::fclose(channel->stream);
  }
}

void HeldOutput::open(Channel& channel, HeldOutput* owner, std::FILE* target) {
  channel.owner = owner;
  channel.target = target;
  cookie_io_functions_t io{};
  io.write = &HeldOutput::write;
  // The cookie is the Channel itself, which write() uses to find its buffer, its target and its
  // owner.
  channel.stream = fopencookie(&channel, "w", io);
  // Line buffered, as standard output is in a terminal: what is written
  // reaches write() by whole lines, and at each flush.
  if (channel.stream != nullptr) std::setvbuf(channel.stream, nullptr, _IOLBF, BUFSIZ);
}

void HeldOutput::hold(pc::Machine& machine) {
  if (out() != nullptr) machine.console.set_mirror(out());
  machine.host_report.set_sink([this](const std::string& text) {
    if (err() != nullptr) std::fprintf(err(), "martelo: %s\n", text.c_str());
  });
}

ssize_t HeldOutput::write(void* cookie, const char* data, std::size_t size) {
  auto& channel = *static_cast<Channel*>(cookie);
  std::lock_guard lock(channel.owner->mutex_);
  switch (channel.owner->state_) {
    case State::Holding:
      channel.held.append(data, size);
      break;
    case State::Released:
      std::fwrite(data, 1, size, channel.target);
      std::fflush(channel.target);
      break;
    case State::Dropped:
      break;
  }
  // The full size is reported in every state, so stdio takes held or dropped text as written.
  return static_cast<ssize_t>(size);
}

void HeldOutput::release() {
  std::lock_guard lock(mutex_);
  // Only the first release writes anything; after drop() it does nothing, so dropped text never
  // comes back.
  if (state_ != State::Holding) return;
  state_ = State::Released;
  for (Channel* channel : {&out_, &err_}) {
    std::fwrite(channel->held.data(), 1, channel->held.size(), channel->target);
    std::fflush(channel->target);
    channel->held.clear();
  }
}

void HeldOutput::drop() {
  std::lock_guard lock(mutex_);
  state_ = State::Dropped;
  out_.held.clear();
  err_.held.clear();
}

}  // namespace frontend
