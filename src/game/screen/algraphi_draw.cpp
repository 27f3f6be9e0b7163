// ALGRAPHI, drawing half: mode switches and the pixel primitives on the
// 65,536-byte video window at A000h. Offsets are 16-bit and wrap; nothing
// clips, by design (callers write a whole picture as Putpixel2(i, 0, c)).
#include <cmath>
#include <cstring>

#include "pc/dos.h"
#include "game/screen/algraphi.h"

namespace screen {

namespace {

// Y * 320 + X, with a signed 16 x 16-bit product of which the low 16 bits count.
uint16_t multiply_offset(int16_t X, int16_t Y) {
  return static_cast<uint16_t>(static_cast<uint16_t>(Y * 320) + static_cast<uint16_t>(X));
}

// S + S/4 + X with S = Y's bytes exchanged: Y * 256 + Y * 64 for rows 0-255,
// formed without a multiplication.
uint16_t shift_add_offset(int16_t X, int16_t Y) {
  const auto y = static_cast<uint16_t>(Y);
  const auto s = static_cast<uint16_t>((y << 8) | (y >> 8));
  return static_cast<uint16_t>(s + (s >> 2) + static_cast<uint16_t>(X));
}

// A float row cut toward zero, of which the low 16 bits count. Floats of
// magnitude 2^40 and above are multiples of 2^17, so their low 16 bits are 0;
// a NaN is taken as row 0 rather than left to the conversion's whims.
int16_t trunc_row(float y) {
  if (std::isnan(y) || std::fabs(y) >= 0x1p40f) return 0;
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(y) & 0xFFFF));
}

void set_mode(uint16_t ax) {
  dos::REGS in;
  dos::REGS out;
  in.ax = ax;
  dos::int86(0x10, in, out);
}

}  // namespace

void Setmcga() { set_mode(0x0013); }

void Settext() { set_mode(0x0003); }

void Clscol(uint8_t col) {
  uint8_t* const vram = dos::video_window();
  const auto word = static_cast<uint16_t>(col * 0x0101);
  // 32000 word stores, as the original filled the picture.
  for (int i = 0; i < 32000; ++i) std::memcpy(vram + 2 * i, &word, sizeof word);
}

void Demiclscol(uint8_t col) {
  uint8_t* const vram = dos::video_window();
  for (int offset = 32000; offset < 64000; ++offset) vram[offset] = col;
}

void Putpixel(int16_t X, int16_t Y, uint8_t col) { dos::video_window()[multiply_offset(X, Y)] = col; }

void Putpixel2(int16_t X, int16_t Y, uint8_t col) { dos::video_window()[shift_add_offset(X, Y)] = col; }

void Bobpixel2(int16_t X, int16_t Y, uint8_t col) {
  uint8_t& pixel = dos::video_window()[shift_add_offset(X, Y)];
  pixel = static_cast<uint8_t>(pixel + col);
}

uint8_t Getpixel2(int16_t X, int16_t Y) { return dos::video_window()[shift_add_offset(X, Y)]; }

uint8_t Getpixel2sur(int16_t X, int16_t Y) { return Getpixel2(X, Y); }

void Put16pixel(int16_t X, int16_t Y, const uint8_t* col) {
  uint8_t* const vram = dos::video_window();
  for (int i = 0; i < 16; ++i) vram[multiply_offset(static_cast<int16_t>(X + i), Y)] = col[i];
}

void Putnpixel(int16_t X, int16_t Y, uint8_t col, int16_t n) {
  uint8_t* const vram = dos::video_window();
  uint16_t offset = shift_add_offset(X, Y);
  // The count is unsigned: a negative n is 65536 + n bytes, wrapping round.
  for (uint32_t left = static_cast<uint16_t>(n); left > 0; --left) vram[offset++] = col;
}

void Bobnpixel(int16_t X, int16_t Y, int16_t col, int16_t nbpoint) {
  if (nbpoint < 1 || nbpoint > 100) return;
  uint8_t* const vram = dos::video_window();
  const auto add = static_cast<uint8_t>(col & 0xFF);
  uint16_t offset = shift_add_offset(X, Y);
  for (int i = 0; i < nbpoint; ++i, ++offset) vram[offset] = static_cast<uint8_t>(vram[offset] + add);
}

void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t col) {
  const auto width = static_cast<int16_t>(x2 - x1 + 1);
  // A wide counter, so a bar reaching row 32767 ends instead of wrapping
  // round to row -32768 for ever.
  for (int y = y1; y <= y2; ++y) Putnpixel(x1, static_cast<int16_t>(y), col, width);
}

void Line(int16_t x1, float y1, int16_t x2, int16_t y2, int16_t col) {
  const auto c = static_cast<uint8_t>(col & 0xFF);
  if (x1 != x2) {
    int16_t x_start = x1;
    int16_t x_end = x2;
    float y = y1;
    int16_t y_end = y2;
    if (x2 < x1) {
      x_start = x2;
      x_end = x1;
      y = static_cast<float>(y2);
      y_end = trunc_row(y1);
    }
    const auto columns = static_cast<int16_t>(x_end - x_start);
    const auto a = static_cast<float>((static_cast<double>(y_end) - y) / columns);
    // A wide counter: a line ending on column 32767 stops there.
    for (int x = x_start; x <= x_end; ++x) {
      Putpixel2(static_cast<int16_t>(x), trunc_row(y), c);
      y = y + a;
    }
    return;
  }
  float y = y1;
  float y_end = y2;
  if (static_cast<float>(y2) < y1) {
    y = static_cast<float>(y2);
    y_end = trunc_row(y1);
  }
  while (y <= y_end) {
    Putpixel2(x1, trunc_row(y), c);
    const float next = y + 1.0f;
    // Beyond 2^24 a float no longer grows by 1; the line would never end.
    if (next == y) break;
    y = next;
  }
}

void Line2(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t col) {
  // All of it in 16-bit arithmetic, as the error terms always were.
  auto i16 = [](int v) { return static_cast<int16_t>(v); };
  const int16_t dx = i16(std::abs(i16(x2 - x1)));
  const int16_t dy = i16(std::abs(i16(y2 - y1)));
  int16_t n, d, di1, di2, xi1, xi2, yi1, yi2;
  if (dx >= dy) {
    n = i16(dx + 1);
    d = i16(2 * dy - dx);
    di1 = i16(2 * dy);
    di2 = i16(2 * (dy - dx));
    xi1 = 1, xi2 = 1, yi1 = 0, yi2 = 1;
  } else {
    n = i16(dy + 1);
    d = i16(2 * dx - dy);
    di1 = i16(2 * dx);
    di2 = i16(2 * (dx - dy));
    xi1 = 0, xi2 = 1, yi1 = 1, yi2 = 1;
  }
  if (x1 > x2) xi1 = i16(-xi1), xi2 = i16(-xi2);
  if (y1 > y2) yi1 = i16(-yi1), yi2 = i16(-yi2);
  int16_t x = x1;
  int16_t y = y1;
  for (int i = 0; i < n; ++i) {
    Putpixel2(x, y, col);
    if (d < 0) {
      d = i16(d + di1), x = i16(x + xi1), y = i16(y + yi1);
    } else {
      d = i16(d + di2), x = i16(x + xi2), y = i16(y + yi2);
    }
  }
}

}  // namespace screen
