// The WebAssembly builds have no phone server: a page cannot listen for
// connections, and Boost's networking is not built for them. The session
// still links against the server's pieces; --buzzers is refused here.
#include <stdexcept>

#include "frontend/buzzers/phone_buzzers.h"

namespace frontend::buzzers {

struct BuzzerServer::Hub {};

BuzzerServer::~BuzzerServer() = default;

PhoneBuzzers::PhoneBuzzers(ServerConfig, pc::Keyboard&, CodePool& codes) : codes_(codes) {
  throw std::runtime_error("phones as buzzers need the native program (this build has no server)");
}

void PhoneBuzzers::announce(std::FILE*) const {}

void PhoneBuzzers::assign_players(const std::vector<uint8_t>&) {}

}  // namespace frontend::buzzers
