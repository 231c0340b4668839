#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Error.h"
#include "core/lifetime/SingletonComponents.h"
#include "update/http/HttpRequest.h"
#include "update/http/HttpWebRequest.h"

namespace Oru {

/// Downloads one file to a save path and resumes an interrupted download.
/// While it runs the data lives in "SAVEPATH.download", whose last 20 bytes
/// ("tunk", total and written as little-endian int64) are rewritten behind
/// every chunk, so the file stays resumable wherever it is cut off. A later
/// task on the same save path asks only for the missing bytes.
///
/// Start on the main thread; the exchange runs on a worker thread; progress
/// and the one finish arrive on the main thread through the run loop. Make it
/// with std::make_shared: it keeps itself alive until its finish has run. Two
/// tasks on one save path at a time are not supported.
class HttpDownloadTask : public std::enable_shared_from_this<HttpDownloadTask> {
public:
    static constexpr int MaxRead = 8192;
    static constexpr char VerifyCode[4] = {'t', 'u', 'n', 'k'};
    static constexpr int FileTailLength = 20;
    static constexpr const char* kPartialSuffix = ".download";
    static constexpr int kFailureCode = -1;

    /// The counts a resumable partial file's tail gives.
    struct TailCounts {
        std::int64_t total = 0;
        std::int64_t written = 0;
    };

    /// What the file must be to count as downloaded: its size, and its
    /// xxHash as the manifest writes it (eight hex digits), when not empty.
    struct Expected {
        std::int64_t size = 0;
        std::string hash;
    };

    using OnTaskProgress =
        std::function<void(HttpDownloadTask& task, std::int64_t current, std::int64_t total)>;
    using OnTaskFinish = std::function<void(HttpDownloadTask& task, const ErrorPtr& error)>;

    const std::string& SavePath() const { return m_filePath; }
    void SetSavePath(std::string path) { m_filePath = std::move(path); }
    const std::string& FileName() const { return m_fileName; }
    void SetOnTaskProgressCallback(OnTaskProgress callback) { m_onTaskProgress = std::move(callback); }
    void SetOnTaskFinishCallback(OnTaskFinish callback) { m_onTaskFinish = std::move(callback); }
    /// With an expectation the file is checked before it is moved to the save
    /// path: a file that differs is deleted and the download fails. The size
    /// also stands in for a missing Content-Length.
    void SetExpected(std::optional<Expected> expected) { m_expected = std::move(expected); }
    /// The xxHash of a file as the manifest writes it; none when it cannot be read.
    static std::optional<std::string> FileHash(const std::string& path);

    void Start(std::shared_ptr<HttpRequest> request);
    void StartWithHttpURL(const HttpURL& url);
    void StartUseCandidate();

    bool InitNamesAndPaths();
    /// Removes a file at the save path and a partial file that cannot be resumed.
    void ClearInterferenceFile();
    /// Whether the file is a resumable partial file; loads its counts (0 when not).
    bool IsMidFile(const std::string& path);
    /// The counts of a partial file of `fileLength` bytes whose last FileTailLength bytes are `tail`,
    /// when it is resumable: tagged, written in [0, total) and the file exactly written + tail long.
    static std::optional<TailCounts> ReadTail(const std::uint8_t* tail, std::uintmax_t fileLength);
    static bool HasVerifyCode(const std::uint8_t* tail);
    static std::int64_t GetTotalBytes(const std::uint8_t* tail);
    static std::int64_t GetWritedBytes(const std::uint8_t* tail);
    /// Writes the tail for the current counts at `startPos` of the buffer.
    void AppendTail(std::uint8_t* buffer, std::size_t startPos) const;

    /// Main thread: the end of an exchange, or a restart on a fallback host.
    void OnDownloadTaskFinish();
    void OnDowloadTaskProgress(std::int64_t current, std::int64_t total);

private:
    void ThreadTask(std::stop_token stop);
    bool AdjustFilesizeFromResponse(const HttpResponse& response);
    /// Whether the finished partial file is what the expectation says; deletes it when not.
    bool MatchesExpected();
    bool ReadData(const std::uint8_t* data, std::size_t size);
    void EndDownload();
    void CaculProcess();
    void RecordHttpError(int code, const std::string& text);
    void SetError(ErrorPtr error) { m_error = std::move(error); }
    void DeleteMidFile();
    void Clean();
    void SendFinishMsg();
    void SendWebExceptionMsg(const HttpFailure& failure);

    OnTaskProgress m_onTaskProgress;
    OnTaskFinish m_onTaskFinish;
    std::unique_ptr<HttpWebRequest> m_webRequest;
    std::vector<std::uint8_t> m_byteBuffer;
    ErrorPtr m_error;
    std::string m_filePath;
    std::string m_fileName;
    std::string m_midFileName;
    std::string m_midFilePath;
    std::int64_t m_totalBytes = 0;
    std::int64_t m_writedBytes = 0;
    std::int64_t m_rangeEnd = -1;  ///< the byte behind the part a 206 promised; -1 for a whole answer
    int m_curProcess = 0;
    std::FILE* m_midFile = nullptr;
    std::shared_ptr<HttpRequest> m_rawRequest;
    std::optional<Expected> m_expected;
};

/// The persistent door through which downloads start; it keeps no list of
/// them. Its node also carries the run loop.
class DownloadManager : public SingletonCompBehaviorAutoCreateNoDestroy<DownloadManager> {
public:
    static constexpr int kTimeoutSeconds = 1;
    static constexpr const char* kRunLoopNodeName = "RunLoop";

    /// A GET of the address to the save path; main thread.
    void StartDownLoad(const std::string& url, const std::string& localSavePath,
                       HttpDownloadTask::OnTaskFinish finishCallback,
                       HttpDownloadTask::OnTaskProgress progressCallback = nullptr,
                       std::optional<HttpDownloadTask::Expected> expected = std::nullopt);

    static void Describe(Engine::TypeBuilder<DownloadManager>& type);

protected:
    void Init() override;
};

}  // namespace Oru
