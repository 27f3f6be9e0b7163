// The clock, the files and the DOS services on the bound machine.
#include <gtest/gtest.h>

#include <cstdio>

#include "pc/dos.h"
#include "pc/machine.h"
#include "support/temp_dir.h"

namespace {

using testing_support::InDirectory;
using testing_support::TempDir;

// now_us counts from 0 and calendar_s adds whole elapsed seconds to the starting 1000: 999 ms
// gives 999000 us, still second 1000; one more ms gives 1000000 us, second 1001.
TEST(VirtualClock, StartsOnAWholeSecondAndOnlyMovesForward) {
  pc::VirtualClock clock(1000);
  EXPECT_EQ(clock.calendar_s(), 1000);
  std::vector<int64_t> seen;
  const int id = clock.on_advance([&seen](int64_t t) { seen.push_back(t); });
  clock.pause_ms(999);
  EXPECT_EQ(clock.calendar_s(), 1000);
  clock.pause_ms(1);
  EXPECT_EQ(clock.calendar_s(), 1001);
  // A target before now neither moves the clock nor calls the listener, so seen gets no entry for
  // it.
  clock.advance_to_us(5);  // the past: ignored
  clock.remove_listener(id);
  clock.pause_ms(1);
  // The last 1 ms pause came after remove_listener, so the listener saw only the first two
  // advances.
  EXPECT_EQ(seen, (std::vector<int64_t>{999'000, 1'000'000}));
  EXPECT_EQ(clock.now_us(), 1'001'000);
}

// commit flushes the stream and reports success; the bytes are readable from the file while it is
// still open.
TEST(DosServices, CommitTellsWhetherTheDataReachedTheDisk) {
  TempDir dir;
  std::FILE* f = std::fopen((dir / "saved").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("xy", f);
  EXPECT_TRUE(dos::commit(f));
  EXPECT_EQ(dir.read("saved"), (std::vector<uint8_t>{'x', 'y'}));  // before any close
  std::fclose(f);
  // A full disk: the buffered bytes cannot be written.
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  std::fputs("xy", full);
  EXPECT_FALSE(dos::commit(full));
  std::fclose(full);
}

TEST(DosServices, ActOnTheBoundMachine) {
  pc::VirtualClock clock;
  pc::Machine machine(clock);
  machine.console.set_mirror(nullptr);
  machine.environment.set("ULTRASND", "240,1,1,5,5");
  machine.environment.set("MARTELO_UNSET", std::nullopt);
  // While bind exists, the dos:: calls below act on machine.
  pc::MachineBinding bind(machine);

  EXPECT_STREQ(dos::getenv("ULTRASND"), "240,1,1,5,5");
  // A variable set to nullopt is absent, so getenv answers null.
  EXPECT_EQ(dos::getenv("MARTELO_UNSET"), nullptr);
  EXPECT_EQ(dos::inp(0x300), 0xFF);

  const int32_t t0 = dos::time_s();
  dos::delay(1500);
  // The 1.5 s delay starts at t0 on a whole second, so time_s rises by exactly 1.
  EXPECT_EQ(dos::time_s(), t0 + 1);
  dos::busy_loop(10'000'000);  // the original's empty loops become timed pauses
  // 1.5 s of delay plus 1 s for the ten million iterations gives 2.5 s.
  EXPECT_EQ(clock.now_us(), 2'500'000);

  dos::disable();
  EXPECT_FALSE(machine.interrupts_enabled);
  dos::enable();
  EXPECT_TRUE(machine.interrupts_enabled);

  dos::REGS in, out;
  in.ax = 0x0013;
  // INT 10h with AH 0 sets the video mode in AL, here 13h.
  dos::int86(0x10, in, out);
  EXPECT_EQ(machine.vga.mode(), 0x13);
  EXPECT_EQ(dos::video_window(), machine.vga.window());
}

}  // namespace
