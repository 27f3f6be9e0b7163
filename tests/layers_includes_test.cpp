// The layers' rules, kept by the build rather than by a comment: a table of
// folder -> includes it must never have, checked over the source tree. Each
// offence is told as file:line and the include, with the rule it breaks.
//
// The layers: pc -> game -> the rooms below the session (keys, files,
// picture, sound, buzzers, party) -> session -> the frontends (headless,
// terminal, window, web). A layer includes only from layers before it; the
// libraries of one platform stay in the one folder that speaks to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Rule {
  const char* folder;   // relative to the tree's root; checked with its sub-folders
  const char* except;   // sub-folders the rule leaves out ("a|b"), or ""
  const char* include;  // regular expression on what is included ("game/race/race.h", "SDL.h")
  const char* why;
};

constexpr char kFrontends[] = "frontend/(headless|terminal|window|web)/";
constexpr char kSessionAndAbove[] = "frontend/(session|headless|terminal|window|web)/";

// clang-format off
const Rule kRules[] = {
    {"src/pc", "", "game/", "the virtual PC knows no game"},
    {"src/pc", "", "frontend/", "the virtual PC knows no frontend"},
    {"src/game", "", "frontend/", "the game reaches the host only through the PC"},
    {"src/frontend/view", "", "frontend/|game/", "the race's view is a plain record, below every room"},
    {"src/frontend/keys", "", kSessionAndAbove, "keys sit below the session"},
    {"src/frontend/files", "", kSessionAndAbove, "files sit below the session"},
    {"src/frontend/picture", "", kSessionAndAbove, "the picture sits below the session"},
    {"src/frontend/sound", "", kSessionAndAbove, "sound sits below the session"},
    {"src/frontend/buzzers", "", kSessionAndAbove, "buzzers sit below the session"},
    {"src/frontend/party", "", kSessionAndAbove, "the party sits below the session"},
    {"src/frontend/session", "", kFrontends, "the session serves every frontend and knows none"},
    {"src/frontend/headless", "", "frontend/(terminal|window|web)/", "a frontend includes no other"},
    {"src/frontend/terminal", "", "frontend/(headless|window|web)/", "a frontend includes no other"},
    {"src/frontend/window", "", "frontend/(headless|terminal|web)/", "a frontend includes no other"},
    {"src/frontend/web", "", "frontend/(headless|terminal|window)/", "a frontend includes no other"},
    {"src", "src/frontend/window/sdl", "SDL2?/|SDL[_.A-Za-z0-9]*\\.h", "SDL only in the window's platform layer"},
    {"src", "src/frontend/web", "emscripten", "Emscripten only in the page's folder"},
    {"src", "src/frontend/buzzers", "boost/", "Boost (Beast, Asio) only in the buzzers' server"},
    {"src", "src/frontend/party|src/frontend/window", "cairo",
     "cairo only in the party's charts and the window's words"},
};
// clang-format on

struct Offence {
  std::string where;  // file:line, relative to the root
  std::string line;
  std::string why;
};

bool inside(const fs::path& file, const fs::path& folder) {
  const auto [end, _] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
  return end == folder.end();
}

// Whether `file` is in one of the folders of `except` ("a|b", relative to
// `root`).
bool excepted(const fs::path& file, const fs::path& root, std::string_view except) {
  while (!except.empty()) {
    const std::size_t bar = except.find('|');
    if (inside(file, root / except.substr(0, bar))) return true;
    except = bar == std::string_view::npos ? std::string_view{} : except.substr(bar + 1);
  }
  return false;
}

bool is_source(const fs::path& file) {
  const std::string ext = file.extension().string();
  return ext == ".cpp" || ext == ".h" || ext == ".cc" || ext == ".hpp";
}

// Every include of every C++ file under `root` that a rule forbids.
std::vector<Offence> check_tree(const fs::path& root) {
  static const std::regex include_line(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::vector<Offence> offences;
  for (const Rule& rule : kRules) {
    const fs::path folder = root / rule.folder;
    if (!fs::is_directory(folder)) continue;
    const std::regex forbidden(std::string("^(") + rule.include + ")");
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file() || !is_source(entry.path())) continue;
      if (excepted(entry.path(), root, rule.except)) continue;
      files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::ifstream in(file);
      std::string text;
      for (int number = 1; std::getline(in, text); ++number) {
        std::smatch match;
        if (!std::regex_search(text, match, include_line)) continue;
        if (!std::regex_search(match[1].str(), forbidden)) continue;
        offences.push_back({fs::relative(file, root).string() + ":" + std::to_string(number), text, rule.why});
      }
    }
  }
  return offences;
}

std::string describe(const std::vector<Offence>& offences) {
  std::string text;
  for (const Offence& o : offences) text += o.where + ": " + o.line + "   (" + o.why + ")\n";
  return text;
}

TEST(LayerIncludes, TheTreeKeepsEveryRule) {
  const fs::path root = MARTELO_SOURCE_DIR;
  ASSERT_TRUE(fs::is_directory(root / "src/game")) << root;
  const std::vector<Offence> offences = check_tree(root);
  EXPECT_TRUE(offences.empty()) << "includes across the layers' rules:\n" << describe(offences);
}

// The check itself, on a small tree with one offence a rule and files each
// rule lets through.
TEST(LayerIncludes, FindsPlantedOffencesByFileAndLine) {
  testing_support::TempDir dir;
  const auto plant = [&dir](const std::string& file, const std::string& text) {
    fs::create_directories((dir.path() / file).parent_path());
    std::ofstream(dir.path() / file) << text;
  };
  plant("src/pc/vga.cpp", "#include <cstdint>\n#include \"pc/vga.h\"\n  #  include \"game/race/race.h\"\n");
  plant("src/game/race/race.cpp",
        "// #include \"frontend/session/session.h\"\n#include \"frontend/keys/key_names.h\"\n");
  plant("src/frontend/party/chart.cpp", "#include <cairo.h>\n#include \"frontend/session/options.h\"\n");
  plant("src/frontend/window/sdl/video.cpp", "#include <SDL.h>\n#include \"frontend/window/held_output.h\"\n");
  plant("src/frontend/window/strip.cpp", "#include \"frontend/session/session.h\"\n#include <SDL2/SDL.h>\n");
  plant("src/frontend/terminal/main.cpp",
        "#include <boost/asio.hpp>\n#include \"frontend/web/dom_keys.h\"\n#include <cairo.h>\n");
  plant("src/frontend/window/words.cpp", "#include <cairo.h>\n");
  plant("src/frontend/session/notes.txt", "#include \"frontend/terminal/terminal_frontend.h\"\n");

  std::vector<std::string> found;
  for (const Offence& o : check_tree(dir.path())) found.push_back(o.where);
  std::sort(found.begin(), found.end());
  const std::vector<std::string> expected = {
      "src/frontend/party/chart.cpp:2",
      "src/frontend/terminal/main.cpp:1",
      "src/frontend/terminal/main.cpp:2",
      "src/frontend/terminal/main.cpp:3",
      "src/frontend/window/strip.cpp:2",
      "src/game/race/race.cpp:2",
      "src/pc/vga.cpp:3",
  };
  EXPECT_EQ(found, expected);
}

}  // namespace
