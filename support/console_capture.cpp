/*
 * Mirrors a console into an open_memstream buffer; text() flushes first so that text_ and size_
 * cover everything printed.
 */
#include "support/console_capture.h"

#include <cstdlib>
#include <stdexcept>

namespace testing_support {

ConsoleCapture::ConsoleCapture(pc::Console& console) : console_(console) {
  stream_ = open_memstream(&text_, &size_);
  if (stream_ == nullptr) throw std::runtime_error("open_memstream failed");
  console_.set_mirror(stream_);
}

ConsoleCapture::~ConsoleCapture() {
  console_.set_mirror(nullptr);
  // The buffer is only freed after fclose, which finishes writing it.
  std::fclose(stream_);
  std::free(text_);
}

std::string ConsoleCapture::text() {
  std::fflush(stream_);
  return std::string(text_, size_);
}

}  // namespace testing_support
