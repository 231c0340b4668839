/*
 * Packs a task and its message into a run loop item, and unpacks it again in Operate, which calls
 * the matching handler of the task. Each Send function fills one of the two task pointers and the
 * message type; Reset returns an item to a state in which Operate does nothing.
 */
#include "update/http/HttpRunLoopParam.h"

#include "update/http/HttpDataTask.h"
#include "update/http/HttpDownloadTask.h"

namespace Oru {

void HttpRunLoopParam::SendDataTaskFinishMsg(std::shared_ptr<HttpDataTask> task) {
    auto item = Runloop::Create<HttpRunLoopParam>();
    item->m_dataTask = std::move(task);
    item->m_msgType = HttpTaskFinish;
    Runloop::Add(std::move(item));
}

void HttpRunLoopParam::SendFinishMsg(std::shared_ptr<HttpDownloadTask> task) {
    auto item = Runloop::Create<HttpRunLoopParam>();
    item->m_downloadTask = std::move(task);
    item->m_msgType = HttpTaskFinish;
    // The item is handed over last, because its fields must be complete before another thread can
    // run it.
    Runloop::Add(std::move(item));
}

void HttpRunLoopParam::SendProgressMsg(std::shared_ptr<HttpDownloadTask> task, std::int64_t curBytes,
                                       std::int64_t totalBytes) {
    auto item = Runloop::Create<HttpRunLoopParam>();
    item->m_downloadTask = std::move(task);
    item->m_msgType = HttpTaskProgress;
    // The counts travel as copies, so the worker can go on counting while the message waits.
    item->m_curBytes = curBytes;
    item->m_totalBytes = totalBytes;
    Runloop::Add(std::move(item));
}

void HttpRunLoopParam::Operate() {
    if (m_downloadTask) {
        if (m_msgType == HttpTaskFinish) {
            m_downloadTask->OnDownloadTaskFinish();
        } else if (m_msgType == HttpTaskProgress) {
            m_downloadTask->OnDowloadTaskProgress(m_curBytes, m_totalBytes);
        }
    }
    if (m_dataTask && m_msgType == HttpTaskFinish) {
        m_dataTask->OnTaskFinish();
    }
}

void HttpRunLoopParam::Reset() {
    m_curBytes = 0;
    m_totalBytes = 0;
    // Clearing the pointers gives up the item's share in its task, so a finished task is not kept
    // alive by an idle item.
    m_downloadTask = nullptr;
    m_dataTask = nullptr;
    m_msgType = 0;
}

}  // namespace Oru
