# Turns a file into a C++ source file holding its bytes as an array, with
# its length:
#   extern const unsigned char NAME[];  extern const std::size_t SIZE_NAME;
#
#   cmake -DINPUT=file -DOUT=file.cpp -DNAMESPACE=ns -DNAME=kBytes -DSIZE_NAME=kSize -P embed_file.cmake
cmake_minimum_required(VERSION 3.20)

foreach(var INPUT OUT NAMESPACE NAME SIZE_NAME)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_file: ${var} is not set")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_digits)
if(hex_digits EQUAL 0)
  message(FATAL_ERROR "embed_file: ${INPUT} is empty")
endif()
math(EXPR size "${hex_digits} / 2")
# Sixteen bytes a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x..," 16 line_pattern)
string(REGEX REPLACE "(${line_pattern})" "\\1\n    " bytes "${bytes}")
string(REGEX REPLACE "\n    $" "" bytes "${bytes}")
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
get_filename_component(in_name "${INPUT}" NAME)
file(WRITE "${OUT}.tmp"
  "// Generated at build time from ${in_name}; do not edit.\n"
  "#include <cstddef>\n\n"
  "namespace ${NAMESPACE} {\n\n"
  "extern const unsigned char ${NAME}[];\n"
  "extern const std::size_t ${SIZE_NAME};\n\n"
  "const unsigned char ${NAME}[] = {\n    ${bytes}\n};\n"
  "const std::size_t ${SIZE_NAME} = ${size};\n\n"
  "}  // namespace ${NAMESPACE}\n")
file(RENAME "${OUT}.tmp" "${OUT}")
