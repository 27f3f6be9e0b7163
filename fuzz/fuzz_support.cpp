#include "fuzz_support.h"

#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz {

namespace {

std::filesystem::path& workspace_path() {
  static std::filesystem::path path;
  return path;
}

void remove_workspace() {
  std::error_code ec;
  std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
  std::filesystem::remove_all(workspace_path(), ec);
}

}  // namespace

void enter_workspace() {
  if (!workspace_path().empty()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "martelo-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) fail(__FILE__, __LINE__, "cannot make a temporary directory");
  workspace_path() = pattern;
  std::filesystem::current_path(workspace_path());
  std::atexit(remove_workspace);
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

BoundMachine::BoundMachine() {
  machine.console.set_mirror(nullptr);
  machine.keyboard.set_feed(&no_keys_);
}

ConsoleCapture::ConsoleCapture(pc::Console& console) : console_(console) {
  stream_ = open_memstream(&text_, &size_);
  if (stream_ == nullptr) fail(__FILE__, __LINE__, "open_memstream failed");
  console_.set_mirror(stream_);
}

ConsoleCapture::~ConsoleCapture() {
  console_.set_mirror(nullptr);
  std::fclose(stream_);
  std::free(text_);
}

std::string ConsoleCapture::text() {
  std::fflush(stream_);
  return std::string(text_, size_);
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
