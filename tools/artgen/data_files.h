// Every data file the game reads, made in memory.
#pragma once

#include <string>
#include <vector>

#include "formats.h"

namespace artgen {

struct DataFile {
  std::string name;
  Bytes bytes;
};

std::vector<DataFile> make_data_files();

}  // namespace artgen
