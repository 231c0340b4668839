// Downloads and extraction of the hot update, each beside the command-line
// tool that does the same job on the same file as the figure to beat.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include "core/time/Runloop.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "update/http/HttpDownloadTask.h"
#include "update/zip/Unzip.h"

// POSIX leaves this declaration to the program; posix_spawn below passes it on so that nginx
// inherits the environment.
extern char** environ;

namespace {
namespace fs = std::filesystem;

// 128 shifted left by 20 bits is 134,217,728 bytes, a whole number of the 1 MiB blocks that
// MakeDownloadFile writes.
constexpr std::size_t kDownloadBytes = 128u << 20;
constexpr int kArchiveFiles = 2000;
constexpr std::size_t kArchiveFileBytes = 4096;
constexpr int kPort = 47613;
/// Where Debian installs nginx: outside an ordinary user's PATH.
constexpr const char* kNginx = "/usr/sbin/nginx";

/// The benches' folder, removed at exit.
const fs::path& Work() {
    // The process id in the name keeps two runs at the same time out of each other's folder. The
    // destructor uses the error-code form of remove_all, since an exception leaving it would end
    // the program.
    struct Folder {
        fs::path path = fs::temp_directory_path() / ("folio-update-bench-" + std::to_string(::getpid()));
        ~Folder() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    };
    // The BenchServer constructor calls Work, so this static is complete before the server is.
    // Statics are destroyed in reverse order, hence nginx is stopped before its folder is deleted.
    static Folder folder;
    return folder.path;
}

/// nginx serving the work folder on a loopback port for the whole run.
class BenchServer {
public:
    BenchServer() {
        // This makes the work folder as well as www, and must come first because ofstream does not
        // create missing folders.
        fs::create_directories(Work() / "www");
        fs::path config = Work() / "nginx.conf";
        std::ofstream out(config);
        // When started as root, nginx would otherwise run its workers as an unprivileged user, who
        // may not be able to read the work folder.
        out << "worker_processes 1;\n"
            << (::geteuid() == 0 ? "user root;\n" : "") << "pid " << (Work() / "nginx.pid").string()
            << ";\nerror_log " << (Work() / "error.log").string() << ";\nevents { worker_connections 16; }\n"
            << "http {\n  access_log off;\n";
        // Every temporary folder in the work folder: nginx refuses to start when it
        // cannot make one, and an ordinary user cannot write its default ones.
        for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
            out << "  " << kind << "_temp_path " << (Work() / kind).string() << ";\n";
        }
        out << "  server {\n    listen 127.0.0.1:" << kPort << ";\n    root " << (Work() / "www").string()
            << ";\n  }\n}\n";
        // Closing flushes the text to disk before nginx is started and reads it.
        out.close();
        // argv holds bare pointers into these strings, so they must outlive the spawn call.
        std::string prefix = Work().string();
        std::string file = config.string();
        // With the daemon mode off, nginx stays in the spawned process, so m_pid is the one to
        // signal and wait for.
        const char* argv[] = {kNginx, "-p", prefix.c_str(), "-c", file.c_str(), "-g", "daemon off;", nullptr};
        // posix_spawn reports failure through its return value; resetting the pid makes Running
        // false and the download benches skip.
        if (posix_spawn(&m_pid, kNginx, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            m_pid = -1;
        }
        // Gives nginx time to open its port before the first request.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ~BenchServer() {
        // The check matters: kill with a pid of -1 would signal every process this user may
        // signal.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    static std::string Url(const std::string& name) {
        return "http://127.0.0.1:" + std::to_string(kPort) + "/" + name;
    }
    bool Running() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

/// The run loop for the benches, and the world shut down before the
/// engine's own statics go at exit.
void StartRunloop() {
    struct Shutdown {
        ~Shutdown() { Engine::SceneManager::Shutdown(); }
    };
    // Any static this call builds is finished before the one below, and so is destroyed after the
    // world has been shut down.
    Oru::Runloop::Instance();
    static Shutdown shutdown;
}

// Started on first use, which only the download benches make, so a run limited to extraction
// starts no nginx.
BenchServer& Server() {
    static BenchServer server;
    return server;
}

// Needs the www folder, which exists because callers ask for the server first.
void MakeDownloadFile() {
    fs::path file = Work() / "www" / "big.bin";
    if (fs::exists(file)) {
        return;
    }
    std::ofstream out(file, std::ios::binary);
    std::string block(1 << 20, 'x');
    for (std::size_t written = 0; written < kDownloadBytes; written += block.size()) {
        out << block;
    }
}

/// Our download: frames are stepped until the finish arrives.
void Download128MiB(benchmark::State& state) {
    if (!Server().Running()) {
        state.SkipWithError("nginx is not installed");
        return;
    }
    MakeDownloadFile();
    StartRunloop();
    fs::path target = Work() / "ours.bin";
    for (auto _ : state) {
        bool done = false;
        auto task = std::make_shared<Oru::HttpDownloadTask>();
        task->SetSavePath(target.string());
        // The callback refers to done and state by reference; the wait below keeps both alive
        // until it has run.
        task->SetOnTaskFinishCallback([&](Oru::HttpDownloadTask&, const Oru::ErrorPtr& error) {
            done = true;
            if (error) {
                state.SkipWithError("download failed");
            }
        });
        auto request = std::make_shared<Oru::HttpRequest>(BenchServer::Url("big.bin"));
        task->Start(request);
        task.reset();
        while (!done) {
            Engine::Frame::Step();
            // The short sleep keeps this thread from spinning, at the price of noticing the finish
            // up to about that much later.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDownloadBytes));
}
BENCHMARK(Download128MiB)->Name("Download/128MiB")->Unit(benchmark::kMillisecond)->UseRealTime();

/// The same file with the curl command.
void Download128MiBCurl(benchmark::State& state) {
    if (!Server().Running()) {
        state.SkipWithError("nginx is not installed");
        return;
    }
    MakeDownloadFile();
    std::string command = "curl -s -o " + (Work() / "curl.bin").string() + " " + BenchServer::Url("big.bin");
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("curl failed");
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDownloadBytes));
}
// The transfer runs in a child process, whose processor time this thread's clock does not count,
// so the figures rest on wall time.
BENCHMARK(Download128MiBCurl)->Name("Download/128MiB/curl")->Unit(benchmark::kMillisecond)->UseRealTime();

fs::path Archive() {
    fs::path path = Work() / "many.zip";
    if (fs::exists(path)) {
        return path;
    }
    // The extraction benches never start the server, so the work folder may not exist yet.
    fs::create_directories(Work());
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    std::uint32_t seed = 7;
    for (int i = 0; i < kArchiveFiles; ++i) {
        std::string text(kArchiveFileBytes, ' ');
        for (std::size_t k = 0; k < text.size(); ++k) {
            // The fixed seed gives the same text in every run, and unsigned arithmetic wraps. The
            // top four bits choose among 'a' to 'p': seed 7 becomes 3429651764, whose top bits are
            // 12, so the first letter is 'm'.
            seed = seed * 1103515245u + 12345u;
            text[k] = static_cast<char>('a' + (seed >> 28));  // compresses about by half
        }
        // libzip reads the buffer only at zip_close, long after text is gone, so each entry needs
        // its own copy. The final argument 1 hands it over to be released with free, hence malloc.
        void* copy = std::malloc(text.size());
        std::memcpy(copy, text.data(), text.size());
        zip_source_t* source = zip_source_buffer(archive, copy, text.size(), 1);
        // Spreads the files evenly, 100 to a folder; file 45 lands in folder5.
        std::string name = "folder" + std::to_string(i % 20) + "/file" + std::to_string(i) + ".txt";
        zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
    }
    zip_close(archive);
    return path;
}

/// Our extraction of 2,000 files on the worker pool, frames stepped to the finish.
void Unzip2000Files(benchmark::State& state) {
    fs::path archive = Archive();
    StartRunloop();
    for (auto _ : state) {
        // Clearing the last output is left out of the time, and each iteration extracts into a
        // folder that does not exist.
        state.PauseTiming();
        fs::remove_all(Work() / "ours");
        state.ResumeTiming();
        bool done = false;
        auto unzip = Oru::Unzip::Create(archive.string(), (Work() / "ours").string());
        unzip->Start("", [&](Oru::Unzip&, const Oru::ErrorPtr& error) {
            done = true;
            if (error) {
                state.SkipWithError("extraction failed");
            }
        });
        unzip.reset();
        while (!done) {
            Engine::Frame::Step();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
}
BENCHMARK(Unzip2000Files)->Name("Unzip/2000Files")->Unit(benchmark::kMillisecond)->UseRealTime();

/// The same archive with the unzip command.
void Unzip2000FilesCommand(benchmark::State& state) {
    fs::path archive = Archive();
    // Option -o overwrites without asking, as a prompt would stall the run, and -q drops the line
    // printed per file.
    std::string command = "unzip -qo " + archive.string() + " -d " + (Work() / "theirs").string();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(Work() / "theirs");
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("unzip failed");
        }
    }
}
BENCHMARK(Unzip2000FilesCommand)->Name("Unzip/2000Files/unzip")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
