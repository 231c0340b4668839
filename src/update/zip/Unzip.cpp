/*
 * Extracts ZIP archives with libzip, either entry by entry for the caller or as one walk on the
 * worker pool. Start opens the archive and hands ThreadTask to the pool; that checks the whole
 * archive, passes each entry that is not ignored to ExtractIndex, and deletes what it wrote if an
 * error was recorded. Results travel back as UnzipEvents through the Runloop, whose Operate calls
 * the stored callbacks. The archive handle, the error and the list of written files are shared
 * without a lock, so the object must be left alone between Start and the finish.
 */
#include "update/zip/Unzip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include "engine/os/WorkerPool.h"
#include "update/ResManifest.h"

namespace Oru {
namespace fs = std::filesystem;
namespace {

constexpr mode_t kFileMode = 0644;
constexpr double kPercent = 100.0;

// The text belongs to the zip_error_t, so it is copied into a string before zip_error_fini
// releases it.
std::string ZipMessage(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

// --- UnzipEvent

void UnzipEvent::Operate() {
    if (m_unzip) {
        m_unzip->Operate(*this);
    }
}

// Clearing m_unzip also drops the event's share in the Unzip, which would otherwise stay alive as
// long as the event does.
void UnzipEvent::Reset() {
    m_unzip = nullptr;
    m_error = nullptr;
    m_curCount = 0;
    m_totalCount = 0;
    m_eventType = 0;
}

// --- Unzip

std::shared_ptr<Unzip> Unzip::Create(const std::string& srcZipPath, const std::string& destPath) {
    auto unzip = std::make_shared<Unzip>(srcZipPath, destPath);
    std::error_code code;
    fs::create_directories(unzip->m_destPath, code);
    return unzip;
}

Unzip::Unzip(std::string srcZipPath, std::string destPath)
    : m_srcZipPath(std::move(srcZipPath)), m_destPath(std::move(destPath)) {
    // ExtractIndex forms targets by plain concatenation, so the separator must be there: "out"
    // becomes "out/", and entry "a.txt" goes to "out/a.txt". An empty path stays empty and means
    // the working directory, not the root.
    if (!m_destPath.empty() && m_destPath.back() != '/' && m_destPath.back() != '\\') {
        m_destPath += '/';
    }
}

Unzip::~Unzip() {
    Close();
}

// The result of Open is not tested because a failure still has to reach the callback: ThreadTask
// finds no open archive and posts the finish with the error Open recorded.
void Unzip::Start(const std::string& ignoreFileName, OnUnzipFinish finishCallback,
                  OnUnzipProgress progressCallback) {
    AddIgnoreEntry(ignoreFileName);
    m_onUnzipFinish = std::move(finishCallback);
    m_onUnzipProgress = std::move(progressCallback);
    Runloop::Instance();  // the finish needs a run loop on the main thread
    Open();
    AsynUnzip();
}

void Unzip::AddIgnoreEntry(const std::string& fileName) {
    std::string entry = fileName;
    // ZIP entry names use forward slashes and IsIgnored compares whole names, so "cfg\meta.json"
    // has to be stored as "cfg/meta.json" to match.
    std::replace(entry.begin(), entry.end(), '\\', '/');
    m_ignoreFile.insert(entry);
}

bool Unzip::Open() {
    Close();
    int code = 0;
    m_zipFile = zip_open(m_srcZipPath.c_str(), ZIP_RDONLY, &code);
    if (!m_zipFile) {
        RecordError(0, m_srcZipPath + ": " + ZipMessage(code));
        return false;
    }
    return true;
}

bool Unzip::OpenWithStream(std::istream& stream) {
    // The old archive must be closed before m_streamBytes is refilled, since it may still be
    // reading from that buffer.
    Close();
    m_streamBytes.assign(std::istreambuf_iterator<char>(stream), {});
    zip_error_t error;
    zip_error_init(&error);
    // The zero leaves ownership of the buffer here: libzip reads straight from m_streamBytes,
    // which must not change until Close.
    zip_source_t* source = zip_source_buffer_create(m_streamBytes.data(), m_streamBytes.size(), 0, &error);
    if (source) {
        m_zipFile = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (!m_zipFile) {
            // zip_open_from_source takes over the source only when it succeeds, so after a failure
            // it must be freed here.
            zip_source_free(source);
        }
    }
    if (!m_zipFile) {
        RecordError(0, zip_error_strerror(&error));
    }
    zip_error_fini(&error);
    return m_zipFile != nullptr;
}

void Unzip::RecordError(int, const std::string& message) {
    // A new Error is made each time, so one already handed to an event keeps its text. The latest
    // message replaces the earlier one.
    m_error = std::make_shared<Error>();
    m_error->Description = message;
}

void Unzip::Close() {
    if (m_zipFile) {
        // Discarding closes the archive without trying to write anything back. Clearing the
        // pointer makes repeated calls harmless, which matters because Open, Operate and the
        // destructor all call Close.
        zip_discard(m_zipFile);
        m_zipFile = nullptr;
    }
}

int Unzip::EntryCount() const {
    return m_zipFile ? static_cast<int>(zip_get_num_entries(m_zipFile, 0)) : 0;
}

void Unzip::BeginUnzip() {
    m_iterator = -1;
}

// This both tests and advances, so call it once before each UnzipNextEntry; a second call in a row
// skips an entry. BeginUnzip sets the position to -1, and the first successful call moves it to
// entry 0.
bool Unzip::HasNextEntry() {
    if (!m_zipFile || m_iterator + 1 >= EntryCount()) {
        return false;
    }
    ++m_iterator;
    return true;
}

bool Unzip::UnzipNextEntry() {
    const char* name = m_zipFile && m_iterator >= 0 ? zip_get_name(m_zipFile, m_iterator, 0) : nullptr;
    return name && UnzipEntry(name);
}

void Unzip::EndUnzip() {
    m_iterator = -1;
}

bool Unzip::UnzipEntry(const std::string& entryName) {
    if (!m_zipFile) {
        return false;
    }
    zip_int64_t index = zip_name_locate(m_zipFile, entryName.c_str(), 0);
    if (index < 0) {
        RecordError(0, "no entry " + entryName + " in " + m_srcZipPath);
        return false;
    }
    std::vector<std::uint8_t> buffer(kBufferBytes);
    return ExtractIndex(index, buffer);
}

bool Unzip::UnZipSync() {
    BeginUnzip();
    return HasNextEntry() && UnzipNextEntry();
}

// Writes one entry below m_destPath, or makes the folder if the name ends in a slash. Every false
// return has recorded an error, which ThreadTask relies on to decide whether to clean up. The
// archive must be open and the buffer must not be empty.
bool Unzip::ExtractIndex(std::int64_t index, std::vector<std::uint8_t>& buffer) {
    std::string name = zip_get_name(m_zipFile, index, 0);
    if (!ResManifest::IsSafeRelativePath(name)) {
        RecordError(0, "entry " + name + " lies outside " + m_destPath);
        return false;
    }
    std::string target = m_destPath + name;
    std::error_code code;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zipFile, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE)) {
        RecordError(0, name + ": " + zip_strerror(m_zipFile));
        return false;
    }
    if (name.ends_with('/')) {
        fs::create_directories(target, code);
        if (code) {
            RecordError(0, target + ": " + code.message());
        }
        return !code;
    }
    // An archive need not list the folders of its files.
    std::string folder = fs::path(target).parent_path().string();
    // Consecutive entries in the same folder need only one create_directories call. Its error is
    // not examined here; a folder that could not be made shows up when the file in it is opened.
    if (folder != m_lastFolder) {
        fs::create_directories(folder, code);
        m_lastFolder = folder;
    }
    zip_file_t* entry = zip_fopen_index(m_zipFile, index, 0);
    if (!entry) {
        RecordError(0, name + ": " + zip_strerror(m_zipFile));
        return false;
    }
    // What lies at the target goes first; the new file never follows a link.
    fs::remove(target, code);
    int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    std::string failure =
        out < 0 ? target + ": " + std::error_code(errno, std::generic_category()).message() : "";
    // Listed as soon as the file exists, so RemoveWritten also covers an entry that fails halfway.
    if (out >= 0) {
        m_written.push_back(target);
    }
    // Never more than the entry declares: a lying entry is caught at the first byte too many.
    std::uint64_t declared = stat.size;
    std::uint64_t total = 0;
    while (failure.empty()) {
        // The extra byte is what exposes an entry that is too long. With 10000 bytes declared, the
        // first read asks for 8192 and the second for 1809; after the 1808 that remain, the next
        // asks for 1 and should get 0. Since total never exceeds declared when the loop comes
        // round, the subtraction cannot wrap.
        std::size_t room =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), declared - total + 1));
        zip_int64_t read = zip_fread(entry, buffer.data(), room);
        if (read < 0) {
            failure = name + ": " + zip_file_strerror(entry);
        } else if (read == 0) {
            break;
        } else if ((total += static_cast<std::uint64_t>(read)) > declared) {
            failure = name + ": holds more than the " + std::to_string(declared) + " bytes it declares";
        } else if (::write(out, buffer.data(), static_cast<std::size_t>(read)) != read) {
            failure = target + ": " + std::error_code(errno, std::generic_category()).message();
        }
    }
    if (failure.empty() && total != declared) {
        failure = name + ": holds " + std::to_string(total) + " of the " + std::to_string(declared) +
                  " bytes it declares";
    }
    zip_fclose(entry);
    // Some file systems report a failed write only at close, so its result counts too, unless an
    // earlier failure already explains the problem.
    if (out >= 0 && ::close(out) != 0 && failure.empty()) {
        failure = target + ": " + std::error_code(errno, std::generic_category()).message();
    }
    if (!failure.empty()) {
        if (out >= 0) {
            fs::remove(target, code);  // no half-written entry stays behind
        }
        RecordError(0, failure);
        return false;
    }
    return true;
}

// Exact names: a prefix would also skip "meta.json.txt", content that would then be lost.
bool Unzip::IsIgnored(const std::string& name) const {
    return m_ignoreFile.contains(name);
}

// Goes by the archive's directory alone and unpacks nothing. Names are checked before ignored
// entries are skipped, so a bad name refuses the archive even if that entry would not be
// extracted.
bool Unzip::CheckArchive() {
    std::uint64_t declared = 0;
    std::uint64_t packedTotal = 0;
    zip_int64_t count = zip_get_num_entries(m_zipFile, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_zipFile, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !stat.name) {
            RecordError(0, zip_strerror(m_zipFile));
            return false;
        }
        std::string name = stat.name;
        if (!ResManifest::IsSafeRelativePath(name)) {
            RecordError(0, "entry " + name + " lies outside " + m_destPath);
            return false;
        }
        if (IsIgnored(name) || name.ends_with('/')) {
            continue;
        }
        std::uint64_t size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        std::uint64_t packed = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
        // Dividing the size avoids the overflow that multiplying packed by kMaxRatio could cause.
        // An entry of 2,000,000 bytes gives 10,000, so it is refused at 9,999 packed bytes and
        // accepted at 10,000. An unknown compressed size counts as 0, which refuses any entry
        // above the allowance.
        if (size > kRatioFreeBytes && size / kMaxRatio > packed) {
            RecordError(0, name + ": refused, " + std::to_string(packed) + " bytes that would grow to " +
                               std::to_string(size));
            return false;
        }
        declared += size;
        packedTotal += packed;
    }
    // Many small entries, each under the allowance, make a bomb as well.
    if (declared > kRatioFreeTotalBytes && (declared - kRatioFreeTotalBytes) / kMaxRatio > packedTotal) {
        RecordError(0, m_srcZipPath + ": refused, " + std::to_string(packedTotal) +
                           " bytes that would grow to " + std::to_string(declared));
        return false;
    }
    std::error_code code;
    fs::space_info space = fs::space(m_destPath, code);
    // The margin is a sixteenth of the content plus a fixed 16 MiB: 160 MiB declared needs 160 +
    // 10 + 16 = 186 MiB free. If the free space cannot be determined, the check is passed over.
    if (!code && space.available < declared + declared / 16 + kFreeSpaceMargin) {
        RecordError(0, m_srcZipPath + ": needs " + std::to_string(declared) + " bytes, " +
                           std::to_string(space.available) + " are free");
        return false;
    }
    return true;
}

void Unzip::RemoveWritten() {
    std::error_code code;
    for (const std::string& path : m_written) {
        fs::remove(path, code);
    }
    m_written.clear();
}

void Unzip::AsynUnzip() {
    // The task holds a shared pointer, so the object outlives a caller that drops its own.
    // shared_from_this throws unless a shared_ptr already owns the object, hence Create.
    std::shared_ptr<Unzip> self = shared_from_this();
    if (!Engine::WorkerPool::Shared().Run([self](const std::stop_token& stop) { self->ThreadTask(stop); })) {
        RecordError(0, "extraction stopped: the worker pool has stopped");
        Post(UnzipEvent::UnzipFinish, 0, 0);
    }
}

void Unzip::ThreadTask(const std::stop_token& stop) {
    if (!m_zipFile) {
        Post(UnzipEvent::UnzipFinish, 0, 0);
        return;
    }
    std::vector<std::uint8_t> buffer(kBufferBytes);
    int total = EntryCount();
    if (!CheckArchive()) {
        Post(UnzipEvent::UnzipFinish, 0, total);
        return;
    }
    // Entry-by-entry calls append to this list as well; emptying it limits a later RemoveWritten
    // to the files of this walk.
    m_written.clear();
    for (int k = 1; k <= total; ++k) {
        if (stop.stop_requested()) {
            RecordError(0, "extraction stopped");
            break;
        }
        // Multiplied first: k / total * 100 rounds 14 / 200 up to just above 7.
        int percent = static_cast<int>(std::ceil(static_cast<double>(k) * kPercent / total));
        // Posting only when the whole percentage changes keeps the main thread to at most 100
        // progress events. With 200 entries, k = 1 and k = 2 both give 1, so only the first is
        // posted. The event is sent before entry k is extracted, and ignored entries count too.
        if (percent != m_progress) {
            m_progress = percent;
            Post(UnzipEvent::UnzipProgress, k, total);
        }
        const char* name = zip_get_name(m_zipFile, k - 1, 0);
        if (!name) {
            RecordError(0, zip_strerror(m_zipFile));
            break;
        }
        if (!IsIgnored(name) && !ExtractIndex(k - 1, buffer)) {
            break;
        }
    }
    // Each break above follows a recorded error, so this test tells a stopped walk from a complete
    // one.
    if (m_error) {
        RemoveWritten();
    }
    Post(UnzipEvent::UnzipFinish, 0, total);
}

void Unzip::Post(int type, int current, int total) {
    auto event = Runloop::Create<UnzipEvent>();
    event->SetUnzip(shared_from_this());
    event->SetEventType(type);
    event->SetCurCount(current);
    event->SetTotalCount(total);
    if (type == UnzipEvent::UnzipFinish) {
        event->SetError(m_error);
    }
    Runloop::Add(std::move(event));
}

void Unzip::Operate(const UnzipEvent& event) {
    if (event.EventType() == UnzipEvent::UnzipProgress) {
        if (m_onUnzipProgress) {
            m_onUnzipProgress(*this, event.CurCount(), event.TotalCount());
        }
    } else if (event.EventType() == UnzipEvent::UnzipFinish) {
        // The worker posts the finish as its last act, so it no longer uses the archive by the
        // time this runs.
        Close();
        // Both callbacks are cleared before the call, so a finish callback may install new ones
        // for another extraction without losing them on return.
        OnUnzipFinish callback = std::move(m_onUnzipFinish);  // exactly once
        m_onUnzipProgress = nullptr;
        if (callback) {
            callback(*this, event.GetError());
        }
    }
}

}  // namespace Oru
