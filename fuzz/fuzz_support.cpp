#include "fuzz_support.h"

#include <sanitizer/common_interface_defs.h>

#include <cstdio>
#include <cstdlib>

#include "support/temp_dir.h"

namespace fuzz {

// Statics: the directory stays current for the process's life, and is left
// and removed (in the reverse order) at its exit.
void enter_workspace() {
  static testing_support::TempDir dir;
  static testing_support::InDirectory in_dir(dir.path());
}

void write_file(const char* name, const uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(name, "wb");
  if (f == nullptr) fail(__FILE__, __LINE__, "cannot write the input file");
  if (size != 0 && std::fwrite(data, 1, size, f) != size) fail(__FILE__, __LINE__, "cannot write the input file");
  std::fclose(f);
}

std::string c_string(const uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  return text;
}

// Said through the sanitizers' report channel, which stays open when the
// fuzzer closes the target's standard error (-close_fd_mask).
void fail(const char* file, int line, const char* what) {
  char text[512];
  std::snprintf(text, sizeof text, "expectation failed at %s:%d: %s", file, line, what);
  __sanitizer_report_error_summary(text);
  std::abort();
}

}  // namespace fuzz
