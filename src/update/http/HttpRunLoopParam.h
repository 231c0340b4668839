#pragma once

#include <cstdint>
#include <memory>

#include "core/time/Runloop.h"

namespace Oru {

class HttpDownloadTask;
class HttpDataTask;

/// Carries a task's finish or progress from a worker thread to the main
/// thread. The item holds its task alive until it has run.
class HttpRunLoopParam : public RunloopObserver {
public:
    static constexpr int HttpTaskFinish = 1;
    static constexpr int HttpTaskProgress = 2;

    /// Callable from any thread.
    static void SendDataTaskFinishMsg(std::shared_ptr<HttpDataTask> task);
    static void SendFinishMsg(std::shared_ptr<HttpDownloadTask> task);
    static void SendProgressMsg(std::shared_ptr<HttpDownloadTask> task, std::int64_t curBytes,
                                std::int64_t totalBytes);

    void Operate() override;
    void Reset() override;

private:
    std::int64_t m_curBytes = 0;
    std::int64_t m_totalBytes = 0;
    std::shared_ptr<HttpDownloadTask> m_downloadTask;
    std::shared_ptr<HttpDataTask> m_dataTask;
    int m_msgType = 0;
};

}  // namespace Oru
