// The four sound effects, synthesised: two step grunts, the winner's
// fanfare and the groan of every later finisher. 22,050 Hz, 8-bit unsigned.
#pragma once

#include <cstdint>
#include <vector>

namespace artgen {

using Samples = std::vector<uint8_t>;

Samples make_ah();       // a short, sharp "ah!"
Samples make_han();      // a breathy, nasal, lower "han!"
Samples make_premier();  // a bright brass fanfare into a held major chord
Samples make_beuarg();   // a falling, wobbling "beuarg"

}  // namespace artgen
