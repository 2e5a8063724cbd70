#pragma once

// How every benchmark program runs its benchmarks. A benchmark whose figures would be void (its
// set-up failed, its reference did not hold, a guard found the rounds apart) says so with
// SkipWithError, and Google Benchmark prints "ERROR OCCURRED" among the figures but still lets the
// program end with 0. Here such a run ends with 1 and names those benchmarks once more at the end,
// so that neither `make bench` nor a reader of a long run takes them for measured.
#include <benchmark/benchmark.h>

#include <iostream>
#include <string>
#include <vector>

namespace bench_support {

// The display reporter the command line asks for (--benchmark_format), noting on the way past every
// benchmark that ended in an error.
class ErrorNotingReporter : public benchmark::BenchmarkReporter {
public:
    // After benchmark::Initialize, which reads the format asked for. The library keeps the display
    // reporter it makes for the program's whole run: it is not this object's to delete.
    ErrorNotingReporter() : display_(benchmark::CreateDefaultDisplayReporter()) {}

    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) failed_.push_back(run.benchmark_name() + ": " + run.error_message);
        }
        display_->ReportRuns(runs);
    }
    void Finalize() override { display_->Finalize(); }

    // Each benchmark that ended in an error, with its error.
    const std::vector<std::string>& Failed() const { return failed_; }

private:
    benchmark::BenchmarkReporter* display_;
    std::vector<std::string> failed_;
};

// Runs the benchmarks the command line chose (after benchmark::Initialize). The program's exit
// status: 0, or 1 when any of them ended in an error, each then named on the error stream, or when
// the filter chose none (the library says so), since such a run measured nothing either.
inline int RunSpecifiedBenchmarks() {
    ErrorNotingReporter reporter;
    if (benchmark::RunSpecifiedBenchmarks(&reporter) == 0) return 1;
    if (reporter.Failed().empty()) return 0;
    std::cout.flush();
    std::cerr << "\n"
              << reporter.Failed().size() << " of the benchmarks ended in an error, so their figures are void:\n";
    for (const std::string& failed : reporter.Failed()) std::cerr << "  " << failed << "\n";
    return 1;
}

// The whole main of a benchmark program with nothing to set up around its benchmarks.
inline int BenchmarkMain(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const int status = RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return status;
}

}  // namespace bench_support
