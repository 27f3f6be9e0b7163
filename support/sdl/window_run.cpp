/*
 * Runs the SDL window frontend on a thread of its own while the test thread drives it. The
 * constructor moves into a fresh directory, sends standard output to out.txt and starts the
 * thread, which sets g_done when the window returns. Keys are pushed into SDL's event queue, and
 * pad button changes are counted per pad in g_seen by an event watch. The waits poll output,
 * g_done or g_seen until a deadline and leave their reason in error_.
 */
#include "support/sdl/window_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "frontend/session/native_extras.h"
#include "frontend/window/sdl/window_frontend.h"

namespace testing_support {

namespace {

// Set by the window thread when run_window returns; the waits check it so they stop as soon as the
// window is gone.
std::atomic<bool> g_done{false};

// The button changes of each pad as SDL queued them for the window, by
// instance (counted on the window's thread as it looks at the pads).
std::mutex g_seen_mutex;
std::map<SDL_JoystickID, int> g_seen;

// An event watch sees each event as it is added to SDL's queue. Only controller button changes are
// counted, keyed by the pad instance that sent them.
int count_button_changes(void*, SDL_Event* event) {
  if (event->type == SDL_CONTROLLERBUTTONDOWN || event->type == SDL_CONTROLLERBUTTONUP) {
    std::lock_guard lock(g_seen_mutex);
    ++g_seen[event->cbutton.which];
  }
  return 1;
}

void push_key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = type;
  // state must agree with type, as it does in a real key event.
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = sym;
  // SDL's queue takes events from any thread, so the test thread can push while the window runs.
  SDL_PushEvent(&e);
}

}  // namespace

WindowRun::WindowRun(frontend::Options options, const std::filesystem::path& data_dir) {
  old_dir_ = std::filesystem::current_path();
  // Named by process id and cleared first, in case a directory of that name was left behind.
  dir_ = std::filesystem::temp_directory_path() / ("martelo-window-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  std::filesystem::current_path(dir_);
  // Flushed before the switch, so text already buffered goes to the real standard output and not
  // to out.txt.
  std::fflush(stdout);
  saved_stdout_ = dup(STDOUT_FILENO);
  const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(out, STDOUT_FILENO);
  close(out);

  // The pads' support is started here first, so that the test can plug pads
  // whenever it likes; the window's SDL_Quit ends it.
  if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) error_ = std::string("SDL_Init: ") + SDL_GetError();
  // Installed before any pad is plugged, so no button change goes uncounted.
  SDL_AddEventWatch(count_button_changes, nullptr);
  options.data_dir = data_dir;
  // The window's game runs without a sound card.
  options.gus.reset();
  if (options.game_args.empty()) options.game_args = {"martelo", "5"};
  // Reset before the thread starts, since an earlier WindowRun may have left it true.
  g_done = false;
  // options is copied into the thread, which outlives this constructor's parameter.
  thread_ = std::thread([this, options] {
    status_ = frontend::sdl::run_window(options, frontend::native_extras());
    g_done = true;
  });
}

WindowRun::~WindowRun() {
  if (!ended_) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A quit event ends run_window, so the join below returns.
    SDL_PushEvent(&quit);
  }
  if (thread_.joinable()) thread_.join();
  // Flushed so the window's last output lands in out.txt before stdout is restored. The directory
  // is left before it is removed.
  std::fflush(stdout);
  dup2(saved_stdout_, STDOUT_FILENO);
  close(saved_stdout_);
  std::filesystem::current_path(old_dir_);
  std::filesystem::remove_all(dir_);
}

std::string WindowRun::output() const {
  std::ifstream in(dir_ / "out.txt", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int WindowRun::count(const std::string& text) const {
  const std::string out = output();
  int n = 0;
  // Counts matches that do not overlap: "aa" in "aaaa" counts 2.
  for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + text.size())) ++n;
  return n;
}

bool WindowRun::wait_for(const std::function<bool()>& done, const std::string& what, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    // Checked before the deadline, so a window that ended reports that instead of a timeout.
    if (g_done) {
      error_ = "the window ended while waiting for " + what;
      return false;
    }
    if (std::chrono::steady_clock::now() > until) {
      error_ = "timed out waiting for " + what;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool WindowRun::wait_said(const std::string& text, int times) {
  return wait_for([&] { return count(text) >= times; }, "\"" + text + "\" x" + std::to_string(times));
}

void WindowRun::key_down(SDL_Scancode scancode, SDL_Keycode sym) { push_key(SDL_KEYDOWN, scancode, sym); }
void WindowRun::key_up(SDL_Scancode scancode, SDL_Keycode sym) { push_key(SDL_KEYUP, scancode, sym); }

void WindowRun::key(SDL_Scancode scancode, SDL_Keycode sym) {
  key_down(scancode, sym);
  key_up(scancode, sym);
}

void WindowRun::type(char c) {
  // For a printable character, SDL's keycode is the character itself ('a' gives SDLK_a), and its
  // scancode is looked up from that keycode.
  const SDL_Keycode sym = static_cast<unsigned char>(c);
  const SDL_Scancode scancode = SDL_GetScancodeFromKey(sym);
  key_down(scancode, sym);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The rest of the text array stays zero from text{}, which ends the string after c.
  text.text.text[0] = c;
  SDL_PushEvent(&text);
  key_up(scancode, sym);
}

std::optional<int> WindowRun::wait_end(std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!g_done && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!g_done) {
    error_ = "the window did not end";
    return std::nullopt;
  }
  // Joined only once g_done is set, so run_window has returned and status_ is final.
  thread_.join();
  ended_ = true;
  // run_window gave no status.
  if (!status_) error_ = "the window did not open";
  return status_;
}

VirtualPad::VirtualPad() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // Takes all the axes and buttons of SDL's game controller layout.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Martelo test pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) return;
  joystick_ = SDL_JoystickOpen(index);
  if (joystick_ == nullptr) return;
  instance_ = SDL_JoystickInstanceID(joystick_);
  // Plugged in once the window has taken it as a game controller: a button
  // set before would reach no controller.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Polls every 1 ms for up to 5 s. On timeout the joystick is closed and plugged() turns false.
  while (SDL_GameControllerFromInstanceID(instance_) == nullptr) {
    if (std::chrono::steady_clock::now() > until) {
      SDL_JoystickClose(joystick_);
      joystick_ = nullptr;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

VirtualPad::~VirtualPad() {
  // Gone already with SDL when the window has ended.
  if (joystick_ == nullptr || SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return;
  SDL_JoystickClose(joystick_);
  // Device numbers move as pads go: find this one's now.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == instance_) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
  }
}

void VirtualPad::set(SDL_GameControllerButton button, bool down) {
  if (joystick_ == nullptr) return;
  SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  // Counted only for a plugged pad, so wait_seen waits only for changes actually sent.
  ++changes_;
}

bool VirtualPad::wait_seen() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    {
      std::lock_guard lock(g_seen_mutex);
      // Read under the same lock the watch takes. changes_ counts every set since creation, so
      // this compares totals.
      if (g_seen[instance_] >= changes_) return true;
    }
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool VirtualPad::press(SDL_GameControllerButton button) {
  set(button, true);
  const bool down_seen = wait_seen();
  set(button, false);
  // Both changes must have been seen; the up is sent even when the down was not seen.
  return wait_seen() && down_seen;
}

}  // namespace testing_support
