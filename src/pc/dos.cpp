/*
 * Forwards each DOS library call to the machine reached through pc::bound_machine: port I/O to its
 * bus, the interrupt flag to a field, interrupt 10h to the VGA, keys to the keyboard, text to the
 * console, time to the clock, and files to its file table.
 */
#include "pc/dos.h"

#include <unistd.h>

#include <cstdarg>

#include "pc/machine.h"

namespace dos {

namespace {
// The binding is looked up on every call, so each call acts on whichever machine is bound at that
// moment.
pc::Machine& pc_() { return pc::bound_machine(); }

// One step of an empty counting loop on a fast 486: about 0.1 us. The setup's
// 1,000,000-step wait then lasts a tenth of a second.
constexpr int64_t kBusyStepsPerUs = 10;
}  // namespace

uint8_t inp(uint16_t port) { return pc_().bus.in8(port); }
uint16_t inpw(uint16_t port) { return pc_().bus.in16(port); }
void outp(uint16_t port, uint8_t value) { pc_().bus.out8(port, value); }
void outpw(uint16_t port, uint16_t value) { pc_().bus.out16(port, value); }
void disable() { pc_().interrupts_enabled = false; }
void enable() { pc_().interrupts_enabled = true; }

void int86(int intno, const REGS& in, REGS& out) {
  out = in;
  // Any other interrupt returns the registers unchanged.
  if (intno != 0x10) return;
  pc::BiosRegs regs{in.ax, in.bx, in.cx, in.dx};
  pc_().vga.int10(regs);
  out = REGS{regs.ax, regs.bx, regs.cx, regs.dx};
}

int kbhit() { return pc_().keyboard.key_waiting() ? 1 : 0; }
int getch() { return pc_().keyboard.read_key(); }

int printf(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list copy;
  va_copy(copy, args);
  // Measured on a copy because the console's vprintf consumes args; the count is returned as a C
  // printf would return it.
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  pc_().console.vprintf(format, args);
  va_end(args);
  return n;
}

void clrscr() { pc_().console.clear(); }

bool read_int(long* value) {
  const auto typed = pc_().console.read_int();
  if (!typed) return false;
  *value = *typed;
  return true;
}

int32_t time_s() { return pc_().clock.calendar_s(); }
void delay(uint32_t ms) { pc_().clock.pause_ms(ms); }
// Integer division turns steps into microseconds: 1,000,000 steps give 100,000 us, and fewer than
// 10 steps give 0.
void busy_loop(uint32_t steps) { pc_().clock.pause_us(steps / kBusyStepsPerUs); }

const char* getenv(const char* name) { return pc_().environment.get(name); }

std::FILE* fopen(const char* name, const char* mode) { return pc_().files.open(name, mode); }
int fclose(std::FILE* file) { return pc_().files.close(file); }


void report(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char text[512];
  // A message longer than 511 characters is cut short.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  pc_().host_report.say(text);
}

// The stdio buffer is flushed first so that fsync sees every byte written.
bool commit(std::FILE* file) { return std::fflush(file) == 0 && fsync(fileno(file)) == 0; }

}  // namespace dos
