// The whole game from launch to the shop's first frame, as a player starts it:
// a fresh data folder, the first-run release, the script package and the shop
// scene behind the loading bar. Reports the process's peak memory too.
#include <algorithm>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

/// The frame on which the shop first shows, after the start scene, the
/// release and the loading bar's steps.
constexpr const char* kShopFirstFrame = "7";

fs::path Folio() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "folio";
}

/// Runs the game to the shop's first frame; its peak resident memory in KiB.
long RunToTheShop(const fs::path& data) {
    pid_t child = ::fork();
    if (child == 0) {
        int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        std::string folio = Folio().string();
        std::string folder = data.string();
        ::execl(folio.c_str(), folio.c_str(), "--headless", "--size", "750x1334", "--frames", kShopFirstFrame,
                "--data", folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
}

void LaunchToShop(benchmark::State& state) {
    fs::path data = fs::temp_directory_path() / ("folio-launch-" + std::to_string(::getpid()));
    long peak = 0;
    for (auto _ : state) {
        fs::remove_all(data);
        long memory = RunToTheShop(data);
        if (memory < 0) {
            state.SkipWithError("the game did not run to the shop");
            break;
        }
        peak = std::max(peak, memory);
    }
    fs::remove_all(data);
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
}
BENCHMARK(LaunchToShop)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
