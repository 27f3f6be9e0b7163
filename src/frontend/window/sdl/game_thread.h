// The game on its own thread, started before the window: the game needs no
// display until it shows its first question, so its session is made and its
// start (the card found and its samples uploaded, the pictures loaded) runs
// while SDL connects to the display and opens the window. What the session
// says is held until the window is there (see HeldOutput); without one, the
// game is stopped and what it said forgotten, and the terminal plays the
// game from its start.
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "frontend/sound/audio_output.h"
#include "frontend/window/held_output.h"
#include "frontend/session/session.h"

namespace frontend::sdl {

class GameThread {
 public:
  // Makes a session that says everything through `held`.
  using SessionMaker = std::function<std::unique_ptr<Session>()>;

  // Makes the session and plays its sitting, on a thread of its own, at
  // once.
  GameThread(SessionMaker make_session, HeldOutput& held);
  // Joins the game, which must be over (or stopped by abandon()).
  ~GameThread();
  GameThread(const GameThread&) = delete;
  GameThread& operator=(const GameThread&) = delete;

  // The session, once made (waits for it); throws what making it threw.
  Session& session();
  // The window is there: what the session said goes out, and from now on
  // each change the game tells of is an SDL event `wake_event` (registered
  // after SDL's video started).
  void show(Uint32 wake_event);
  // No window: the game stops at its next keyboard access (before its
  // first question, at the latest), and what it said is forgotten.
  void abandon();
  // Told when the game is busy again, from the game's thread; null for none.
  void set_audio(AudioOutput* audio) { audio_.store(audio, std::memory_order_release); }

  bool done() const { return done_.load(std::memory_order_acquire); }
  int status() const { return status_; }
  // The game has answered keys or waited for one since it started.
  bool settled() const { return settled_.load(std::memory_order_acquire); }
  // Waits up to `limit` for the game to stop; true when it did.
  bool join_within(std::chrono::milliseconds limit);

 private:
  void run(const SessionMaker& make_session);
  void wake_window() const;

  HeldOutput& held_;
  std::unique_ptr<Session> session_;
  std::promise<void> made_;
  std::shared_future<void> made_future_ = made_.get_future().share();
  std::atomic<Uint32> wake_event_{0};
  std::atomic<AudioOutput*> audio_{nullptr};
  std::atomic<bool> settled_{false};
  std::atomic<bool> done_{false};
  int status_ = 0;
  std::thread thread_;
};

}  // namespace frontend::sdl
