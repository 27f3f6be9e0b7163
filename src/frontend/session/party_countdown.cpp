#include "frontend/session/party_countdown.h"

#include "frontend/party/setup_answers.h"
#include "pc/machine.h"

namespace frontend {

namespace {
// The pause is taken in slices, so that a window closed during the
// countdown is not kept waiting for it.
constexpr int64_t kSliceMs = 50;
constexpr int kFirstCount = 3;

// False when the machine was switched off during the pause.
bool pause_step(pc::Machine& machine) {
  for (int64_t waited = 0; waited < kCountdownStepMs; waited += kSliceMs) {
    if (machine.keyboard.powered_off()) return false;
    machine.clock.pause_ms(kSliceMs);
  }
  return !machine.keyboard.powered_off();
}

void show(PartyWatch& watch, int count) {
  watch.update([count](PartyView& view) {
    view.stage = PartyStage::Countdown;
    view.countdown = count;
  });
}

}  // namespace

void run_countdown(pc::Machine& machine, PartyWatch& watch) {
  for (int count = kFirstCount; count > 0; --count) {
    show(watch, count);
    if (!pause_step(machine)) return;
  }
  show(watch, 0);
  machine.keyboard.discard_pending();
  machine.keyboard.push(party::kTitleKey.key_code());
  watch.update([](PartyView& view) { view.stage = PartyStage::Race; });
}

}  // namespace frontend
