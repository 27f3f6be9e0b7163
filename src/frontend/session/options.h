// The platform's command-line options. They are taken off the command line
// before the game sees it; what is left is the game's own (its first
// argument is the race distance).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace frontend {

struct GusSetting {
  uint16_t base_port = 0x240;
  uint32_t memory_kb = 1024;
};

// Phones as buzzers: the web server's port and the address it listens on.
struct BuzzerSetting {
  uint16_t port = 8079;
  std::string bind_address = "0.0.0.0";  // every interface
};

struct Options {
  bool headless = false;
  bool terminal = false;
  // A held key repeats at the PC's typematic rate; off, a held key is one
  // press (fair for a race).
  bool key_repeat = false;
  // Who is who: each lane's key and each finisher's place beside the race.
  bool legend = true;
  std::optional<std::filesystem::path> keys_file;
  std::optional<std::filesystem::path> data_dir;
  std::optional<std::filesystem::path> screenshot_file;
  std::optional<std::filesystem::path> audio_out_file;
  std::optional<GusSetting> gus = GusSetting{};  // nullopt: a PC without a sound card
  std::optional<BuzzerSetting> buzzers;          // --buzzers: phones join as players' keys
  // The races' history: --record FILE, else the user's data folder; none
  // with --no-record. A key script's races are kept only with --record.
  bool record = true;
  std::optional<std::filesystem::path> record_file;
  // --chart: the charts here rather than beside the history.
  std::optional<std::filesystem::path> chart_file;
  bool check_keys = false;  // the keyboard check instead of the game
  // The console's copy on standard output as the game's code page 437 bytes
  // rather than UTF-8.
  bool cp437_output = false;
  // --party: a lobby gathers the players before the game's own setup, which
  // it then answers for the host.
  bool party = false;
  // --no-tags: no name tags over the runners.
  bool tags = true;
  // --names KEY=NAME,...: the names guests get when they join with a key.
  std::vector<std::pair<std::string, std::string>> names;
  std::vector<std::string> game_args;  // the game's arguments, program name first
};

struct ParsedCommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  Options options;
  std::string error;               // for Action::Error
  std::vector<std::string> notes;  // for Action::Run: worth saying, not refused
};

ParsedCommandLine parse_command_line(int argc, const char* const* argv);

// The files and folders the options name, looked at before anything starts
// (a window, a sound device): what is wrong with one, or empty. A history
// (--record) must be a regular file that can be written, or one to be made.
std::string check_named_paths(const Options& options);

// "BASE,MEMORY": a hexadecimal base port from 200 to 280 (where the card's
// jumpers could put it) and 256, 512, 768 or 1024 KB of card memory; the
// memory may be left out.
std::optional<GusSetting> parse_gus_setting(const std::string& text, std::string& error);

std::string usage_text();
std::string version_text();

}  // namespace frontend
