# Turns a gzipped PSF1 console font of 8 x 16 glyphs into a C++ source file
# holding its first 256 glyphs (code page 437 order) as a 4,096-byte table:
# glyph g, row r is byte g * 16 + r, the leftmost pixel in bit 7.
#
#   cmake -DFONT=font.psf.gz -DOUT=font_8x16.cpp -DGZIP=gzip -P embed_font.cmake
cmake_minimum_required(VERSION 3.20)

foreach(var FONT OUT GZIP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_font: ${var} is not set")
  endif()
endforeach()

get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
set(raw "${OUT}.psf")
execute_process(COMMAND "${GZIP}" -dc "${FONT}" OUTPUT_FILE "${raw}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "embed_font: cannot decompress ${FONT}")
endif()

# PSF1 header: magic 36h 04h, a mode byte, the glyph height in bytes.
file(READ "${raw}" header HEX LIMIT 4)
string(SUBSTRING "${header}" 0 4 magic)
string(SUBSTRING "${header}" 6 2 height)
if(NOT magic STREQUAL "3604" OR NOT height STREQUAL "10")
  message(FATAL_ERROR "embed_font: ${FONT} is not a PSF1 font of 16-row glyphs")
endif()

file(READ "${raw}" glyphs HEX OFFSET 4 LIMIT 4096)
file(REMOVE "${raw}")
string(LENGTH "${glyphs}" hex_digits)
if(NOT hex_digits EQUAL 8192)
  message(FATAL_ERROR "embed_font: ${FONT} holds fewer than 256 glyphs")
endif()

# One glyph (sixteen bytes) a line.
set(bytes "")
foreach(glyph RANGE 255)
  math(EXPR start "${glyph} * 32")
  string(SUBSTRING "${glyphs}" ${start} 32 row)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," row "${row}")
  string(APPEND bytes "    ${row}\n")
endforeach()
get_filename_component(font_name "${FONT}" NAME)
file(WRITE "${OUT}.tmp"
  "// Generated at build time from ${font_name}; do not edit.\n"
  "#include \"frontend/picture/font_8x16.h\"\n\n"
  "namespace frontend {\n\n"
  "const std::array<uint8_t, kFontBytes> kFont8x16 = {\n${bytes}};\n\n"
  "}  // namespace frontend\n")
file(RENAME "${OUT}.tmp" "${OUT}")
