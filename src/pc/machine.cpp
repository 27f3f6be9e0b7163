#include "pc/machine.h"

#include <cstdio>
#include <cstdlib>

#include "pc/dos.h"

namespace pc {

namespace detail {
std::atomic<uint8_t*> bound_video_window{nullptr};

void no_machine_bound() {
  std::fputs("no machine is bound for the game to run on\n", stderr);
  std::abort();
}
}  // namespace detail

namespace {
// The machine the game's DOS services act on. One program runs on one PC at a
// time; the game's thread reads it, frontends and tests set it.
std::atomic<Machine*> g_bound{nullptr};

uint8_t* window_of(Machine* machine) { return machine != nullptr ? machine->vga.window() : nullptr; }
}  // namespace

Machine::Machine(Clock& clock_)
    : clock(clock_), vga(bus), console(vga.text(), keyboard) {
  files.set_report(&host_report);
  keyboard.set_clock(&clock);
}

MachineBinding::MachineBinding(Machine& machine) : previous_(g_bound.exchange(&machine)) {
  detail::bound_video_window.store(window_of(&machine), std::memory_order_release);
}

MachineBinding::~MachineBinding() {
  g_bound.store(previous_);
  detail::bound_video_window.store(window_of(previous_), std::memory_order_release);
}

Machine& bound_machine() {
  Machine* m = g_bound.load(std::memory_order_acquire);
  if (m == nullptr) detail::no_machine_bound();
  return *m;
}

}  // namespace pc
