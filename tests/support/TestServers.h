#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace TestSupport {

/// A free TCP port on 127.0.0.1 (bound once and released).
int FreeLoopbackPort();
/// Waits until something accepts connections on the loopback port.
bool WaitForPort(int port, double seconds);

/// A tiny loopback HTTP server whose answers the test writes by hand, to show
/// how the client copes with a server that misbehaves. Every connection runs
/// the handler on a thread of its own; the destructor stops and joins them.
class RawServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::map<std::string, std::string> headers;  ///< names lower-cased
    };
    using Handler = std::function<void(int socket, const Request& request, RawServer& server)>;

    explicit RawServer(Handler handler);
    ~RawServer();

    int Port() const { return m_port; }
    std::string Url(const std::string& path) const;
    int Requests() const { return m_requests; }
    std::vector<Request> Seen();

    static void Send(int socket, const std::string& bytes);
    /// A whole answer with the status line, headers and body.
    static void Answer(int socket, const std::string& status, const std::vector<std::string>& headers,
                       const std::string& body);
    /// Sleeps until the server stops or the time has passed.
    void Stall(double seconds);
    bool Stopping() const { return m_stop; }

private:
    void AcceptLoop();
    void Serve(int socket);

    Handler m_handler;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::mutex m_lock;
    std::vector<Request> m_seen;
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};

/// A real nginx serving a folder on a loopback port, with its own config and
/// prefix under `work`; stopped by the destructor.
class Nginx {
public:
    /// `limitRate` is nginx's per-connection rate ("2m"), none when empty.
    /// Requests are logged to Log() as "path range status bytes end duration"
    /// (seconds), in the order they end.
    Nginx(const std::filesystem::path& root, const std::filesystem::path& work,
          const std::string& limitRate = "");
    ~Nginx();
    bool Running() const { return m_pid > 0; }
    std::string Url(const std::string& path) const;
    int Port() const { return m_port; }
    std::filesystem::path Log() const { return m_work / "logs" / "access.log"; }

private:
    std::filesystem::path m_work;
    pid_t m_pid = -1;
    int m_port = 0;
};

/// `openssl s_server` with a self-signed certificate made for the test.
class SelfSignedHttps {
public:
    explicit SelfSignedHttps(const std::filesystem::path& work);
    ~SelfSignedHttps();
    bool Running() const { return m_pid > 0; }
    std::string Url(const std::string& path) const;

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

}  // namespace TestSupport
