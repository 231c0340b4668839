#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

/// A tiny HTTP server on a free loopback port: one connection at a time, each
/// answered by the handler from the whole request (headers and body) and
/// closed. The destructor stops and joins it.
class LoopbackHttp {
public:
    struct Answer {
        int status = 200;
        std::string body;
    };
    using Handler = std::function<Answer(const std::string& request)>;

    explicit LoopbackHttp(Handler handler);
    ~LoopbackHttp();
    LoopbackHttp(const LoopbackHttp&) = delete;
    LoopbackHttp& operator=(const LoopbackHttp&) = delete;

    std::string Url(const std::string& path) const;
    int Requests() const { return m_requests; }
    /// The requests served so far, in order.
    std::vector<std::string> Seen();

private:
    void Serve();

    Handler m_handler;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::mutex m_lock;
    std::vector<std::string> m_seen;
    std::thread m_thread;
};

}  // namespace TestSupport
