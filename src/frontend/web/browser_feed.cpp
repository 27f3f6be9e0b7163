/*
 * On an empty keyboard, waits with no time limit until the page pushes a key.
 */
#include "frontend/web/browser_feed.h"

#include "frontend/web/browser_wait.h"

namespace frontend::web {

void BrowserFeed::on_empty(pc::Keyboard& /*keyboard*/, bool /*waiting*/) { wait_for_keys(-1); }

}  // namespace frontend::web
