/*
 * Bridges the game's waits and notices to the page's JavaScript. The two async functions suspend
 * the game under Asyncify until a promise resolves: the key wait on Module.wakeGame or its
 * timeout, and the frame wait on an animation frame or 100 ms. Each notice calls its Module hook
 * only when the page has set one, and returns at once. The C++ functions at the end just forward
 * to these.
 */
#include "frontend/web/browser_wait.h"

#include <emscripten.h>

// The page's side in JavaScript, which the formatter would take for C++.
// clang-format off

// The page ends the wait through Module.wakeGame (see page.js).
EM_ASYNC_JS(void, martelo_wait_for_keys, (int timeout_ms), {
  await new Promise((resolve) => {
    let timer = 0;
    const done = () => {
      clearTimeout(timer);
      Module.wakeGame = null;
      resolve();
    };
    Module.wakeGame = done;
    if (timeout_ms >= 0) timer = setTimeout(done, timeout_ms);
  });
});

// A page that sets no hook simply ignores the notice.
EM_JS(void, martelo_answered, (), {
  if (Module.onAnswered) Module.onAnswered();
});

EM_JS(void, martelo_paused, (), {
  if (Module.onPause) Module.onPause();
});

// UTF8ToString copies the text out of wasm memory, so `json` need only live for the call.
EM_JS(void, martelo_party, (const char* json), {
  if (Module.onParty) Module.onParty(UTF8ToString(json));
});

EM_JS(void, martelo_race, (const char* json), {
  if (Module.onRace) Module.onRace(UTF8ToString(json));
});

EM_JS(void, martelo_race_over, (), {
  if (Module.onRaceOver) Module.onRaceOver();
});

// An animation frame, or 100 ms where none comes (a hidden tab).
EM_ASYNC_JS(void, martelo_wait_for_frame, (), {
  await new Promise((resolve) => {
    const timer = setTimeout(resolve, 100);
    requestAnimationFrame(() => {
      clearTimeout(timer);
      setTimeout(resolve, 0);
    });
  });
});

EM_JS(void, martelo_game_ended, (int status), {
  if (Module.onGameEnded) Module.onGameEnded(status);
});

EM_JS(void, martelo_refused, (const char* why), {
  if (Module.onRefused) Module.onRefused(UTF8ToString(why));
});

// clang-format on

namespace frontend::web {

// The JavaScript `done` clears both the timer and Module.wakeGame, so whichever comes first, a key
// or the timeout, ends the wait once.
void wait_for_keys(int timeout_ms) { martelo_wait_for_keys(timeout_ms); }

void sleep_ms(int ms) { emscripten_sleep(static_cast<unsigned>(ms)); }

void tell_page_answered() { martelo_answered(); }

void tell_page_paused() { martelo_paused(); }

void tell_page_party(const char* json) { martelo_party(json); }

void tell_page_race(const char* json) { martelo_race(json); }

void tell_page_race_over() { martelo_race_over(); }

void wait_for_frame() { martelo_wait_for_frame(); }

void tell_page_game_ended(int status) { martelo_game_ended(status); }

void tell_page_refused(const char* why) { martelo_refused(why); }

}  // namespace frontend::web
