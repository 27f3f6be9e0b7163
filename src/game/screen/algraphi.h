// ALGRAPHI: mode 13h drawing primitives on the video window, and the VGA
// colour table with its fades and inversions.
//
// No primitive clips: offsets are formed in 16 bits and wrap inside the
// 65,536-byte window. Two offset forms are in use:
//   multiply form   (Y * 320 + X) mod 65536, Y * 320 a signed 16-bit product
//   shift-add form  S + (S >> 2) + X mod 65536, S = Y with its bytes swapped
// Both agree for rows 0-255.
#pragma once

#include <cstdint>

namespace screen {

// Drawing.
void Setmcga();
void Settext();
void Clscol(uint8_t col);
void Demiclscol(uint8_t col);
void Putpixel(int16_t X, int16_t Y, uint8_t col);   // multiply form
void Putpixel2(int16_t X, int16_t Y, uint8_t col);  // shift-add form
void Bobpixel2(int16_t X, int16_t Y, uint8_t col);
uint8_t Getpixel2(int16_t X, int16_t Y);
uint8_t Getpixel2sur(int16_t X, int16_t Y);
void Put16pixel(int16_t X, int16_t Y, const uint8_t* col);
void Putnpixel(int16_t X, int16_t Y, uint8_t col, int16_t n);
void Bobnpixel(int16_t X, int16_t Y, int16_t col, int16_t nbpoint);
void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t col);
void Line(int16_t x1, float y1, int16_t x2, int16_t y2, int16_t col);
void Line2(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t col);

// Palette. A palette in memory is 768 bytes: 256 x (red, green, blue), 0-63.
void Getpal(uint8_t ColorNo, uint8_t* R, uint8_t* G, uint8_t* B);
void Setpal(uint8_t ColorNo, uint8_t R, uint8_t G, uint8_t B);
void Setallpal(const uint8_t* Palette);
void Fadout(uint16_t delai);
void Fadin(const uint8_t* Palette, uint16_t delai);
void Inversepal();
void Inversepaldelai(uint16_t delai);
void Griselapallette(uint8_t no_col_depart, uint8_t nb_col);

}  // namespace screen
