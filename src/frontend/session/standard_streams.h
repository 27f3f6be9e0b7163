// Standard input, output and error are descriptors 0, 1 and 2 by convention
// only: a program started with one closed (`martelo <&-`) would hand that
// number to the next file or pipe it opens, and then read its own pipe as
// the keyboard, or print its console into the setup file.
#pragma once

namespace frontend {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Called
// first thing, before anything else opens a file.
void keep_standard_streams_open();

// A write to a closed pipe (`martelo | head -1`) fails instead of killing the
// program, which would leave the terminal in key-at-a-time mode and the
// picture on the screen: the run then ends on its own terms, the terminal
// put back (see StdinKeys).
void ignore_broken_pipes();

}  // namespace frontend
