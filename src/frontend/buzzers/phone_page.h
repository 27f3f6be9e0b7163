// The phone's page (phone_page.html), built into the program.
#pragma once

#include <string_view>

namespace frontend::buzzers {

std::string_view phone_page();

}  // namespace frontend::buzzers
