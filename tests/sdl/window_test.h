// A test of the window run in this process: what the run wrote on standard
// output (the test's own failures among it, as standard output is caught
// meanwhile) is shown on standard error when the test failed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "support/sdl/window_run.h"

class WindowTest : public testing::Test {
 protected:
  void TearDown() override { end(); }
  testing_support::WindowRun& start(const frontend::Options& options) {
    run_.emplace(options, MARTELO_DATA_DIR);
    return *run_;
  }
  // Ends the run (closing the window if still open) and gives standard
  // output back.
  void end() {
    if (!run_) return;
    const std::string out = run_->output();
    run_.reset();
    if (HasFailure()) std::fprintf(stderr, "--- standard output of the run ---\n%s\n", out.c_str());
  }

 private:
  std::optional<testing_support::WindowRun> run_;
};
