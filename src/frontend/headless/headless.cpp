#include "frontend/headless/headless.h"

#include <cstdio>
#include <fstream>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "frontend/session/screenshot.h"
#include "frontend/session/session.h"
#include "frontend/session/card.h"
#include "frontend/session/stdin_keys.h"
#include "frontend/session/terminal_mode.h"
#include "frontend/session/audio_capture.h"
#include "frontend/headless/key_script.h"
#include "pc/machine.h"

namespace frontend {

namespace {

constexpr int kStatusUsage = 2;

void save_screenshot(const pc::Vga& vga, const std::filesystem::path& file) {
  std::string error;
  if (!save_vga_png(vga, file, error)) std::fprintf(stderr, "martelo: screenshot not saved: %s\n", error.c_str());
}

int run_with_keys(pc::Machine& machine, const Options& options) {
  if (options.keys_file) {
    std::ifstream in(*options.keys_file);
    if (!in) {
      std::fprintf(stderr, "martelo: cannot read the key script %s\n", options.keys_file->c_str());
      return kStatusUsage;
    }
    KeyScript script = parse_key_script(in);
    if (!script.error.empty()) {
      std::fprintf(stderr, "martelo: key script %s, %s\n", options.keys_file->c_str(), script.error.c_str());
      return kStatusUsage;
    }
    auto& clock = static_cast<pc::VirtualClock&>(machine.clock);
    ScriptFeed feed(std::move(script.keys), clock, machine.keyboard);
    machine.keyboard.set_feed(&feed);
    const int status = run_game(machine, options.game_args);
    machine.keyboard.set_feed(nullptr);
    return status;
  }
  RawTerminal raw_terminal;
  StdinKeys stdin_keys(machine.keyboard);
  return run_game(machine, options.game_args);
}

// Runs the game while `capture` (if any) follows the machine's clock: on a
// virtual clock at each of its moves, on the real clock from a thread.
int run_recording(pc::Machine& machine, const Options& options, AudioCapture* capture) {
  if (capture == nullptr) return run_with_keys(machine, options);
  if (auto* virtual_clock = dynamic_cast<pc::VirtualClock*>(&machine.clock)) {
    const int id = virtual_clock->on_advance([capture](int64_t now_us) { capture->catch_up(now_us); });
    const int status = run_with_keys(machine, options);
    virtual_clock->remove_listener(id);
    capture->catch_up(virtual_clock->now_us());
    return status;
  }
  std::atomic<bool> running{true};
  std::thread recorder([&] {
    while (running.load()) {
      capture->catch_up(machine.clock.now_us());
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  const int status = run_with_keys(machine, options);
  running = false;
  recorder.join();
  capture->catch_up(machine.clock.now_us());
  return status;
}

}  // namespace

int run_headless(const Options& options) {
  std::unique_ptr<pc::Clock> clock;
  if (options.keys_file) {
    clock = std::make_unique<pc::VirtualClock>();
  } else {
    clock = std::make_unique<pc::RealClock>();
  }
  pc::Machine machine(*clock);
  machine.files.set_data_dir(options.data_dir.value_or(default_data_dir()));
  const std::unique_ptr<pc::Gf1> card = install_card(machine, options);

  if (options.screenshot_file) {
    machine.vga.on_mode_set([&machine, &options](int old_mode, int new_mode) {
      if (old_mode == pc::Vga::kGraphicsMode && new_mode != pc::Vga::kGraphicsMode) {
        save_screenshot(machine.vga, *options.screenshot_file);
      }
    });
  }

  std::unique_ptr<AudioCapture> capture;
  if (options.audio_out_file) {
    if (!card) {
      std::fprintf(stderr, "martelo: --audio-out needs a sound card (it was switched off with --no-gus)\n");
      return kStatusUsage;
    }
    capture = std::make_unique<AudioCapture>(*card, *options.audio_out_file);
  }
  const int status = run_recording(machine, options, capture.get());
  if (capture) {
    std::string error;
    if (!capture->finish(error)) std::fprintf(stderr, "martelo: the sound was not recorded: %s\n", error.c_str());
  }

  // A run that stopped in graphics mode still leaves its picture.
  if (options.screenshot_file && machine.vga.mode() == pc::Vga::kGraphicsMode) {
    save_screenshot(machine.vga, *options.screenshot_file);
  }
  return status;
}

}  // namespace frontend
