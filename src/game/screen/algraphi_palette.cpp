// ALGRAPHI, palette half: the VGA colour table (DAC) through its ports, the
// fades and inversions, and the BIOS's grey conversion.
//
// Ports used:
//   3C7h  DAC read index (the next three reads of 3C9h are red, green, blue)
//   3C8h  DAC write index (the next three writes of 3C9h are red, green, blue)
//   3C9h  DAC data, 6-bit components
// Every entry is addressed by its own index write; the DAC's advance from one
// entry to the next is never relied on.
#include "pc/dos.h"
#include "game/screen/algraphi.h"

namespace screen {

namespace {

constexpr uint16_t kDacReadIndex = 0x3C7;
constexpr uint16_t kDacWriteIndex = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;

// The original counted delai x delai empty steps. The largest product,
// 65535 x 65535 = 4,294,836,225, still fits 32 unsigned bits exactly.
void pause(uint16_t delai) {
  if (delai == 0) return;
  dos::busy_loop(static_cast<uint32_t>(delai) * static_cast<uint32_t>(delai));
}

}  // namespace

void Getpal(uint8_t ColorNo, uint8_t* R, uint8_t* G, uint8_t* B) {
  dos::outp(kDacReadIndex, ColorNo);
  *R = dos::inp(kDacData);
  *G = dos::inp(kDacData);
  *B = dos::inp(kDacData);
}

void Setpal(uint8_t ColorNo, uint8_t R, uint8_t G, uint8_t B) {
  dos::outp(kDacWriteIndex, ColorNo);
  dos::outp(kDacData, R);
  dos::outp(kDacData, G);
  dos::outp(kDacData, B);
}

void Setallpal(const uint8_t* Palette) {
  for (int i = 0; i < 256; ++i) {
    Setpal(static_cast<uint8_t>(i), Palette[3 * i], Palette[3 * i + 1], Palette[3 * i + 2]);
  }
}

void Fadout(uint16_t delai) {
  for (int pass = 0; pass < 64; ++pass) {
    for (int i = 0; i < 256; ++i) {
      uint8_t r, g, b;
      Getpal(static_cast<uint8_t>(i), &r, &g, &b);
      if (r > 0) --r;
      if (g > 0) --g;
      if (b > 0) --b;
      Setpal(static_cast<uint8_t>(i), r, g, b);
    }
    pause(delai);
  }
}

void Fadin(const uint8_t* Palette, uint16_t delai) {
  for (int pass = 0; pass < 64; ++pass) {
    for (int i = 0; i < 256; ++i) {
      uint8_t r, g, b;
      Getpal(static_cast<uint8_t>(i), &r, &g, &b);
      if (r < Palette[3 * i]) ++r;
      if (g < Palette[3 * i + 1]) ++g;
      if (b < Palette[3 * i + 2]) ++b;
      Setpal(static_cast<uint8_t>(i), r, g, b);
    }
    pause(delai);
  }
}

namespace {

// 64 - c in 8 bits: 0 gives 64, which the DAC keeps as 0, so black stays black.
void invert_entry(uint8_t i) {
  uint8_t r, g, b;
  Getpal(i, &r, &g, &b);
  Setpal(i, static_cast<uint8_t>(64 - r), static_cast<uint8_t>(64 - g), static_cast<uint8_t>(64 - b));
}

}  // namespace

// Entries 0-254: entry 255 keeps its colour.
void Inversepal() {
  for (int i = 0; i < 255; ++i) invert_entry(static_cast<uint8_t>(i));
}

void Inversepaldelai(uint16_t delai) {
  for (int i = 0; i < 255; ++i) {
    invert_entry(static_cast<uint8_t>(i));
    pause(delai);
  }
}

void Griselapallette(uint8_t no_col_depart, uint8_t nb_col) {
  dos::REGS in;
  dos::REGS out;
  in.ax = 0x101B;
  in.bx = no_col_depart;
  in.cx = nb_col;
  dos::int86(0x10, in, out);
}

}  // namespace screen
