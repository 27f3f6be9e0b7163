// martelo-artgen OUTDIR [--png DEBUGDIR]
//
// Writes every picture, palette and sound of the game into OUTDIR, each file
// replaced in one step. The output is the same, byte for byte, on every run.
// With --png, also writes PNG views of the pictures and race mock-ups into
// DEBUGDIR.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "atomic_file.h"
#include "data_files.h"
#include "png_debug.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: martelo-artgen OUTDIR [--png DEBUGDIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out_dir;
  std::filesystem::path png_dir;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--png") {
      if (i + 1 >= argc) return usage();
      png_dir = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && out_dir.empty()) {
      out_dir = arg;
    } else {
      return usage();
    }
  }
  if (out_dir.empty()) return usage();

  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);
  if (!std::filesystem::is_directory(out_dir)) {
    std::fprintf(stderr, "martelo-artgen: %s is not a directory\n", out_dir.string().c_str());
    return 1;
  }
  std::string error;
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
