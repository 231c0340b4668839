// The whole game as a player runs it, a process of its own: from launch to the
// shop's first frame (a fresh data folder, the first-run release, the script
// package and the shop scene behind the loading bar), the shop's frames, and
// what the shop costs standing still in a window, seen and hidden.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

/// Starts a program with its output thrown away; its process id.
pid_t Start(const std::vector<std::string>& command, const std::string& display = "") {
    pid_t child = ::fork();
    if (child == 0) {
        int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        if (!display.empty()) {
            ::setenv("DISPLAY", display.c_str(), 1);
        }
        std::vector<char*> arguments;
        for (const std::string& word : command) {
            arguments.push_back(const_cast<char*>(word.c_str()));
        }
        arguments.push_back(nullptr);
        ::execvp(arguments[0], arguments.data());
        ::_exit(127);
    }
    return child;
}

struct Finished {
    bool ok = false;
    long peakKiB = 0;
    double seconds = 0;    ///< wall time
    double processor = 0;  ///< processor time of all its threads
};

/// Runs the game headless for `frames` frames from launch.
Finished RunFrames(const fs::path& data, int frames) {
    auto started = std::chrono::steady_clock::now();
    pid_t child = Start({Folio().string(), "--headless", "--size", "750x1334", "--frames",
                         std::to_string(frames), "--data", data.string()});
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    Finished out;
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    out.peakKiB = usage.ru_maxrss;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    out.processor = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return out;
}

/// Runs the game to the shop's first frame; its peak resident memory in KiB.
long RunToTheShop(const fs::path& data) {
    Finished run = RunFrames(data, std::stoi(kShopFirstFrame));
    return run.ok ? run.peakKiB : -1;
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

constexpr int kShopSettleFrames = 67;  ///< two seconds past the shop's first frame, its shaders compiled
constexpr int kShopFrames = 90;

/// One frame of the shop standing still, headless at the game's screen size
/// and unpaced: a run of the game into the shop and `kShopFrames` frames beyond,
/// less the same run without them, over the frames. "cpu_ms" is the processor
/// time of all the game's threads, the rasteriser's included, for a frame.
void Shop_Frame(benchmark::State& state) {
    fs::path data = fs::temp_directory_path() / ("folio-shop-" + std::to_string(::getpid()));
    fs::remove_all(data);
    if (!RunFrames(data, std::stoi(kShopFirstFrame)).ok) {  // the first-run release, out of the timing
        state.SkipWithError("the game did not run to the shop");
        return;
    }
    double processor = 0;
    for (auto _ : state) {
        Finished shop = RunFrames(data, kShopSettleFrames);
        Finished longer = RunFrames(data, kShopSettleFrames + kShopFrames);
        if (!shop.ok || !longer.ok) {
            state.SkipWithError("the game did not run to the shop");
            break;
        }
        state.SetIterationTime(std::max(0.0, longer.seconds - shop.seconds) / kShopFrames);
        processor += std::max(0.0, longer.processor - shop.processor) / kShopFrames;
    }
    fs::remove_all(data);
    state.counters["cpu_ms"] = 1000 * processor / static_cast<double>(state.iterations());
}
BENCHMARK(Shop_Frame)->Name("Shop/Frame")->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

/// Processor seconds a process (all its threads) has used.
double ProcessorSeconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The fields after the command's name, which is in parentheses and may hold spaces.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; fields >> field && i <= 15; ++i) {
        if (i == 14 || i == 15) {  // user and system time
            ticks += std::stod(field);
        }
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

/// Processor seconds per wall second over `seconds`.
double CoresUsed(pid_t pid, double seconds) {
    double before = ProcessorSeconds(pid);
    auto started = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return (ProcessorSeconds(pid) - before) / wall;
}

void Stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

/// The game in a window of a virtual display (Xvfb), paced as a player's: the
/// processor cores it keeps busy with the shop standing still ("shown") and
/// with its window hidden ("hidden"), as processor seconds per wall second.
void Shop_Idle(benchmark::State& state) {
    constexpr double kSettle = 8;  ///< seconds for the start-up and the shop's first steps
    constexpr double kMeasure = 5;
    int pipe[2];
    if (::pipe(pipe) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    pid_t xvfb = Start(
        {"Xvfb", "-displayfd", std::to_string(pipe[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    ::close(pipe[1]);
    char number[16] = {};
    ssize_t got = ::read(pipe[0], number, sizeof number - 1);
    ::close(pipe[0]);
    if (got <= 0) {
        Stop(xvfb);
        state.SkipWithError("no virtual display: Xvfb is wanted");
        return;
    }
    std::string display = ":" + std::string(number, static_cast<std::size_t>(got - 1));
    fs::path data = fs::temp_directory_path() / ("folio-idle-" + std::to_string(::getpid()));
    fs::remove_all(data);
    double shown = 0;
    double hidden = 0;
    for (auto _ : state) {
        pid_t game = Start({Folio().string(), "--data", data.string()}, display);
        std::this_thread::sleep_for(std::chrono::duration<double>(kSettle));
        shown = CoresUsed(game, kMeasure);
        std::string hide =
            "DISPLAY=" + display + " xdotool search --sync --name '^Folio$' windowunmap >/dev/null 2>&1";
        bool unmapped = false;
        for (int attempt = 0; attempt < 5 && !unmapped; ++attempt) {
            unmapped = std::system(hide.c_str()) == 0;
            if (!unmapped) {
                std::this_thread::sleep_for(std::chrono::seconds(1));
            }
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        hidden = CoresUsed(game, kMeasure);
        Stop(game);
        if (!unmapped) {
            state.SkipWithError("the window could not be hidden: xdotool is wanted");
            break;
        }
    }
    Stop(xvfb);
    fs::remove_all(data);
    state.counters["shown_cores"] = shown;
    state.counters["hidden_cores"] = hidden;
}
BENCHMARK(Shop_Idle)->Name("Shop/Idle")->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
