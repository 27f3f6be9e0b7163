// What the program adds to a session (the phones' server, charts, PNG
// pictures): a session without them runs the game and does without.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "frontend/buzzers/phone_buzzers.h"
#include "frontend/session/native_extras.h"
#include "frontend/session/session.h"
#include "pc/clock.h"
#include "support/temp_dir.h"

namespace {

// Options asking for phones as buzzers on a free local port, with gus cleared and only the program
// name as argument.
frontend::Options options_with_phones() {
  frontend::Options options;
  options.gus.reset();
  options.game_args = {"martelo"};
  options.buzzers = frontend::BuzzerSetting{0, "127.0.0.1"};  // any free port, this host only
  return options;
}

// Rewinds first, since writing left the file's position at its end.
std::string text_of(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(SessionExtras, WithoutAPhoneServerBuzzersAreRefused) {
  const frontend::Options options = options_with_phones();
  pc::VirtualClock clock;
  try {
    // A session built without extras has no phone server, so asking for buzzers must throw from
    // the constructor.
    frontend::Session session(options, clock);
    FAIL() << "a session with no server took --buzzers";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "phones as buzzers need the native program (this build has no server)");
  }
}

TEST(SessionExtras, TheNativeProgramsServerListensAndIsAnnounced) {
  const frontend::Options options = options_with_phones();
  pc::VirtualClock clock;
  std::FILE* out = std::tmpfile();
  {
    frontend::Session session(options, clock, out, frontend::native_extras());
    ASSERT_NE(session.phones(), nullptr);
    // Port 0 asked for any free port, so a nonzero port shows one was bound.
    EXPECT_NE(session.phones()->server().port(), 0);
  }
  EXPECT_EQ(text_of(out).rfind("Phones as buzzers: open http://127.0.0.1:", 0), 0u) << text_of(out);
  std::fclose(out);
}

TEST(SessionExtras, WithoutPngNoScreenshotIsSavedAndItIsSaid) {
  testing_support::TempDir dir;
  frontend::Options options;
  options.gus.reset();
  pc::VirtualClock clock;
  // Without native extras the screenshot is refused, the refusal is reported on standard error and
  // no file is created.
  frontend::Session session(options, clock);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(session.save_screenshot(dir / "shot.png"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "martelo: screenshot not saved: this build writes no PNG pictures\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));

  // The same options with native_extras do write the PNG.
  frontend::Session native(options, clock, stdout, frontend::native_extras());
  EXPECT_TRUE(native.save_screenshot(dir / "shot.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
}

}  // namespace
