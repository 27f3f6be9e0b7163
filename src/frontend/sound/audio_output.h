// A host sound output that plays the emulated card. Frontends without a
// sound library of their own are handed a way to start one.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace pc {
class Gf1;
}

namespace frontend {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual int rate_hz() const = 0;
  virtual int buffer_frames() const = 0;
  // The game is busy again and may start a sound: an output that went to
  // sleep while the card was silent starts again. Any thread.
  virtual void wake() = 0;
};

// Starts playing `card`; null with `error` set when no sound device answers.
using AudioStarter = std::function<std::unique_ptr<AudioOutput>(pc::Gf1& card, std::string& error)>;

}  // namespace frontend
