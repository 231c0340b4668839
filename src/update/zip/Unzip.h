#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/time/Runloop.h"

struct zip;

namespace Oru {

class Unzip;

/// A progress or finish of an extraction, carried to the main thread.
class UnzipEvent : public RunloopObserver {
public:
    static constexpr int UnzipProgress = 1;
    static constexpr int UnzipFinish = 2;

    UnzipEvent() = default;
    explicit UnzipEvent(std::shared_ptr<Unzip> unzip) : m_unzip(std::move(unzip)) {}

    const std::shared_ptr<Unzip>& GetUnzip() const { return m_unzip; }
    void SetUnzip(std::shared_ptr<Unzip> unzip) { m_unzip = std::move(unzip); }
    const ErrorPtr& GetError() const { return m_error; }
    void SetError(ErrorPtr error) { m_error = std::move(error); }
    int CurCount() const { return m_curCount; }
    void SetCurCount(int count) { m_curCount = count; }
    int TotalCount() const { return m_totalCount; }
    void SetTotalCount(int count) { m_totalCount = count; }
    int EventType() const { return m_eventType; }
    void SetEventType(int type) { m_eventType = type; }

    void Operate() override;
    void Reset() override;

private:
    std::shared_ptr<Unzip> m_unzip;
    ErrorPtr m_error;
    int m_curCount = 0;
    int m_totalCount = 0;
    int m_eventType = 0;
};

/// Extracts a ZIP archive into a folder, on a worker thread (Start) or step by
/// step on the calling thread. A file or link at an entry's target is removed
/// first and never followed; folders an entry needs are made; nothing but
/// plain files and folders is ever made.
///
/// An archive is refused, before anything is written, when an entry's name is
/// absolute or climbs out of the folder, when what it declares does not fit in
/// the free space with a margin, or when an entry, or all of them together,
/// would grow more than kMaxRatio times (a bomb). An entry that reads more or
/// fewer bytes than it declares is refused while it is written. A refused
/// archive leaves none of its files behind. Ignored names are matched exactly.
///
/// Progress and the one finish run on the main thread. Make it with Create: it
/// keeps itself alive until its finish has run. The archive file itself is
/// never deleted.
class Unzip : public std::enable_shared_from_this<Unzip> {
public:
    static constexpr std::size_t kBufferBytes = 8192;
    /// Uncompressed over compressed size that no real content reaches.
    static constexpr std::uint64_t kMaxRatio = 200;
    /// Entries up to this size are not held to the ratio.
    static constexpr std::uint64_t kRatioFreeBytes = 1 << 20;
    /// What the whole archive may grow beyond kMaxRatio times its compressed size.
    static constexpr std::uint64_t kRatioFreeTotalBytes = 16 << 20;
    /// Free space kept beyond what the archive declares.
    static constexpr std::uint64_t kFreeSpaceMargin = 16 << 20;

    using OnUnzipProgress = std::function<void(Unzip& unzip, int current, int total)>;
    using OnUnzipFinish = std::function<void(Unzip& unzip, const ErrorPtr& error)>;

    /// Makes the destination folder when it is missing.
    static std::shared_ptr<Unzip> Create(const std::string& srcZipPath, const std::string& destPath);
    Unzip(std::string srcZipPath, std::string destPath);
    ~Unzip();
    Unzip(const Unzip&) = delete;
    Unzip& operator=(const Unzip&) = delete;

    /// Skips the entry named exactly as the ignored name, opens the
    /// archive and extracts it on the worker pool.
    void Start(const std::string& ignoreFileName, OnUnzipFinish finishCallback,
               OnUnzipProgress progressCallback = nullptr);
    void AddIgnoreEntry(const std::string& fileName);
    bool Open();
    /// Opens an archive read whole from the stream.
    bool OpenWithStream(std::istream& stream);
    void SetOnUnzipProgressCallback(OnUnzipProgress callback) { m_onUnzipProgress = std::move(callback); }
    void SetOnUnzipFinishCallback(OnUnzipFinish callback) { m_onUnzipFinish = std::move(callback); }
    const ErrorPtr& GetError() const { return m_error; }
    /// Records the message; the code is not kept (extraction errors carry text only).
    void RecordError(int code, const std::string& message);
    const std::string& DestPath() const { return m_destPath; }

    int EntryCount() const;
    void BeginUnzip();
    bool HasNextEntry();
    bool UnzipNextEntry();
    void EndUnzip();
    bool UnzipEntry(const std::string& entryName);
    /// Extracts the first entry only.
    bool UnZipSync();
    void Close();

    void Operate(const UnzipEvent& event);

private:
    void AsynUnzip();
    void ThreadTask(const std::stop_token& stop);
    bool IsIgnored(const std::string& name) const;
    /// Refuses an archive that cannot be extracted whole, before anything is written.
    bool CheckArchive();
    bool ExtractIndex(std::int64_t index, std::vector<std::uint8_t>& buffer);
    /// Removes the files this extraction wrote.
    void RemoveWritten();
    void Post(int type, int current, int total);

    zip* m_zipFile = nullptr;
    std::string m_srcZipPath;
    std::string m_destPath;
    ErrorPtr m_error;
    int m_progress = 0;
    std::int64_t m_iterator = -1;
    std::set<std::string> m_ignoreFile;
    std::vector<std::uint8_t> m_streamBytes;
    std::string m_lastFolder;            ///< made already, for the next entry in it
    std::vector<std::string> m_written;  ///< files written by the walk, removed when it is refused
    OnUnzipProgress m_onUnzipProgress;
    OnUnzipFinish m_onUnzipFinish;
};

}  // namespace Oru
