// What the native program adds to its sessions: the phones' server
// (Boost.Asio), the race charts (cairo) and PNG pictures (libpng). The
// browser's builds have none of these and leave this file out.
#pragma once

#include "frontend/session/session.h"

namespace frontend {

SessionExtras native_extras();

}  // namespace frontend
