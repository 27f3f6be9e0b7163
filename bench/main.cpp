// The benchmarks' entry point: Google Benchmark's console output, and with
// --figures=FILE every result also written to FILE as tab-separated lines
// (benchmark name, figure, value; times in nanoseconds), for the table that
// scripts/bench.sh prints.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

class FigureReporter final : public benchmark::ConsoleReporter {
 public:
  FigureReporter(const std::string& file, OutputOptions options) : ConsoleReporter(options) {
    // An empty name leaves the stream closed, so ReportRuns writes only to the console; trunc
    // starts the file afresh on each program run.
    if (!file.empty()) out_.open(file, std::ios::trunc);
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    if (!out_.is_open()) return;
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      // A failed run gets a single error line in place of its times and counters.
      if (run.error_occurred) {
        out_ << name << "\terror\t" << run.error_message << "\n";
        continue;
      }
      // Times come in the run's display unit, and GetTimeUnitMultiplier gives that unit per
      // second, so a microsecond run scales by 1e9 / 1e6 = 1000 to nanoseconds.
      const double to_ns = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      out_ << name << "\treal_ns\t" << run.GetAdjustedRealTime() * to_ns << "\n";
      out_ << name << "\tcpu_ns\t" << run.GetAdjustedCPUTime() * to_ns << "\n";
      for (const auto& [counter, value] : run.counters) out_ << name << "\t" << counter << "\t" << value.value << "\n";
    }
    // Flushed after each batch, so the file holds each finished benchmark's lines before the next
    // one runs.
    out_.flush();
  }

 private:
  std::ofstream out_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string figures;
  bool no_colour = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    constexpr const char* kFlag = "--figures=";
    // The colour flag is noted but still passed on for Google Benchmark to read.
    if (i > 0 && std::strcmp(argv[i], "--benchmark_color=false") == 0) no_colour = true;
    // --figures= is kept out of Google Benchmark's list; left in, ReportUnrecognizedArguments
    // would end the program with 1.
    if (i > 0 && std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0) {
      figures = argv[i] + std::strlen(kFlag);
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(args.size());
  // Initialize strips the flags it knows, leaving only unknown ones counted.
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  // Colours only on a terminal, unless asked for.
  const bool colour = isatty(STDOUT_FILENO) != 0 && !no_colour;
  FigureReporter reporter(figures, colour ? benchmark::ConsoleReporter::OO_ColorTabular
                                          : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
