# The text-mode font, taken at build time from a console font (code page 437,
# 8 x 16) and built into the program as a table: MARTELO_FONT_SOURCE is the
# generated source, martelo_font the target that makes it, for whatever
# compiles it in from another folder (the fuzz targets).
set(MARTELO_FONT_FILE /usr/share/consolefonts/default8x16.psf.gz CACHE FILEPATH
  "PSF1 8x16 console font in code page 437 order (Debian package console-data)")
if(NOT EXISTS ${MARTELO_FONT_FILE})
  message(FATAL_ERROR "The console font ${MARTELO_FONT_FILE} is missing: install console-data "
    "(scripts/install-deps.sh) or set MARTELO_FONT_FILE")
endif()
find_program(GZIP_PROGRAM gzip REQUIRED)
set(MARTELO_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/font_8x16.cpp)
add_custom_command(
  OUTPUT ${MARTELO_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DFONT=${MARTELO_FONT_FILE} -DOUT=${MARTELO_FONT_SOURCE} -DGZIP=${GZIP_PROGRAM}
          -P ${CMAKE_SOURCE_DIR}/scripts/embed_font.cmake
  DEPENDS ${MARTELO_FONT_FILE} ${CMAKE_SOURCE_DIR}/scripts/embed_font.cmake
  COMMENT "Embedding the text-mode font")
add_custom_target(martelo_font DEPENDS ${MARTELO_FONT_SOURCE})
