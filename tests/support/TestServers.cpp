/*
 * Runs loopback servers for network tests: an HTTP server inside the test process, and nginx and
 * openssl as child processes. The in-process server lets the kernel choose its port, then one
 * acceptor thread gives each connection a thread that reads the request head, records it and calls
 * the test's handler. The child servers are given a port that was probed and released, and are
 * then polled until it accepts connections. For them a process id above 0 means running, and the
 * destructors end and reap the child.
 */
#include "support/TestServers.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TestSupport {
namespace fs = std::filesystem;
namespace {

// Bounds how long a waiting server thread takes to notice m_stop, and so how long the destructor
// waits for an idle one.
constexpr int kPollMs = 50;
constexpr int kStartAttempts = 5;
constexpr int kSettleMs = 100;  ///< long enough for nginx to fail its bind and exit
/// Where Debian installs nginx: outside an ordinary user's PATH.
constexpr const char* kNginx = "/usr/sbin/nginx";

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Starts a program with no input and with its output and errors appended to `log`; returns -1 if
// it cannot be started. A name without a slash, such as "openssl", is looked up in PATH. The argv
// entries point into `arguments`, which outlives the call.
pid_t Spawn(const std::vector<std::string>& arguments, const fs::path& log) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // File actions run in the order they were added, so descriptor 1 is already the log when it is
    // copied to 2.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void StopChild(pid_t pid) {
    // A pid of -1 must never reach kill, which would then signal every process the user may
    // signal.
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        // Waits without a time limit until the child has ended, which also reaps it.
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

std::string Lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, which a plain char above 127 can become.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

// Returns 0 when the bind fails. The port is free only at the moment of the probe; another process
// can take it before the caller does.
int FreeLoopbackPort() {
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    bool bound = ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    socklen_t length = sizeof(address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return bound ? ntohs(address.sin_port) : 0;
}

bool WaitForPort(int port, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // Each try uses a new socket, since one whose connect failed cannot portably be used
        // again. Success shows only that some process listens there, not which one.
        int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(port);
        bool up = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        ::close(probe);
        if (up) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// --- RawServer

RawServer::RawServer(Handler handler) : m_handler(std::move(handler)) {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address = Loopback(0);
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listen, 16) != 0) {
        throw std::runtime_error("the test server found no loopback port");
    }
    socklen_t length = sizeof(address);
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // Started last, because the loop reads m_listen as soon as it runs.
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

RawServer::~RawServer() {
    // The order matters: once the acceptor has been joined nobody adds to m_connections, so the
    // list can be walked without the lock. The listening socket is closed only after its poller
    // has gone. A handler that does not return holds up the destructor, so long waits belong in
    // Stall, which watches m_stop.
    m_stop = true;
    m_acceptor.join();
    for (std::thread& connection : m_connections) {
        connection.join();
    }
    ::close(m_listen);
}

std::string RawServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<RawServer::Request> RawServer::Seen() {
    std::lock_guard guard(m_lock);
    return m_seen;
}

void RawServer::AcceptLoop() {
    while (!m_stop) {
        pollfd wait{m_listen, POLLIN, 0};
        if (::poll(&wait, 1, kPollMs) <= 0) {
            continue;
        }
        int socket = ::accept(m_listen, nullptr, nullptr);
        if (socket >= 0) {
            std::lock_guard guard(m_lock);
            // Finished threads stay in the list and are joined only by the destructor.
            m_connections.emplace_back([this, socket] { Serve(socket); });
        }
    }
}

void RawServer::Serve(int socket) {
    std::string head;
    char byte = 0;
    // Reading one byte at a time stops exactly at the blank line, so a request body stays in the
    // socket for the handler to read.
    while (head.find("\r\n\r\n") == std::string::npos && !m_stop) {
        pollfd wait{socket, POLLIN, 0};
        if (::poll(&wait, 1, kPollMs) <= 0) {
            continue;
        }
        if (::recv(socket, &byte, 1, 0) != 1) {
            break;
        }
        head += byte;
    }
    Request request;
    std::size_t lineEnd = head.find("\r\n");
    std::string line = head.substr(0, lineEnd);
    std::size_t first = line.find(' ');
    std::size_t second = line.find(' ', first + 1);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the method is "GET" and the path is the
    // 6 - 3 - 1 = 2 characters from 4, "/a".
    if (first != std::string::npos) {
        request.method = line.substr(0, first);
        request.path = line.substr(first + 1, second - first - 1);
    }
    // "Range: bytes=0-9" is stored as "range" with the value "bytes=0-9". A repeated name keeps
    // the last value, and the closing blank line has no colon and is skipped.
    for (std::size_t at = lineEnd + 2; at < head.size();) {
        std::size_t end = head.find("\r\n", at);
        std::string header = head.substr(at, end - at);
        if (std::size_t colon = header.find(':'); colon != std::string::npos) {
            std::size_t value = header.find_first_not_of(' ', colon + 1);
            request.headers[Lower(header.substr(0, colon))] =
                value == std::string::npos ? "" : header.substr(value);
        }
        at = end == std::string::npos ? head.size() : end + 2;
    }
    // A connection closed without sending anything, as WaitForPort makes, has no method: it is
    // neither recorded nor counted, and the handler does not run.
    if (!request.method.empty()) {
        {
            std::lock_guard guard(m_lock);
            m_seen.push_back(request);
        }
        ++m_requests;
        // Runs after the request is recorded, so a test can see it while the answer is still under
        // way, and outside the lock, so the handler may call Seen(). The socket is shut and closed
        // on return; the handler must not close it itself.
        m_handler(socket, request, *this);
    }
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

void RawServer::Send(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that
        // has gone into an error instead of a SIGPIPE that would end the test process; the rest is
        // then dropped silently.
        ssize_t done = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (done <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(done);
    }
}

void RawServer::Answer(int socket, const std::string& status, const std::vector<std::string>& headers,
                       const std::string& body) {
    // `status` holds code and reason, such as "200 OK". No Content-Length is added, so a handler
    // can leave it out or give a wrong one.
    std::string text = "HTTP/1.1 " + status + "\r\n";
    for (const std::string& header : headers) {
        text += header + "\r\n";
    }
    text += "Connection: close\r\n\r\n" + body;
    Send(socket, text);
}

void RawServer::Stall(double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!m_stop && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
}

// --- Nginx

Nginx::Nginx(const fs::path& root, const fs::path& work, const std::string& limitRate) : m_work(work) {
    // Must exist before the start: neither Spawn's log redirection nor nginx's own logs create the
    // folder.
    fs::create_directories(work / "logs");
    // Another test may take the free port before nginx binds it; nginx then
    // exits, and a fresh port is tried.
    for (int attempt = 0; attempt < kStartAttempts && m_pid <= 0; ++attempt) {
        m_port = FreeLoopbackPort();
        fs::path config = work / "nginx.conf";
        // The temporary stream closes at the end of this statement, so the whole config is on disk
        // before nginx reads it. Each attempt rewrites it with the new port. Under root, "user
        // root;" keeps the workers from switching to an account that may not read the test's
        // folders.
        std::ofstream(config) << "worker_processes 1;\n"
                              << (::geteuid() == 0 ? "user root;\n" : "") << "pid "
                              << (work / "nginx.pid").string() << ";\nerror_log "
                              << (work / "logs" / "error.log").string() << ";\n"
                              << "events { worker_connections 64; }\n"
                              << "http {\n  log_format brief '$uri \"$http_range\" $status $body_bytes_sent "
                                 "$msec $request_time';\n"
                              << "  access_log " << Log().string() << " brief;\n"
                              << (limitRate.empty() ? "" : "  limit_rate " + limitRate + ";\n")
                              << "  client_body_temp_path " << (work / "body").string() << ";\n"
                              << "  proxy_temp_path " << (work / "proxy").string() << ";\n"
                              << "  fastcgi_temp_path " << (work / "fastcgi").string() << ";\n"
                              << "  uwsgi_temp_path " << (work / "uwsgi").string() << ";\n"
                              << "  scgi_temp_path " << (work / "scgi").string() << ";\n"
                              << "  server {\n    listen 127.0.0.1:" << m_port << ";\n"
                              << "    root " << root.string() << ";\n  }\n}\n";
        // "daemon off;" keeps nginx in the foreground, so m_pid is the server itself and not a
        // launcher that exits at once.
        m_pid = Spawn({kNginx, "-p", work.string(), "-c", config.string(), "-g", "daemon off;"},
                      work / "logs" / "stdout.log");
        // A program that cannot be started is not retried, since another port would not help;
        // Running() stays false.
        if (m_pid <= 0) {
            return;
        }
        bool listening = WaitForPort(m_port, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
        // The connection may have reached another process that took the port, so the child itself
        // is checked: with WNOHANG waitpid gives its pid only if it has exited, and 0 while it
        // runs.
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;  // it could not bind: already reaped
        } else if (!listening) {
            StopChild(m_pid);
            m_pid = -1;
        }
    }
}

Nginx::~Nginx() {
    StopChild(m_pid);
}

std::string Nginx::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

// --- SelfSignedHttps

SelfSignedHttps::SelfSignedHttps(const fs::path& work) {
    fs::create_directories(work);
    fs::path key = work / "key.pem";
    fs::path certificate = work / "cert.pem";
    fs::path log = work / "openssl.log";
    // The key and certificate must be complete before the server starts, so this child is waited
    // for. "-nodes" leaves the key without a passphrase, which nobody could type with input from
    // /dev/null.
    pid_t made = Spawn({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
                        "-days", "1", "-keyout", key.string(), "-out", certificate.string()},
                       log);
    int status = 0;
    // The tests run left to right, so `status` is looked at only after waitpid has filled it. On
    // failure m_pid stays -1 and Running() is false.
    if (made <= 0 || ::waitpid(made, &status, 0) != made || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return;
    }
    m_port = FreeLoopbackPort();
    m_pid = Spawn({"openssl", "s_server", "-quiet", "-accept", "127.0.0.1:" + std::to_string(m_port), "-cert",
                   certificate.string(), "-key", key.string(), "-www"},
                  log);
    if (m_pid > 0 && !WaitForPort(m_port, 10)) {
        StopChild(m_pid);
        m_pid = -1;
    }
}

SelfSignedHttps::~SelfSignedHttps() {
    StopChild(m_pid);
}

std::string SelfSignedHttps::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(m_port) + path;
}

}  // namespace TestSupport
