#include "pc/machine.h"

#include <cstdio>
#include <cstdlib>

namespace pc {

namespace {
// The machine the game's DOS services act on. One program runs on one PC at a
// time; the game's thread reads it, frontends and tests set it.
std::atomic<Machine*> g_bound{nullptr};
}  // namespace

Machine::Machine(Clock& clock_)
    : clock(clock_), vga(bus), console(vga.text(), keyboard) {}

MachineBinding::MachineBinding(Machine& machine) : previous_(g_bound.exchange(&machine)) {}

MachineBinding::~MachineBinding() { g_bound.store(previous_); }

Machine& bound_machine() {
  Machine* m = g_bound.load(std::memory_order_acquire);
  if (m == nullptr) {
    std::fputs("no machine is bound for the game to run on\n", stderr);
    std::abort();
  }
  return *m;
}

}  // namespace pc
