// The DOS, BIOS and hardware services the game's modules call, acting on the
// bound virtual PC (machine.h). The names and behaviour are those of a DOS C
// compiler's library: port I/O, interrupt 10h, the video window, the BIOS
// keyboard, console output and input, the clock, the environment and files.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

namespace pc::detail {
// The bound machine's video window, kept beside the binding (machine.cpp):
// the game reaches it for every pixel it draws, tens of thousands of times
// in a race pass, so reaching it is one load rather than a chain of calls.
extern std::atomic<uint8_t*> bound_video_window;
// Says that no machine is bound, and aborts.
[[noreturn]] void no_machine_bound();
}  // namespace pc::detail

namespace dos {

// Port I/O and the interrupt flag.
uint8_t inp(uint16_t port);
uint16_t inpw(uint16_t port);
void outp(uint16_t port, uint8_t value);
void outpw(uint16_t port, uint16_t value);
void disable();
void enable();

// Interrupt 10h, the video BIOS.
struct REGS {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
};
void int86(int intno, const REGS& in, REGS& out);

// Segment A000h: the 65,536-byte VGA video window.
inline uint8_t* video_window() {
  uint8_t* const window = pc::detail::bound_video_window.load(std::memory_order_acquire);
  if (window == nullptr) [[unlikely]] pc::detail::no_machine_bound();
  return window;
}

// BIOS keyboard: kbhit never waits; getch waits and does not echo. An
// extended key reads as 0, then its scan code.
int kbhit();
int getch();

// Console output (code page 437 bytes) and input.
int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void clrscr();
// A decimal integer typed on one line; false (and *value untouched) when the
// line is not one.
bool read_int(long* value);

// Calendar clock in whole seconds; pauses.
int32_t time_s();
void delay(uint32_t ms);
// An empty counting loop of `steps` steps, as the time such a loop took on
// the machines the game was written for.
void busy_loop(uint32_t steps);

const char* getenv(const char* name);

// A message for the person at the host (a file that cannot be used, a
// refused argument): it goes to the host's error output, not the console.
void report(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Files by plain name, regular files only (pc/files.h): reading looks in the
// current directory, and for the game's pictures and sounds then in its data
// directory; writing goes to the current directory and replaces the file
// whole when it is closed with dos::fclose.
std::FILE* fopen(const char* name, const char* mode);
// Closes a file; one opened for writing then takes the old one's place.
// EOF when the file could not be written whole: the old one is kept.
int fclose(std::FILE* file);
// DOS's commit-file call: what was written to `file` goes through to the
// disk now, so that it survives a power cut. False when it cannot.
bool commit(std::FILE* file);

}  // namespace dos
