#include "frontend/window/sdl/game_thread.h"

#include <exception>

#include "pc/exit_status.h"

namespace frontend::sdl {

GameThread::GameThread(SessionMaker make_session, HeldOutput& held)
    : held_(held), thread_([this, make = std::move(make_session)] { run(make); }) {}

GameThread::~GameThread() {
  if (thread_.joinable()) thread_.join();
}

void GameThread::run(const SessionMaker& make_session) {
  try {
    session_ = make_session();
  } catch (...) {
    made_.set_exception(std::current_exception());
    done_.store(true, std::memory_order_release);
    return;
  }
  pc::Keyboard& keyboard = session_->machine().keyboard;
  // The game has answered its keys, or waits for one: the window looks at
  // the picture now rather than at its next look. A game that leaves its
  // wait (a key that did not come through the window) wakes the window too,
  // and the sound, which may have gone to sleep.
  keyboard.on_answered([this] {
    settled_.store(true, std::memory_order_release);
    wake_window();
  });
  keyboard.on_resumed([this] {
    if (AudioOutput* audio = audio_.load(std::memory_order_acquire)) audio->wake();
    wake_window();
  });
  // A change of what the party shows around the game wakes the window too.
  session_->on_party_view([this](const PartyView&) { wake_window(); });
  made_.set_value();
  status_ = session_->play_sitting();
  done_.store(true, std::memory_order_release);
  wake_window();
}

Session& GameThread::session() {
  made_future_.get();
  return *session_;
}

void GameThread::show(Uint32 wake_event) {
  held_.release();
  wake_event_.store(wake_event, std::memory_order_release);
}

void GameThread::abandon() {
  held_.drop();
  made_future_.wait();
  // Before its first key the game cannot be inside a pause: it reaches the
  // keyboard within its start-up.
  if (session_) session_->machine().keyboard.power_off(pc::exit_status::kWindowClosed);
  if (thread_.joinable()) thread_.join();
}

bool GameThread::join_within(std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  if (!done()) return false;
  thread_.join();
  return true;
}

void GameThread::wake_window() const {
  const Uint32 event_type = wake_event_.load(std::memory_order_acquire);
  if (event_type == 0) return;  // no window yet: it looks when it comes
  SDL_Event wake{};
  wake.type = event_type;
  SDL_PushEvent(&wake);
}

}  // namespace frontend::sdl
