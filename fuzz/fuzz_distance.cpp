// The race distance argument, any text: the program converts it as a
// decimal long integer (blanks, a sign, the digits up to the first other
// character) kept to its low 16 bits, and refuses (status 2, before
// anything is printed on the console) only what makes no race: no number,
// 0 or less, low bits of 0 or from 32767 up (32767 would wrap the
// finisher's position). An accepted one goes on to the start-up, which here
// stops at once on the missing pictures (status 1).
#include <cctype>
#include <string>
#include <vector>

#include "frontend/session/session.h"
#include "fuzz_support.h"

namespace {

bool accepted(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string digits;  // significant ones
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (!digits.empty() || text[i] != '0') digits += text[i];
  }
  if (negative || digits.empty()) return false;
  // Beyond a long the conversion gives the largest long, whose low bits are
  // all ones.
  const std::string kLargest = "9223372036854775807";
  if (digits.size() > kLargest.size() || (digits.size() == kLargest.size() && digits > kLargest)) return false;
  unsigned low_bits = 0;
  for (char c : digits) low_bits = (low_bits * 10 + static_cast<unsigned>(c - '0')) & 0xFFFF;
  return low_bits >= 1 && low_bits <= 32766;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static testing_support::BoundMachine pc;
  fuzz::enter_workspace();  // empty: no picture can be found here
  const std::string argument = fuzz::c_string(data, size);

  testing_support::ConsoleCapture console(pc.machine.console);
  const int status = frontend::run_game(pc.machine, {"martelo", argument});
  if (accepted(argument)) {
    FUZZ_CHECK(status == 1);
    FUZZ_CHECK(console.text() == "Sorry no gus...\n");
  } else {
    FUZZ_CHECK(status == 2);
    FUZZ_CHECK(console.text().empty());
  }
  return 0;
}
