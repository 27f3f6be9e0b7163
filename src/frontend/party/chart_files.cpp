/*
 * Builds chart file names: one stamped with the local date and time beside the history file, and
 * one numbered from a name the host gave, where the first race keeps that name unchanged.
 */
#include "frontend/party/chart_files.h"

#include <string>

namespace party {

std::filesystem::path chart_file_beside(const std::filesystem::path& history, std::time_t when, int race_number) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string name = history.stem().string() + "-" + stamp + "-" + std::to_string(race_number) + ".png";
  return history.parent_path() / name;
}

std::filesystem::path numbered_chart_file(const std::filesystem::path& file, int race_number) {
  // Race 1, and any number below it, keeps the given name.
  if (race_number <= 1) return file;
  std::filesystem::path numbered = file;
  numbered.replace_filename(file.stem().string() + "-" + std::to_string(race_number) + file.extension().string());
  return numbered;
}

}  // namespace party
