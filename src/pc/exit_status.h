// What a run of Martelo ends with, as the exit status of the process: the
// game's own outcomes and the ways the PC or a frontend can stop it.
#pragma once

namespace pc::exit_status {

constexpr int kOk = 0;
// A picture or palette the race needs is missing or broken.
constexpr int kBadFiles = 1;
// The command line was refused (an option, or a race distance).
constexpr int kUsage = 2;
// The keys ran out while the game waited for one (a key script or closed input).
constexpr int kKeysRanOut = 3;
// The window was closed before the game ended.
constexpr int kWindowClosed = 4;
// Standard output was closed before the game ended (a pipe whose reader
// left, a terminal hung up): nobody sees the game any more.
constexpr int kOutputClosed = 5;
// The run went well but what it was asked to save (--screenshot,
// --audio-out, a race's history or chart) could not be written; a file that
// was there is untouched.
constexpr int kOutputNotSaved = 6;

}  // namespace pc::exit_status
