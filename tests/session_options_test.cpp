// The platform's command-line options.
#include <gtest/gtest.h>

#include "frontend/session/options.h"

namespace {

using Action = frontend::ParsedCommandLine::Action;

frontend::ParsedCommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), "martelo");
  return frontend::parse_command_line(static_cast<int>(args.size()), args.data());
}

TEST(Options, PlatformOptionsAreTakenOffAndTheDistanceStays) {
  const auto cmd = parse({"--keys", "k.txt", "45", "--data=/d", "--screenshot", "s.png", "--gus", "220,512"});
  ASSERT_EQ(cmd.action, Action::Run);
  const auto& o = cmd.options;
  EXPECT_EQ(o.game_args, (std::vector<std::string>{"martelo", "45"}));
  EXPECT_TRUE(o.headless);  // a key script runs headless
  EXPECT_EQ(o.keys_file, "k.txt");
  EXPECT_EQ(o.data_dir, "/d");
  EXPECT_EQ(o.screenshot_file, "s.png");
  ASSERT_TRUE(o.gus);
  EXPECT_EQ(o.gus->base_port, 0x220);
  EXPECT_EQ(o.gus->memory_kb, 512u);
}

TEST(Options, DefaultsAndSwitches) {
  auto o = parse({}).options;
  EXPECT_FALSE(o.headless);
  ASSERT_TRUE(o.gus);
  EXPECT_EQ(o.gus->base_port, 0x240);
  EXPECT_EQ(o.gus->memory_kb, 1024u);
  EXPECT_FALSE(o.key_repeat) << "a held key is one press unless asked";
  EXPECT_TRUE(parse({"--typematic"}).options.key_repeat);
  EXPECT_TRUE(o.legend) << "who is who, unless asked";
  EXPECT_FALSE(parse({"--no-legend"}).options.legend);
  o = parse({"--no-gus", "--headless", "--no-repeat", "--audio-out", "a.wav"}).options;
  EXPECT_FALSE(o.gus);
  EXPECT_TRUE(o.headless);
  EXPECT_FALSE(o.key_repeat);
  EXPECT_EQ(o.audio_out_file, "a.wav");
}

TEST(Options, NegativeNumbersAndArgumentsAfterDoubleDashGoToTheGame) {
  EXPECT_EQ(parse({"-1"}).options.game_args, (std::vector<std::string>{"martelo", "-1"}));
  EXPECT_EQ(parse({"--", "--help"}).options.game_args, (std::vector<std::string>{"martelo", "--help"}));
}

TEST(Options, HelpVersionAndErrors) {
  EXPECT_EQ(parse({"--help"}).action, Action::Help);
  EXPECT_EQ(parse({"-h"}).action, Action::Help);
  EXPECT_EQ(parse({"--terminal", "-h"}).action, Action::Help);
  EXPECT_EQ(parse({"--", "-h"}).options.game_args, (std::vector<std::string>{"martelo", "-h"}));
  EXPECT_EQ(parse({"--version"}).action, Action::Version);
  const std::pair<std::vector<const char*>, const char*> errors[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--keys"}, "--keys needs a value"},
      {{"--help=1"}, "unknown option --help=1"},
      {{"--gus", "2x0"}, "--gus: the base port"},
      {{"--gus", "215"}, "--gus: the base port"},
      {{"--gus", "300"}, "--gus: the base port"},
      {{"--gus", "2C0"}, "--gus: the base port"},  // no card could be set there
      {{"--gus", "240,100"}, "--gus: the card memory"},
      {{"--gus", "240,"}, "--gus: the card memory"},
      {{"30", "40"}, "one race distance at most, not \"30\" and \"40\""},
      {{"30", "--", "x"}, "one race distance at most"},
      {{"--headless", "--terminal"}, "--headless and --terminal are two different modes"},
      {{"--keys", "k.txt", "--terminal"}, "--keys plays a key script headless; it cannot go with --terminal"},
      {{"--audio-out", "a.wav"}, "--audio-out records the sound card in the headless mode only"},
      {{"--terminal", "--audio-out", "a.wav"}, "--audio-out records the sound card in the headless mode only"},
  };
  for (const auto& [args, message] : errors) {
    const auto cmd = parse(args);
    EXPECT_EQ(cmd.action, Action::Error);
    EXPECT_EQ(cmd.error.rfind(message, 0), 0u) << cmd.error;
  }
}

}  // namespace
