/*
 * Sends small HTTP requests and hands the whole answer back as text. HttpDefaultRequest builds the
 * request and starts an HttpDataTask; a pool thread runs the exchange and gathers the bytes in
 * m_ms, then posts the finish to the main thread, where OnTaskFinish either starts over with the
 * next candidate host or calls the handler. The task's members have no lock: the worker posts the
 * finish as its last step, so the two threads take turns with them.
 */
#include "update/http/HttpDataTask.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/log/Console.h"
#include "core/text/Utf8.h"
#include "core/time/Runloop.h"
#include "engine/os/WorkerPool.h"
#include "engine/reflect/TypeBuilder.h"
#include "update/http/HttpRunLoopParam.h"
#include "update/http/HttpUtil.h"

namespace Oru {

// --- HttpDataTask

void HttpDataTask::Start(std::shared_ptr<HttpRequest> request) {
    m_rawRequest = std::move(request);
    m_webRequest = HttpUtil::GenHttpWebRequest(*m_rawRequest, m_error);
    StartWithHttpURL(m_rawRequest->GetFinalURL());
}

void HttpDataTask::StartUseCandidate() {
    m_webRequest = HttpUtil::GenCandidateHttpWebRequest(*m_rawRequest, m_error);
    StartWithHttpURL(*m_rawRequest->CurCandidateURL());
}

// The lambda holds a shared_ptr to the task, so the task outlives its starter while the worker
// runs. When the pool takes no more work, the failure still goes through the finish message, so
// the callback is not lost.
void HttpDataTask::StartWithHttpURL(const HttpURL& url) {
    m_curURL = url;
    Runloop::Instance();  // finishes need a run loop on the main thread
    std::shared_ptr<HttpDataTask> self = shared_from_this();
    bool queued = Engine::WorkerPool::Shared().RunIo(
        [self](std::stop_token stop) { self->ThreadTask(std::move(stop)); });
    if (!queued) {
        HttpFailure stopped{HttpFailureKind::RequestCanceled, 0, "The request was aborted."};
        SendWebExceptionMsg(stopped);
    }
}

void HttpDataTask::ThreadTask(std::stop_token stop) {
    // An error from building the request ends the attempt before m_webRequest is used.
    if (m_error) {
        SendFinishMsg();
        return;
    }
    m_curURL.reset();
    m_responded = false;
    m_ms.clear();
    std::optional<HttpFailure> failure = m_webRequest->Perform(
        [this](const HttpResponse&) {
            m_responded = true;
            return true;
        },
        [this](const std::uint8_t* data, std::size_t size) {
            m_ms.insert(m_ms.end(), data, data + size);
            return true;
        },
        std::move(stop));
    if (failure) {
        SendWebExceptionMsg(*failure);
    } else {
        SendFinishMsg();
    }
}

void HttpDataTask::SendFinishMsg() {
    HttpRunLoopParam::SendDataTaskFinishMsg(shared_from_this());
}

void HttpDataTask::SendWebExceptionMsg(const HttpFailure& failure) {
    HttpUtil::GenHttpError(failure, m_error);
    SendFinishMsg();
}

void HttpDataTask::OnTaskFinish() {
    // The move comes first, so CurCandidateURL names the host to try next. Clean must wait until
    // IsHostError has read m_error, yet run before the restart: an error left in place would make
    // ThreadTask finish at once.
    m_rawRequest->MoveNextCandidateHost();
    if (m_rawRequest->CurCandidateURL() && HttpUtil::IsHostError(m_error)) {
        Clean();
        StartUseCandidate();
        return;
    }
    // The callback needs m_ms, m_responded and m_error, which Clean wipes.
    NotifyFinish();
    Clean();
}

void HttpDataTask::NotifyFinish() {
    if (!m_onTaskFinish) {
        return;
    }
    std::optional<std::string> text;
    // m_responded decides between null and text, not the byte count: an answer with an empty body
    // gives "".
    if (m_responded) {
        std::string_view raw(reinterpret_cast<const char*>(m_ms.data()), m_ms.size());
        text = Utf8::Encode(Utf8::Decode(raw));  // malformed sequences become U+FFFD
    }
    OnDataTaskFinish callback = std::move(m_onTaskFinish);  // exactly once
    callback(*this, text, m_error);
}

void HttpDataTask::Clean() {
    m_ms.clear();
    m_ms.shrink_to_fit();
    if (m_webRequest) {
        m_webRequest->Abort();
    }
    m_webRequest.reset();
    m_responded = false;
    m_error = nullptr;
}

// --- HttpDefaultRequest

void HttpDefaultRequest::StartTask(std::shared_ptr<HttpRequest> request, Handler handler) {
    auto task = std::make_shared<HttpDataTask>();
    // The weak pointer serves as a sign of life: m_handler belongs to the requester, so once that
    // is gone the lock fails and the captured this is not touched.
    std::weak_ptr<Handler> stored = m_handler;
    task->SetOnTaskFinishCallback(
        [this, stored](HttpDataTask& done, const std::optional<std::string>& data, const ErrorPtr& error) {
            if (stored.lock()) {  // the requester is still alive
                HttpMsgCallback(done, data, error);
            }
        });
    *m_handler = std::move(handler);
    task->Start(std::move(request));
}

void HttpDefaultRequest::StartGet(const std::string& url, Handler handler) {
    auto request = std::make_shared<HttpRequest>(url);
    request->SetGetMethod();
    StartTask(request, std::move(handler));
    Console::Warning("http req get: " + url);
}

void HttpDefaultRequest::StartPost(const std::string& url, const Params& params, Handler handler) {
    auto request = std::make_shared<HttpRequest>(url);
    request->SetPostMethod();
    for (const auto& [key, value] : params) {
        request->AddParam(key, value);
    }
    StartTask(request, std::move(handler));
}

void HttpDefaultRequest::StartPostJson(const std::string& url, const Params& params, Handler handler) {
    auto request = std::make_shared<HttpRequest>(url);
    request->SetPostMethod();
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    // Pairs are written in their order and a repeated key is written again; values stay strings,
    // so the pair a, 1 gives {"a":"1"}. The explicit sizes keep keys and values with embedded zero
    // bytes whole.
    for (const auto& [key, value] : params) {
        writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();
    std::string body = buffer.GetString();
    request->SetHttpBody(body);
    Console::Warning("body:" + body);
    StartTask(request, std::move(handler));
}

void HttpDefaultRequest::HttpMsgCallback(HttpDataTask&, const std::optional<std::string>& data,
                                         const ErrorPtr& error) {
    if (error) {
        Console::Warning("http recv: " + data.value_or("null"));
    }
    if (*m_handler) {
        (*m_handler)(data, error);
    }
}

void HttpDefaultRequest::Describe(Engine::TypeBuilder<HttpDefaultRequest>& type) {
    using ScriptHandler = Engine::Delegate<void(Engine::Value, Engine::Value)>;
    // The script's handler is captured by value because the answer comes after this call has
    // returned. Missing text becomes an empty Engine::Value, which keeps it apart from an empty
    // answer.
    type.Constructor().Static(
        "StartGet", +[](const std::shared_ptr<HttpDefaultRequest>& request, const std::string& url,
                        const ScriptHandler& handler) {
            request->StartGet(url, [handler](const std::optional<std::string>& data, const ErrorPtr& error) {
                handler(data ? Engine::Value(*data) : Engine::Value(), Engine::Value(error));
            });
        });
}

}  // namespace Oru
