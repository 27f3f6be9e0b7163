// The window frontend: the virtual PC in an SDL2 window, with its keyboard
// and its sound card on the host's audio device.
#pragma once

#include <optional>

#include "frontend/session/options.h"
#include "frontend/session/session.h"
#include "frontend/sound/audio_output.h"

namespace frontend::sdl {

// Runs the game in a window; returns the exit status, or nullopt (before the
// game starts) when no display can be opened.
// `extras`: what the program adds to the session (see SessionExtras).
std::optional<int> run_window(const Options& options, const SessionExtras& extras);

// Plays a sound card on the host's audio device, for the frontends that do
// not use SDL themselves.
std::unique_ptr<AudioOutput> start_sdl_audio(pc::Gf1& card, std::string& error);

}  // namespace frontend::sdl
