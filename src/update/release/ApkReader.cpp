/*
 * Serves the asset entries of one ZIP package through a process-wide reader and copies lists of
 * them to disk in the background. Setup has to come first, as it opens the archive and fills the
 * name index that lookups depend on. ReadAll and CopyFile hold one mutex throughout because they
 * share the archive handle. AsynCopyFiles packs its arguments into a shared task for a worker,
 * which reports back through run loop events that call the caller's callbacks.
 */
#include "update/release/ApkReader.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <zip.h>

#include "core/log/Console.h"
#include "engine/os/WorkerPool.h"

namespace Oru {
namespace fs = std::filesystem;
namespace {

constexpr const char* kPartialSuffix = ".part";
constexpr double kPercent = 100.0;

// Takes the reason from errno, so errno must still hold the value of the failed call on entry.
[[noreturn]] void ThrowWriteFailure(const std::string& path) {
    throw fs::filesystem_error("copy", path, std::error_code(errno, std::generic_category()));
}

}  // namespace

ApkReader& ApkReader::Instance() {
    static ApkReader reader;
    return reader;
}

ApkReader::~ApkReader() {
    Close();
}

// Takes no lock, because Setup calls it with m_lock held and the mutex is not recursive. The index
// goes with the handle, since its numbers mean something only within that archive.
void ApkReader::Close() {
    if (m_zipFile) {
        zip_discard(m_zipFile);
        m_zipFile = nullptr;
    }
    m_nameIndex.clear();
}

bool ApkReader::Setup(const std::string& streamingAssetsPath, const std::string& dataPath,
                      const std::string& persistentDataPath) {
    std::lock_guard guard(m_lock);
    m_streamingAssetsPath = streamingAssetsPath;
    m_dataPath = dataPath;
    m_persistentDataPath = persistentDataPath;
    // Done before opening, so a failed Setup leaves an empty index: lookups then find nothing and
    // the null handle is never read.
    Close();
    int code = 0;
    m_zipFile = zip_open(dataPath.c_str(), ZIP_RDONLY, &code);
    if (!m_zipFile) {
        Console::Error("cannot open the package " + dataPath);
        return false;
    }
    zip_int64_t count = zip_get_num_entries(m_zipFile, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(m_zipFile, i, 0);
        if (name && std::string_view(name).find(kAssetsFolder) != std::string_view::npos) {
            // A name that occurs twice keeps its first index, as emplace does not overwrite.
            m_nameIndex.emplace(name, i);
        }
    }
    return true;
}

std::optional<std::int64_t> ApkReader::GetEntry(const std::string& pathOrName) {
    std::string name = pathOrName;
    // With the root "root/", "root/a.txt" is looked up as "assets/a.txt". Without the root's final
    // slash the key would become "assets//a.txt".
    if (!m_streamingAssetsPath.empty() && name.rfind(m_streamingAssetsPath, 0) == 0) {
        name = name.substr(m_streamingAssetsPath.size());
    }
    std::string key = kAssetsFolder + name;
    auto found = m_nameIndex.find(key);
    if (found == m_nameIndex.end()) {
        Console::Info("Can not find entry " + key);
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::vector<std::uint8_t>> ApkReader::ReadAll(const std::string& pathOrName) {
    std::lock_guard guard(m_lock);
    std::optional<std::int64_t> index = GetEntry(pathOrName);
    zip_stat_t stat;
    // The index is tested first, so zip_stat_index is not reached before a successful Setup.
    if (!index || zip_stat_index(m_zipFile, *index, 0, &stat) != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(stat.size);
    zip_file_t* entry = zip_fopen_index(m_zipFile, *index, 0);
    if (!entry) {
        return std::nullopt;
    }
    zip_int64_t read = zip_fread(entry, bytes.data(), bytes.size());
    zip_fclose(entry);
    // Covers both a short read and the -1 of an error. An empty entry passes and gives an empty
    // vector, not none.
    if (read != static_cast<zip_int64_t>(bytes.size())) {
        return std::nullopt;
    }
    return bytes;
}

std::unique_ptr<std::istream> ApkReader::GetInputStream(const std::string& pathOrName) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadAll(pathOrName);
    if (!bytes) {
        return nullptr;
    }
    // The stream owns a copy of the whole entry, so it can be read without the lock and after a
    // later Setup.
    return std::make_unique<std::istringstream>(std::string(bytes->begin(), bytes->end()));
}

bool ApkReader::CopyFile(const std::string& srcName, const std::string& dest) {
    std::lock_guard guard(m_lock);
    std::optional<std::int64_t> index = GetEntry(srcName);
    if (!index) {
        return false;
    }
    const char* name = zip_get_name(m_zipFile, *index, 0);
    // Folder entries in a ZIP archive end in a slash and have no data to copy.
    if (!name || std::string_view(name).ends_with('/')) {
        return false;
    }
    std::string target = dest;
    if (target.find(m_persistentDataPath) == std::string::npos) {
        target = m_persistentDataPath + "/" + dest;
    }
    zip_file_t* entry = zip_fopen_index(m_zipFile, *index, 0);
    if (!entry) {
        throw std::runtime_error(std::string(name) +
                                 " cannot be read from the package: " + zip_strerror(m_zipFile));
    }
    // Being in the target's own folder keeps the final rename within one file system.
    std::string partial = target + kPartialSuffix;
    std::FILE* out = std::fopen(partial.c_str(), "wb");
    if (!out) {
        zip_fclose(entry);
        ThrowWriteFailure(partial);
    }
    std::vector<std::uint8_t> buffer(kCopyBufferBytes);
    bool ok = true;
    zip_int64_t read = 0;
    // A failed write ends the loop with `read` still positive, which tells it apart from a failed
    // read, where `read` is negative.
    while (ok && (read = zip_fread(entry, buffer.data(), buffer.size())) > 0) {
        ok = std::fwrite(buffer.data(), 1, static_cast<std::size_t>(read), out) ==
             static_cast<std::size_t>(read);
    }
    // The text belongs to the entry, so it is copied before the entry is closed.
    std::string unreadable = read < 0 ? zip_file_strerror(entry) : "";
    zip_fclose(entry);
    if (!unreadable.empty()) {
        std::fclose(out);
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw std::runtime_error(std::string(name) + " cannot be read from the package: " + unreadable);
    }
    // fclose stands first so that it runs whatever `ok` says. It also writes out buffered bytes,
    // so a full disk may show up only here.
    ok = std::fclose(out) == 0 && ok && read >= 0;
    std::error_code code;
    if (ok) {
        fs::rename(partial, target, code);
    }
    if (!ok || code) {
        // Removing the partial file may change errno, so the cause is saved before and put back
        // for ThrowWriteFailure.
        int saved = code ? code.value() : errno;
        fs::remove(partial, code);
        errno = saved;
        ThrowWriteFailure(target);
    }
    return true;
}

void ApkReader::AsynCopyFiles(std::vector<std::string> files, const std::string& dataPath,
                              OnCopyProgress copyProgress, OnCopyFinish copyFinish) {
    auto task = std::make_shared<AysnCopyTask>();
    task->files = std::move(files);
    task->dataPath = dataPath;
    task->copyProgress = std::move(copyProgress);
    task->copyFinish = std::move(copyFinish);
    Runloop::Instance();  // the finish needs a run loop on the main thread
    // The lambda's copy of the pointer keeps the task alive while it runs; the events hold their
    // own.
    Engine::WorkerPool::Shared().RunIo([task](const std::stop_token&) { task->Run(task); });
}

void ApkReader::AysnCopyTask::Run(const std::shared_ptr<AysnCopyTask>& self) {
    // Each event carries the task, so the callbacks still exist when the run loop gets to it, even
    // if Run has long returned.
    auto post = [&self](int type, int current, int total, ErrorPtr error) {
        auto event = Runloop::Create<ApkCopyEvent>();
        event->eventType = type;
        event->curCount = current;
        event->totalCount = total;
        event->error = std::move(error);
        event->task = self;
        Runloop::Add(std::move(event));
    };
    ErrorPtr error;
    int count = static_cast<int>(files.size());
    int n = 0;
    for (const std::string& path : files) {
        try {
            if (std::size_t slash = path.rfind('/'); slash != std::string::npos) {
                // "a/b/c.txt" needs dataPath/a/b; folders that already exist are no error.
                fs::create_directories(fs::path(dataPath) / path.substr(0, slash));
            }
            // A release that lacks a file is no release: it stops, and nothing is recorded as released.
            if (!Instance().CopyFile(path, (fs::path(dataPath) / path).string())) {
                throw std::runtime_error(path + " is missing from the package");
            }
        } catch (const std::exception& failure) {
            // The first failure ends the loop, and files copied before it stay in place. `n`
            // counts completed files only.
            error = std::make_shared<Error>();
            error->Description = failure.what();
            break;
        }
        ++n;
        // Multiplied first: n / count * 100 rounds 14 / 200 up to just above 7.
        int percent = static_cast<int>(std::ceil(static_cast<double>(n) * kPercent / count));
        // Posts only when the rounded-up percentage changes, so 200 files give 100 events rather
        // than 200; three files report 34, 67 and 100.
        if (percent != progress) {
            progress = percent;
            post(ApkCopyEvent::Progress, n, count, nullptr);
        }
    }
    if (copyFinish) {
        // Posted after success and failure alike, with a null error meaning success. An empty list
        // skips the loop, and with it the division by `count`, and just finishes.
        post(ApkCopyEvent::Finish, n, count, error);
    }
}

void ApkReader::ApkCopyEvent::Operate() {
    if (eventType == Progress && task->copyProgress) {
        task->copyProgress(curCount, totalCount);
    } else if (eventType == Finish && task->copyFinish) {
        task->copyFinish(error);
    }
}

void ApkReader::ApkCopyEvent::Reset() {
    curCount = 0;
    totalCount = 0;
    eventType = 0;
    // Lets go of the task, and with it the callbacks and whatever they captured.
    task = nullptr;
    error = nullptr;
}

}  // namespace Oru
