#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/Error.h"
#include "update/http/HttpRequest.h"
#include "update/http/HttpWebRequest.h"

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Oru {

/// One request whose answer is read whole and handed back as text. The
/// exchange runs on a worker thread; the finish callback runs exactly once, on
/// the main thread, through the run loop, after fallback hosts have been tried
/// on host errors. Make it with std::make_shared: it keeps itself alive until
/// its finish has run.
class HttpDataTask : public std::enable_shared_from_this<HttpDataTask> {
public:
    /// The text is null when no answer arrived (or it was a failure status).
    using OnDataTaskFinish = std::function<void(HttpDataTask& task, const std::optional<std::string>& data,
                                                const ErrorPtr& error)>;

    void SetOnTaskFinishCallback(OnDataTaskFinish callback) { m_onTaskFinish = std::move(callback); }
    HttpRequest& RawRequest() { return *m_rawRequest; }

    /// Main thread.
    void Start(std::shared_ptr<HttpRequest> request);
    void StartWithHttpURL(const HttpURL& url);
    void StartUseCandidate();

    /// The main-thread end of an attempt.
    void OnTaskFinish();
    void NotifyFinish();
    void Clean();

private:
    void ThreadTask(std::stop_token stop);
    void SendFinishMsg();
    void SendWebExceptionMsg(const HttpFailure& failure);

    std::unique_ptr<HttpWebRequest> m_webRequest;
    bool m_responded = false;
    OnDataTaskFinish m_onTaskFinish;
    std::vector<std::uint8_t> m_ms;
    ErrorPtr m_error;
    std::shared_ptr<HttpRequest> m_rawRequest;
    std::optional<HttpURL> m_curURL;
};

/// GET, query POST and JSON POST with one handler of (text, error) on the
/// main thread. Only the handler of the latest start is kept.
class HttpDefaultRequest {
public:
    using Handler = std::function<void(const std::optional<std::string>& data, const ErrorPtr& error)>;
    using Params = std::vector<std::pair<std::string, std::string>>;

    /// Kept for the script package; always false.
    static bool NetWrokOpen() { return false; }

    void StartGet(const std::string& url, Handler handler);
    /// The pairs travel in the address's query; the body is empty.
    void StartPost(const std::string& url, const Params& params, Handler handler);
    /// The body is the pairs as one JSON object of strings.
    void StartPostJson(const std::string& url, const Params& params, Handler handler);

    void HttpMsgCallback(HttpDataTask& task, const std::optional<std::string>& data, const ErrorPtr& error);

    /// Scripts start a GET with a handler of (text, error): text is nil on failure.
    static void Describe(Engine::TypeBuilder<HttpDefaultRequest>& type);

private:
    void StartTask(std::shared_ptr<HttpRequest> request, Handler handler);

    std::shared_ptr<Handler> m_handler = std::make_shared<Handler>();
};

}  // namespace Oru
