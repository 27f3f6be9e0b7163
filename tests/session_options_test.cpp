// The platform's command-line options, and the history file they choose.
#include <gtest/gtest.h>

#include "frontend/session/options.h"
#include "frontend/session/race_reports.h"
#include "support/scoped_env.h"

namespace {

using Action = frontend::ParsedCommandLine::Action;

// "martelo" is put in as argv[0], so cases list only what follows it, and game_args always starts
// with it. The pointers are string literals, so they outlive the parse.
frontend::ParsedCommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), "martelo");
  return frontend::parse_command_line(static_cast<int>(args.size()), args.data());
}

TEST(Options, PlatformOptionsAreTakenOffAndTheDistanceStays) {
  // Eight arguments are given here, but only "45" is left for the game. "--data=/d" shows the form
  // with "=", and "220,512" is the base port in hexadecimal followed by the memory in KB.
  const auto cmd = parse({"--keys", "k.txt", "45", "--data=/d", "--screenshot", "s.png", "--gus", "220,512"});
  ASSERT_EQ(cmd.action, Action::Run);
  const auto& o = cmd.options;
  EXPECT_EQ(o.game_args, (std::vector<std::string>{"martelo", "45"}));
  // --headless is not given, but --keys alone turns it on.
  EXPECT_TRUE(o.headless);  // a key script runs headless
  EXPECT_EQ(o.keys_file, "k.txt");
  EXPECT_EQ(o.data_dir, "/d");
  EXPECT_EQ(o.screenshot_file, "s.png");
  ASSERT_TRUE(o.gus);
  // "220" is read as hexadecimal, so the port is 0x220 (544), not 220.
  EXPECT_EQ(o.gus->base_port, 0x220);
  EXPECT_EQ(o.gus->memory_kb, 512u);
}

TEST(Options, DefaultsAndSwitches) {
  // `o` is reused below for the options of later command lines.
  auto o = parse({}).options;
  EXPECT_FALSE(o.headless);
  ASSERT_TRUE(o.gus);
  EXPECT_EQ(o.gus->base_port, 0x240);
  EXPECT_EQ(o.gus->memory_kb, 1024u);
  EXPECT_FALSE(o.key_repeat) << "a held key is one press unless asked";
  EXPECT_TRUE(parse({"--typematic"}).options.key_repeat);
  EXPECT_TRUE(o.legend) << "who is who, unless asked";
  EXPECT_FALSE(parse({"--no-legend"}).options.legend);
  EXPECT_FALSE(o.check_keys);
  EXPECT_TRUE(parse({"--check-keys", "--terminal"}).options.check_keys);
  EXPECT_FALSE(parse({}).options.cp437_output);
  EXPECT_TRUE(parse({"--cp437"}).options.cp437_output);
  // --names is accepted both as a separate value and after "=", and it can repeat. Comma-separated
  // pairs accumulate in order, and the key names include "space" and "F11".
  o = parse({"--party", "--names", "a=Ana,space=Bo", "--names=F11=Zé"}).options;
  EXPECT_TRUE(o.party);
  EXPECT_EQ(o.names, (std::vector<std::pair<std::string, std::string>>{{"a", "Ana"}, {"space", "Bo"}, {"F11", "Zé"}}));
  o = parse({"--no-gus", "--headless", "--no-repeat", "--audio-out", "a.wav"}).options;
  EXPECT_FALSE(o.gus);
  EXPECT_TRUE(o.headless);
  EXPECT_FALSE(o.key_repeat);
  EXPECT_EQ(o.audio_out_file, "a.wav");
}

TEST(Options, NegativeNumbersAndArgumentsAfterDoubleDashGoToTheGame) {
  // "-1" is not taken as an unknown option; it goes to the game like a distance. After "--", even
  // "--help" goes to the game.
  EXPECT_EQ(parse({"-1"}).options.game_args, (std::vector<std::string>{"martelo", "-1"}));
  EXPECT_EQ(parse({"--", "--help"}).options.game_args, (std::vector<std::string>{"martelo", "--help"}));
}

TEST(Options, HelpVersionAndErrors) {
  EXPECT_EQ(parse({"--help"}).action, Action::Help);
  EXPECT_EQ(parse({"-h"}).action, Action::Help);
  // -h asks for help even after another option, but after "--" it goes to the game (next line).
  EXPECT_EQ(parse({"--terminal", "-h"}).action, Action::Help);
  EXPECT_EQ(parse({"--", "-h"}).options.game_args, (std::vector<std::string>{"martelo", "-h"}));
  EXPECT_EQ(parse({"--version"}).action, Action::Version);
  // Each message is checked as a prefix only. "--gus: the base port" therefore stands for longer
  // text, and the four refused ports ("2x0", "215", "300", "2C0") share it.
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
      {{"--headless", "--terminal"}, "--headless and --terminal are two different modes"},
      {{"--keys", "k.txt", "--terminal"}, "--keys plays a key script headless; it cannot go with --terminal"},
      {{"--audio-out", "a.wav"}, "--audio-out records the sound card in the headless mode only"},
      {{"--terminal", "--audio-out", "a.wav"}, "--audio-out records the sound card in the headless mode only"},
      {{"--check-keys", "--headless"}, "--check-keys needs a window or a terminal"},
      {{"--keys", "k.txt", "--check-keys"}, "--check-keys needs a window or a terminal"},
      {{"--names", "a=Ana"}, "--names names the players of a --party"},
      {{"--party", "--names", "a"}, "--names: \"a\" is not KEY=NAME"},
      {{"--party", "--names", "Nokey=Bo"}, "--names: no key is called \"Nokey\""},
      {{"--party", "--names"}, "--names needs a value"},
      {{"--party", "--check-keys"}, "--party and --check-keys are two different screens"},
  };
  for (const auto& [args, message] : errors) {
    const auto cmd = parse(args);
    EXPECT_EQ(cmd.action, Action::Error);
    // Checking with rfind at position 0 passes only when the error starts with the listed text.
    EXPECT_EQ(cmd.error.rfind(message, 0), 0u) << cmd.error;
  }
}

// The distance as the game converts it (a decimal long integer, kept to 16
// bits): refused only when it makes no race; read otherwise than written, or
// followed by arguments the game ignores, it is noted.
struct DistanceCase {
  const char* name;
  std::vector<const char*> args;
  // An empty refusal marks a case that runs; `notes` are checked only then.
  const char* refusal;             // "" when it runs
  std::vector<std::string> notes;  // when it runs
};

std::ostream& operator<<(std::ostream& out, const DistanceCase& c) { return out << c.name; }

// A refusal is this text, followed by the argument as typed and a closing quote (see the last
// check of the test).
const char kRefused[] = "the race distance must be a whole number of hits from 1 to 32766, not \"";

// Worked numbers: 65541 − 65536 = 5, so it races 5 hits with a note, but 65536 keeps 0 and is
// refused. 32768 is negative as a signed 16-bit value, and -65531 + 65536 = 5 is still refused
// because the number typed is negative. "0", "5" is refused, which shows that a refused distance
// gets no note about the argument after it.
const DistanceCase kDistances[] = {
    {"Plain", {"30"}, "", {}},
    {"LeadingZeros", {"007"}, "", {}},
    {"Largest", {"32766"}, "", {}},
    {"PlusSign", {"+5"}, "", {"the race distance \"+5\" is read as the game reads it: 5 hits"}},
    {"LeadingBlank", {" 5"}, "", {"the race distance \" 5\" is read as the game reads it: 5 hits"}},
    {"DigitsThenWord", {"12abc"}, "", {"the race distance \"12abc\" is read as the game reads it: 12 hits"}},
    {"KeptTo16Bits", {"65541"}, "", {"the race distance \"65541\" is read as the game reads it: 5 hits"}},
    {"TheRestIgnored", {"5", "6"}, "", {"the game takes one argument, the race distance; it ignores \"6\""}},
    {"TheRestAfterDoubleDash",
     {"5", "--", "x", "--help"},
     "",
     {"the game takes one argument, the race distance; it ignores \"x\" \"--help\""}},
    {"Zero", {"0"}, kRefused, {}},
    {"Negative", {"-5"}, kRefused, {}},
    {"NegativeWhoseLowBitsWouldRace", {"-65531"}, kRefused, {}},
    {"Word", {"abc"}, kRefused, {}},
    {"Empty", {""}, kRefused, {}},
    {"LowBitsZero", {"65536"}, kRefused, {}},
    {"WrapsTheFinisher", {"32767"}, kRefused, {}},
    {"LowBitsNegative", {"32768"}, kRefused, {}},
    {"BeyondALong", {"99999999999999999999"}, kRefused, {}},
    {"ARefusedDistanceWithMore", {"0", "5"}, kRefused, {}},
};

class DistanceArgument : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(DistanceArgument, RunsAsTheGameWouldOrIsRefused) {
  const DistanceCase& c = GetParam();
  const auto cmd = parse(c.args);
  if (std::string(c.refusal).empty()) {
    ASSERT_EQ(cmd.action, Action::Run) << cmd.error;
    // The whole list of notes is compared, so an empty list proves that nothing was noted.
    EXPECT_EQ(cmd.notes, c.notes);
    // Even a distance that is read differently reaches the game unchanged, for example "+5" stays
    // "+5". at() throws if the game received no argument.
    EXPECT_EQ(cmd.options.game_args.at(1), c.args[0]) << "the game gets its argument as typed";
  } else {
    ASSERT_EQ(cmd.action, Action::Error);
    // Unlike the error table above, this check needs the whole message to match, not just a
    // prefix.
    EXPECT_EQ(cmd.error, kRefused + std::string(c.args[0]) + "\"");
  }
}

INSTANTIATE_TEST_SUITE_P(Options, DistanceArgument, ::testing::ValuesIn(kDistances),
                         [](const auto& info) { return std::string(info.param.name); });

struct RecordCase {
  const char* name;
  std::vector<const char*> args;
  // "default" is a marker, not a file name; the test maps it to the path under XDG_DATA_HOME.
  const char* history;  // "" for none; "default" for the user's data folder's
  const char* chart;    // "" for none
};

// Rows show that the last of --record and --no-record wins, that --keys keeps no history unless
// --record asks for it, and that --chart does not depend on the history.
const RecordCase kRecords[] = {
    {"ByDefaultInTheDataFolder", {}, "default", ""},
    {"RecordChoosesTheFile", {"--record", "r.csv"}, "r.csv", ""},
    {"NoRecordKeepsNone", {"--no-record"}, "", ""},
    {"TheLastOfThemCounts", {"--no-record", "--record=r.csv"}, "r.csv", ""},
    {"NoRecordAfterRecord", {"--record", "r.csv", "--no-record"}, "", ""},
    {"AKeyScriptsRacesAreNotKept", {"--keys", "k.txt"}, "", ""},
    {"UnlessRecordAsks", {"--keys", "k.txt", "--record", "r.csv"}, "r.csv", ""},
    {"ChartWithNoRecord", {"--no-record", "--chart", "c.png"}, "", "c.png"},
};

class RecordOptions : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordOptions, ChooseTheHistoryAndTheChart) {
  // With XDG_DATA_HOME at "/srv/data", the default history is "/srv/data/martelo/races.csv".
  const testing_support::ScopedEnv data_home("XDG_DATA_HOME", "/srv/data");
  const auto cmd = parse(GetParam().args);
  ASSERT_EQ(cmd.action, Action::Run) << cmd.error;
  const auto history = frontend::history_file(cmd.options);
  const std::string expected = GetParam().history;
  if (expected.empty()) {
    // gtest evaluates the streamed message only when the check fails, so `*history` is read only
    // when a history exists.
    EXPECT_FALSE(history) << *history;
  } else {
    EXPECT_EQ(history, expected == "default" ? "/srv/data/martelo/races.csv" : expected);
  }
  // value_or("") lets an absent chart compare equal to a row's "".
  EXPECT_EQ(cmd.options.chart_file.value_or(""), GetParam().chart);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, RecordOptions, ::testing::ValuesIn(kRecords),
                         [](const auto& info) { return std::string(info.param.name); });

// Each option is given as the last argument, with nothing after it to be its value.
TEST(Options, RecordAndChartNeedAFile) {
  for (const char* option : {"--record", "--chart"}) {
    const auto cmd = parse({option});
    EXPECT_EQ(cmd.action, Action::Error);
    // Unlike the table in HelpVersionAndErrors, this error must match exactly.
    EXPECT_EQ(cmd.error, std::string(option) + " needs a value");
  }
}

}  // namespace
