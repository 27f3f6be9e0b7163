// VIEWPCX: shows a 320 x 200, 8-bit, run-length encoded PCX picture with its
// 256-colour palette at the end, straight into the video window.
#pragma once

#include <cstdint>

namespace images {

void viewpcx(const char* fic);

// Whether `fic` can be shown: 1 when it opens and has the size and the
// palette marker (0Ch, 769 bytes before its end) of the kind viewpcx reads;
// PIC_CANNOT_OPEN or PIC_BAD_FILE otherwise. Reads the file, changes nothing.
int16_t check_pcx(const char* fic);

}  // namespace images
