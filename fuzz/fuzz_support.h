// What only the fuzz targets need beyond the shared support (support/): a
// directory of the fuzzing process's own for the files the readers open by
// name, the input as a file or a C string, and a check that stops the run
// loudly when an expectation fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/bound_machine.h"
#include "support/console_capture.h"

namespace fuzz {

// A temporary directory made at the first call and made the current
// directory; removed when the process exits normally.
void enter_workspace();

// Writes `size` bytes to the file `name` of the current directory.
void write_file(const char* name, const uint8_t* data, std::size_t size);

// Bytes up to the first zero byte, as a C string would hold them.
std::string c_string(const uint8_t* data, std::size_t size);

[[noreturn]] void fail(const char* file, int line, const char* what);

}  // namespace fuzz

// An expectation about the code under test; a failure is a finding.
#define FUZZ_CHECK(condition) \
  do {                        \
    if (!(condition)) ::fuzz::fail(__FILE__, __LINE__, #condition); \
  } while (false)
