// The game's waits, given to the browser. The game is a DOS program whose
// loops block; built with Asyncify, a wait here saves the game's stack,
// returns to the browser's event loop (which draws, plays and takes key
// events meanwhile) and resumes the game where it stopped.
#pragma once

namespace frontend::web {

// Waits until the page pushes a key, which ends the wait at once, or
// `timeout_ms` (-1: no limit).
void wait_for_keys(int timeout_ms);

// Waits `ms` whatever comes; keys pushed meanwhile stay queued.
void sleep_ms(int ms);

// The game took keys and came back to the keyboard: it has answered them.
void tell_page_answered();

// The game pauses: it may draw meanwhile (a fade).
void tell_page_paused();

// The party around the game changed: `json` is its view (party_json.h).
void tell_page_party(const char* json);

// The race changed: `json` is its view (party_json.h).
void tell_page_race(const char* json);

// The game leaves the race's picture for the text screen: the page draws
// the picture as it stands now, the race's last one.
void tell_page_race_over();

// Gives the browser its turn until it has shown a frame (or, in a tab
// that shows none, a short while).
void wait_for_frame();

// The game ended with `status`.
void tell_page_game_ended(int status);

// The game cannot start: `why` is what it says (its standard error's line).
void tell_page_refused(const char* why);

}  // namespace frontend::web
