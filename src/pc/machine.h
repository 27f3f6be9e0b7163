// The virtual PC: the devices the game runs on, wired together.
//
// Frontends build one machine, add the optional sound card to its bus, and
// bind it while the game runs: the DOS services (dos.h) the game calls act
// on the bound machine, as a real program acts on the one PC it runs on.
#pragma once

#include <atomic>

#include "pc/bus.h"
#include "pc/clock.h"
#include "pc/console.h"
#include "pc/environment.h"
#include "pc/files.h"
#include "pc/host_report.h"
#include "pc/keyboard.h"
#include "pc/vga.h"

namespace pc {

class Machine {
 public:
  explicit Machine(Clock& clock);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Clock& clock;
  PortBus bus;
  Vga vga;
  Keyboard keyboard;
  Console console;
  Files files;
  Environment environment;
  HostReport host_report;
  // The CPU's interrupt flag (CLI/STI).
  std::atomic<bool> interrupts_enabled{true};
};

// Makes `machine` the one the DOS services act on, for this object's life.
class MachineBinding {
 public:
  explicit MachineBinding(Machine& machine);
  ~MachineBinding();
  MachineBinding(const MachineBinding&) = delete;
  MachineBinding& operator=(const MachineBinding&) = delete;

 private:
  Machine* previous_;
};

// The bound machine; aborts when none is bound (a wiring mistake).
Machine& bound_machine();

}  // namespace pc
