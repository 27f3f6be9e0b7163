/*
 * Turns the program's arguments into Options and checks them before anything is opened.
 * parse_command_line walks argv once: options starting with "--" set fields of result.options, and
 * every other argument goes into game_args after the program's name. A run that is not asking for
 * help or the version then goes through check_combination, which checks the race distance and
 * refuses options that cannot be used together. The result carries the action, the first refusal's
 * message and any notes. check_named_paths is separate and looks at the files and folders that
 * were named, returning the first problem or an empty string.
 */
#include "frontend/session/options.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <system_error>

#include "frontend/party/player_names.h"
#include "frontend/party/roster.h"
#include "game/race/race.h"

namespace frontend {

namespace {

// The one base port of the card's jumpers that the game's driver refuses.
constexpr uint16_t kBaseTheGameSkips = 0x210;

// Reads the whole of `text` as an unsigned number in `base`. It fails on empty text, trailing
// characters, a sign or prefix such as "+" or "0x", and values too large for unsigned long. For
// example, "240" in base 16 gives 0x240, while "240h" fails because ptr stops before the end.
bool parse_number(const std::string& text, int base, unsigned long& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
  return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

// Reads "BASE" or "BASE,MEMORY". When there is no comma, substr(0, npos) is the whole text and
// memory_kb keeps GusSetting's default. "240,512" gives port 0x240 and 512 KB. "240," is refused,
// because the empty memory text does not parse.
std::optional<GusSetting> parse_gus_setting(const std::string& text, std::string& error) {
  GusSetting setting;
  const auto comma = text.find(',');
  const std::string base_text = text.substr(0, comma);
  unsigned long base = 0;
  // The step rule turns away values such as 245 (0x245 % 0x10 == 5). 210 passes here and is only
  // noted by the caller.
  if (!parse_number(base_text, 16, base) || base < 0x200 || base > 0x280 || base % 0x10 != 0) {
    error = "--gus: the base port must be hexadecimal, from 200 to 280 in steps of 10 (for instance 240)";
    return std::nullopt;
  }
  // The range check above keeps the value at 0x280 or less, so the narrowing cast cannot lose
  // bits.
  setting.base_port = static_cast<uint16_t>(base);
  if (comma != std::string::npos) {
    unsigned long memory = 0;
    if (!parse_number(text.substr(comma + 1), 10, memory) ||
        (memory != 256 && memory != 512 && memory != 768 && memory != 1024)) {
      error = "--gus: the card memory must be 256, 512, 768 or 1024 (KB)";
      return std::nullopt;
    }
    setting.memory_kb = static_cast<uint32_t>(memory);
  }
  return setting;
}

namespace {

// The game's arguments: the race distance, converted as the game converts
// it, is refused here when it makes no race, before anything is opened for
// nothing; the game itself takes it from its own first argument. What the
// game reads otherwise than it was written, and what it ignores, is noted.
std::string check_game_args(const std::vector<std::string>& args, std::vector<std::string>& notes) {
  // With no distance argument there is nothing to check, and the game uses its own default.
  if (args.size() < 2) return {};
  const std::string& text = args[1];
  int16_t distance = 0;
  if (!race::parse_distance(text.c_str(), &distance)) return race::distance_refusal(text.c_str());
  // A note is added unless the text is plain decimal digits whose value, with leading zeros
  // removed, is exactly the distance read. "030" gives no note, since "30" matches 30. A text of
  // only zeros also gets a note, because digits is npos.
  const auto digits = text.find_first_not_of('0');
  if (text.find_first_not_of("0123456789") != std::string::npos || digits == std::string::npos ||
      text.substr(digits) != std::to_string(distance)) {
    notes.push_back("the race distance \"" + text + "\" is read as the game reads it: " + std::to_string(distance) +
                    " hits");
  }
  // Every argument after the distance is listed, each one quoted, in a single note.
  if (args.size() > 2) {
    std::string ignored;
    for (std::size_t i = 2; i < args.size(); ++i) ignored += " \"" + args[i] + "\"";
    notes.push_back("the game takes one argument, the race distance; it ignores" + ignored);
  }
  return {};
}

// Options that each make sense alone but not together, and the game's
// arguments. A key script runs on a virtual clock, headless.
ParsedCommandLine check_combination(ParsedCommandLine result, bool keys_given) {
  Options& o = result.options;
  // Returns a copy of result marked as an Error, so each check can end the function with `return
  // fail(...)`.
  auto fail = [&result](std::string message) {
    result.action = ParsedCommandLine::Action::Error;
    result.error = std::move(message);
    return result;
  };
  // The game's arguments are checked first, so a bad distance is reported before any conflict
  // between options.
  if (std::string refusal = check_game_args(o.game_args, result.notes); !refusal.empty()) return fail(refusal);
  // keys_given tells --keys apart from --headless (--keys sets headless too), so the refusal names
  // the option that was actually given. It is tested before the --headless/--terminal check for
  // that reason.
  if (keys_given && o.terminal) return fail("--keys plays a key script headless; it cannot go with --terminal");
  if (o.headless && o.terminal) return fail("--headless and --terminal are two different modes: choose one");
  // --keys sets headless, so a key script with --audio-out passes this check.
  if (o.audio_out_file && !o.headless) {
    return fail("--audio-out records the sound card in the headless mode only (with --headless or --keys)");
  }
  if (o.check_keys && o.headless) return fail("--check-keys needs a window or a terminal, not --headless or --keys");
  if (!o.names.empty() && !o.party) return fail("--names names the players of a --party");
  if (o.party && o.check_keys) return fail("--party and --check-keys are two different screens: choose one");
  // Each KEY in --names must be a key name the party knows. The first unknown one ends the checks.
  for (const auto& [key, name] : o.names) {
    if (!party::key_called(key)) return fail("--names: no key is called \"" + key + "\"");
  }
  return result;
}

}  // namespace

// Options may appear anywhere among the game's arguments and are read in order, so a later flag
// overrides an earlier one. "-h", --help and --version only set the action and parsing goes on, so
// an unknown option later still produces an Error.
ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
  ParsedCommandLine result;
  Options& o = result.options;
  // game_args[0] is the program's name, with "martelo" used when argv gives none.
  o.game_args.emplace_back(argc > 0 && argv[0] != nullptr ? argv[0] : "martelo");
  auto fail = [&result](std::string message) {
    result.action = ParsedCommandLine::Action::Error;
    result.error = std::move(message);
    return result;
  };

  bool options_ended = false;
  bool keys_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!options_ended && arg == "-h") {
      result.action = ParsedCommandLine::Action::Help;
      continue;
    }
    // Anything shorter than two characters or not starting with "--" is a game argument, such as
    // "-x", "-" or "25". So is everything after "--".
    if (options_ended || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      o.game_args.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    // Options with a value take it from "--name=value" or the next argument.
    std::string name = arg;
    std::optional<std::string> value;
    // The name is split at the first '=', so "--names=a=Ana" has the value "a=Ana". "--data="
    // gives an empty value, which the value-taking options refuse.
    if (const auto eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    // Without "=value", take_value uses the next argument and moves i past it, whatever that
    // argument is. "--data --headless" therefore takes "--headless" as the folder.
    auto take_value = [&]() -> std::optional<std::string> {
      if (value) return value;
      if (i + 1 < argc) return std::string(argv[++i]);
      return std::nullopt;
    };
    // Flags refuse any "=value". "--headless=1" matches no branch and is reported as an unknown
    // option.
    auto needs_no_value = [&]() { return !value.has_value(); };

    if (name == "--help" && needs_no_value()) {
      result.action = ParsedCommandLine::Action::Help;
    } else if (name == "--version" && needs_no_value()) {
      result.action = ParsedCommandLine::Action::Version;
    } else if (name == "--headless" && needs_no_value()) {
      o.headless = true;
    } else if (name == "--terminal" && needs_no_value()) {
      o.terminal = true;
    } else if (name == "--typematic" && needs_no_value()) {
      o.key_repeat = true;
    } else if (name == "--no-repeat" && needs_no_value()) {
      o.key_repeat = false;  // the default now; kept so that old command lines still run
    } else if (name == "--no-legend" && needs_no_value()) {
      o.legend = false;
    } else if (name == "--no-record" && needs_no_value()) {
      // This also forgets a --record FILE given earlier. A later --record turns recording back on.
      o.record = false;
      o.record_file.reset();
    } else if (name == "--no-gus" && needs_no_value()) {
      o.gus.reset();
    } else if (name == "--cp437" && needs_no_value()) {
      o.cp437_output = true;
    } else if (name == "--check-keys" && needs_no_value()) {
      o.check_keys = true;
    } else if (name == "--party" && needs_no_value()) {
      o.party = true;
    } else if (name == "--no-tags" && needs_no_value()) {
      o.tags = false;
    } else if (name == "--names") {
      const auto v = take_value();
      if (!v || v->empty()) return fail("--names needs a value: KEY=NAME,KEY=NAME ...");
      std::string error;
      const auto names = party::parse_names(*v, error);
      if (!names) return fail("--names: " + error);
      for (const party::NameForKey& n : *names) o.names.emplace_back(n.key, n.name);
    } else if (name == "--buzzers" && needs_no_value()) {
      // A setting already made by --buzzers-port or --buzzers-bind is kept.
      if (!o.buzzers) o.buzzers = BuzzerSetting{};
    } else if (name == "--buzzers-port" || name == "--buzzers-bind") {
      const auto v = take_value();
      if (!v || v->empty()) return fail(name + " needs a value");
      if (!o.buzzers) o.buzzers = BuzzerSetting{};
      if (name == "--buzzers-bind") {
        o.buzzers->bind_address = *v;
      } else {
        unsigned long port = 0;
        // Port 0 is accepted, as the message says. Anything above 65535, or text that is not plain
        // digits, is refused before the cast.
        if (!parse_number(*v, 10, port) || port > 65535)
          return fail("--buzzers-port: a port from 0 (any free one) to 65535");
        o.buzzers->port = static_cast<uint16_t>(port);
      }
    } else if (name == "--keys" || name == "--data" || name == "--screenshot" || name == "--audio-out" ||
               name == "--gus" || name == "--record" || name == "--chart") {
      const auto v = take_value();
      if (!v || v->empty()) return fail(name + " needs a value");
      if (name == "--keys") {
        o.keys_file = *v;
        // --keys implies headless. keys_given records that it was this option, for
        // check_combination.
        o.headless = true;
        keys_given = true;
      } else if (name == "--data") {
        o.data_dir = *v;
      } else if (name == "--screenshot") {
        o.screenshot_file = *v;
      } else if (name == "--audio-out") {
        o.audio_out_file = *v;
      } else if (name == "--record") {
        o.record = true;
        o.record_file = *v;
      } else if (name == "--chart") {
        o.chart_file = *v;
      } else {
        std::string error;
        auto setting = parse_gus_setting(*v, error);
        if (!setting) return fail(error);
        o.gus = setting;
        // Base 210h is accepted as a valid card setting, but the note warns that the race will be
        // silent.
        if (setting->base_port == kBaseTheGameSkips) {
          result.notes.emplace_back(
              "--gus 210: the game never looks for a card at 210h (it tries 200h to 280h but that one), so the race "
              "will be silent");
        }
      }
    } else {
      return fail("unknown option " + arg + " (see --help)");
    }
  }
  // Help and Version skip the combination checks, so conflicting options do not stop the help text
  // from being shown.
  if (result.action != ParsedCommandLine::Action::Run) return result;
  return check_combination(result, keys_given);
}

// Checks are made with an error_code, so a path that cannot be looked up reads as missing rather
// than throwing.
std::string check_named_paths(const Options& options) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (options.data_dir) {
    const fs::file_status st = fs::status(*options.data_dir, ec);
    // A status that could not be read counts as not existing, so this message also covers
    // unreadable paths.
    if (!fs::exists(st)) return "--data " + options.data_dir->string() + ": no such directory";
    if (!fs::is_directory(st)) return "--data " + options.data_dir->string() + ": not a directory";
  }
  if (options.record_file) {
    // Races are appended to it and charts drawn beside it: a regular file,
    // or one to be made in a folder.
    const std::string named = "--record " + options.record_file->string() + ": ";
    const fs::file_status st = fs::status(*options.record_file, ec);
    if (fs::is_directory(st)) return named + "a directory, not a history file";
    if (fs::exists(st) && !fs::is_regular_file(st)) return named + "not a regular file, so no history is kept";
    // errno is the one set by access, read straight after the failed call.
    if (fs::exists(st) && access(options.record_file->c_str(), W_OK) != 0) {
      return named + "cannot be written (" + std::generic_category().message(errno) + ")";
    }
    // A record file that does not exist yet is accepted. A bare file name has an empty parent and
    // is made in the working folder. Its folder is refused only when it exists and is not a
    // directory. A folder that does not exist yet is not refused here.
    const fs::path folder = options.record_file->parent_path();
    if (!fs::exists(st) && !folder.empty() && fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
      return named + folder.string() + " is not a directory";
    }
  }
  if (options.keys_file) {
    const fs::file_status st = fs::status(*options.keys_file, ec);
    // A key script must exist and must not be a directory. Other kinds of file are not refused
    // here.
    if (!fs::exists(st)) return "--keys " + options.keys_file->string() + ": no such file";
    if (fs::is_directory(st)) return "--keys " + options.keys_file->string() + ": a directory, not a key script";
  }
  return {};
}

// Describes every option that parse_command_line accepts. An option added there needs its line
// here too.
std::string usage_text() {
  return "Usage: martelo [options] [distance]\n"
         "\n"
         "A key-mashing race for up to 20 players on one keyboard. The distance is\n"
         "the number of hits to the finish (1 to 32766, 30 when left out).\n"
         "\n"
         "Options:\n"
         "  --headless           play without a window, on the console (standard\n"
         "                       input and output)\n"
         "  --terminal           play in the terminal, the race drawn with coloured\n"
         "                       characters\n"
         "  --keys FILE          take the key presses from a key script and run on\n"
         "                       a virtual clock (implies --headless, so not with\n"
         "                       --terminal); each line is\n"
         "                       \"T KEY\": T the time in milliseconds, KEY one\n"
         "                       character or <Esc>, <Enter>, <Space>, <Backspace>,\n"
         "                       <Tab>, <Up>, <Down>, <Left>, <Right>, <Home>, <End>,\n"
         "                       <PgUp>, <PgDn>, <Ins>, <Del>, <F1> ... <F12>,\n"
         "                       <Buzzer1> ... <Buzzer48>;\n"
         "                       # starts a comment\n"
         "  --data DIR           where the game's pictures and sounds are\n"
         "  --screenshot FILE    save the race picture as PNG when the race ends\n"
         "  --audio-out FILE     record what the sound card played as WAV (in the\n"
         "                       headless mode only: with --headless or --keys)\n"
         "  --gus BASE,MEMORY    the emulated UltraSound card: base port (hex) and\n"
         "                       memory in KB; default 240,1024\n"
         "  --no-gus             a PC without a sound card\n"
         "  --typematic          a held key repeats at the PC's rate, as on the\n"
         "                       original PC (window); without it a held key is one\n"
         "                       press. In the terminal a held key is one press\n"
         "                       where the terminal reports key events (the kitty\n"
         "                       keyboard protocol: kitty, foot, WezTerm, Ghostty\n"
         "                       ...); elsewhere its own repeats count as hits\n"
         "  --no-legend          no legend beside the race (each lane's key and\n"
         "                       each finisher's place; window and terminal)\n"
         "  --record FILE        append every race to this CSV file (one row a\n"
         "                       player), its chart beside it; by default\n"
         "                       $XDG_DATA_HOME/martelo/races.csv (~/.local/share),\n"
         "                       except for a key script's races\n"
         "  --no-record          keep no history (nor charts beside it)\n"
         "  --chart FILE         draw the race's chart into this PNG file (the next\n"
         "                       races of the sitting into FILE-2.png, FILE-3.png ...)\n"
         "  --buzzers            phones join as players' buzzers: a web page on the\n"
         "                       local network, its address and QR code shown\n"
         "  --buzzers-port N     the buzzers' web server port (default 8079; 0: any\n"
         "                       free port); implies --buzzers\n"
         "  --buzzers-bind ADDR  the address it listens on (default 0.0.0.0, every\n"
         "                       interface); implies --buzzers\n"
         "  --cp437              the console's copy on standard output in the game's\n"
         "                       own bytes (code page 437) rather than UTF-8, to\n"
         "                       compare byte for byte with the original's output\n"
         "  --party              a party: a lobby where players join with their key\n"
         "                       (phones with a name), then the game's own setup\n"
         "                       answered for the host\n"
         "  --names KEY=NAME,... the names players get when they join with a key,\n"
         "                       for instance a=Ana,l=Luis,Space=Bo (with --party)\n"
         "  --no-tags            no name tags over the runners (window, page)\n"
         "  --check-keys         a screen that lights every key held at once (and\n"
         "                       every buzzer pressed), to find keys the keyboard\n"
         "                       takes together; Esc leaves it\n"
         "  -h, --help, --version\n"
         "\n"
         "--headless and --terminal are two modes: one at most. Without either,\n"
         "a window opens (the terminal when there is no display).\n"
         "\n"
         "Exit status: 0 the race ended, 1 a picture or palette cannot be used,\n"
         "2 the command line was refused, 3 the keys ran out while the game\n"
         "waited for one, 4 the window was closed, 5 the output was closed,\n"
         "6 the screenshot, the recording, the history or a chart could not be\n"
         "saved.\n";
}

std::string version_text() { return "martelo 0.1.0\n"; }

}  // namespace frontend
