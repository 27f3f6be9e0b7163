# Turns a text file into a C++ source file holding it as a byte array, with
# a function that returns it as a std::string_view.
#
#   cmake -DTEXT_FILE=page.html -DOUT=page.cpp -DHEADER=dir/page.h -DNAMESPACE=ns -DFUNCTION=page -P embed_text.cmake
cmake_minimum_required(VERSION 3.20)

foreach(var TEXT_FILE OUT HEADER NAMESPACE FUNCTION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_text: ${var} is not set")
  endif()
endforeach()

file(READ "${TEXT_FILE}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
get_filename_component(in_name "${TEXT_FILE}" NAME)
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
file(WRITE "${OUT}.tmp"
  "// Generated at build time from ${in_name}; do not edit.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace ${NAMESPACE} {\n\n"
  "namespace {\nconst unsigned char kText[${size}] = {\n    ${bytes}};\n}  // namespace\n\n"
  "std::string_view ${FUNCTION}() { return {reinterpret_cast<const char*>(kText), sizeof kText}; }\n\n"
  "}  // namespace ${NAMESPACE}\n")
file(RENAME "${OUT}.tmp" "${OUT}")
