// The data generator's run, its modules side by side, beside the same run with the modules one
// after another (--serial), the two taking turns round by round. Each run writes the whole program
// folder's data into a scratch folder. Counters: "seconds" and "serial_seconds" (medians) and
// "x_serial", printed last, the run's time over the serial run's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/benchmark_main.h"
#include "bench/interleaved.h"

namespace {

constexpr int kRounds = 3;

double RunSeconds(const std::string& folder, bool serial) {
    const std::string command = std::string("'") + DATAGEN_PATH + "' '" + DATA_SOURCES + "' '" + folder + "'" +
                                (serial ? " --serial" : "") + " > /dev/null";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return status == 0 ? seconds : -1.0;
}

void BM_DataGenerator(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("glimmer_datagen_bench_" + std::to_string(std::random_device()()));
    std::vector<double> parallel, serial;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            serial.push_back(RunSeconds(folder.string(), true));
            parallel.push_back(RunSeconds(folder.string(), false));
            if (serial.back() < 0 || parallel.back() < 0) {
                state.SkipWithError("the data generator failed");
                break;
            }
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    const double ours = bench_support::Median(parallel), theirs = bench_support::Median(serial);
    state.counters["seconds"] = ours;
    state.counters["serial_seconds"] = theirs;
    state.counters["x_serial"] = ours / theirs;
}

BENCHMARK(BM_DataGenerator)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_support::BenchmarkMain(argc, argv); }
