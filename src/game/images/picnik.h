// PICNIK: the raw NIK bitmap and PAL palette files.
//
// NIK: width (int16 LE), height (int16 LE), then width x height colour bytes,
// row by row. PAL: 768 bytes, 256 x (red, green, blue), 6-bit components.
#pragma once

#include <cstdint>

namespace images {

// Results of read_nik and read_pal.
constexpr int16_t PIC_OK = 1;
constexpr int16_t PIC_NO_MEMORY = -1;  // no block could be had (a size of 0 included)
constexpr int16_t PIC_CANNOT_OPEN = -2;
constexpr int16_t PIC_BAD_FILE = -3;   // shorter than it says, or dimensions no block can hold

// What a result of read_nik or read_pal means, for messages.
const char* pic_status_text(int16_t status);

int16_t read_nik(const char* nf, int16_t* x, int16_t* y, uint8_t** buf);
void delete_nik(uint8_t* buf);
int16_t read_pal(const char* nf, uint8_t** buf);
void delete_pal(uint8_t* buf);
void change_val(uint8_t new_col, uint8_t old_col, uint8_t* buf, uint16_t long_buf);

}  // namespace images
