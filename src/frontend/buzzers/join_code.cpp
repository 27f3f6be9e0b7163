#include "frontend/buzzers/join_code.h"

#include <random>

namespace frontend::buzzers {

std::string make_join_code() {
  std::random_device entropy;  // the system's random source, not a seeded sequence
  std::uniform_int_distribution<int> digit(0, 9);
  std::string code;
  for (int i = 0; i < kJoinCodeDigits; ++i) code += static_cast<char>('0' + digit(entropy));
  return code;
}

}  // namespace frontend::buzzers
