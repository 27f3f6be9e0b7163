// The browser build has no cairo: no race charts. The page keeps no history
// (nor charts beside it), and --chart is never given to it, so this only
// tells a node run that asks for one.
#include "frontend/party/race_chart.h"

namespace party {

std::string write_race_chart(const RaceRecord&, const std::string&, const std::filesystem::path& png,
                             frontend::Existing) {
  return "cannot write " + png.string() + ": this build draws no charts";
}

}  // namespace party
