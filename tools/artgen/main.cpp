// martelo-artgen OUTDIR [--png DEBUGDIR] [--icons ICONDIR]
// martelo-artgen --icons ICONDIR
//
// Writes every picture, palette and sound of the game into OUTDIR, each file
// replaced in one step. The output is the same, byte for byte, on every run.
// With --png, also writes PNG views of the pictures and race mock-ups into
// DEBUGDIR. With --icons, writes the program's icon in every size of an icon
// theme into ICONDIR (ICONDIR/48x48/apps/martelo.png, ...).
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "atomic_file.h"
#include "data_files.h"
#include "icon.h"
#include "png_debug.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: martelo-artgen OUTDIR [--png DEBUGDIR] [--icons ICONDIR]\n"
               "       martelo-artgen --icons ICONDIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out_dir;
  std::filesystem::path png_dir;
  std::filesystem::path icon_dir;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--png") {
      if (i + 1 >= argc) return usage();
      png_dir = argv[++i];
    } else if (arg == "--icons") {
      if (i + 1 >= argc) return usage();
      icon_dir = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && out_dir.empty()) {
      out_dir = arg;
    } else {
      return usage();
    }
  }
  if (out_dir.empty() && (icon_dir.empty() || !png_dir.empty())) return usage();

  std::string error;
  if (!icon_dir.empty() && !artgen::write_icons(icon_dir, error)) {
    std::fprintf(stderr, "martelo-artgen: %s\n", error.c_str());
    return 1;
  }
  if (out_dir.empty()) return 0;

  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);
  if (!std::filesystem::is_directory(out_dir)) {
    std::fprintf(stderr, "martelo-artgen: %s is not a directory\n", out_dir.string().c_str());
    return 1;
  }
  for (const artgen::DataFile& file : artgen::make_data_files()) {
    if (!artgen::write_file_atomically(out_dir / file.name, file.bytes, error)) {
      std::fprintf(stderr, "martelo-artgen: %s\n", error.c_str());
      return 1;
    }
  }
  if (!png_dir.empty() && !artgen::write_debug_pngs(png_dir, error)) {
    std::fprintf(stderr, "martelo-artgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
