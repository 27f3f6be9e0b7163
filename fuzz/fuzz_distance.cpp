// The race distance argument, any text: the program refuses (status 2,
// before anything is printed on the console) every argument but a whole
// number from 1 to 32766 (32767 would wrap the finisher's position); an
// accepted one goes on to the start-up, which here stops at once on the
// missing pictures (status 1).
#include <string>
#include <vector>

#include "frontend/session/session.h"
#include "fuzz_support.h"

namespace {

bool accepted(const std::string& text) {
  if (text.empty()) return false;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    if (value > 32766) return false;
  }
  return value >= 1;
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
