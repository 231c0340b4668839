/*
 * Serves HTTP to tests from one background thread on a loopback port. The constructor has the
 * socket bound and listening before the thread starts, so the URL can be used at once. Each
 * connection is read, recorded, counted, handed to the handler, answered and closed before the
 * next is accepted. The request list is shared with the test's thread under a mutex, while the
 * counter and stop flag are atomic.
 */
#include "support/LoopbackHttp.h"

#include <cerrno>
#include <system_error>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TestSupport {
namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";

/// The body length the headers announce; 0 when they announce none.
std::size_t ContentLength(const std::string& request) {
    for (std::string name : {"Content-Length:", "content-length:"}) {
        std::size_t at = request.find(name);
        if (at != std::string::npos) {
            // stoul skips the blank after the colon and stops at the line end, so "Content-Length:
            // 5" gives 5.
            return std::stoul(request.substr(at + name.size()));
        }
    }
    return 0;
}

std::string ReadRequest(int socket) {
    std::string request;
    char buffer[4096];
    for (;;) {
        std::size_t end = request.find(kHeaderEnd);
        // With the blank line found at offset 40 and a body of 5, the request is complete at 40 +
        // 4 + 5 = 49 bytes.
        if (end != std::string::npos && request.size() >= end + kHeaderEnd.size() + ContentLength(request)) {
            return request;
        }
        ssize_t got = ::recv(socket, buffer, sizeof(buffer), 0);
        // When the peer closes or the read fails, whatever has arrived is returned, possibly a
        // partial or empty request.
        if (got <= 0) {
            return request;
        }
        request.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

LoopbackHttp::LoopbackHttp(Handler handler) : m_handler(std::move(handler)) {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        throw std::system_error(errno, std::generic_category(), "loopback server: bind");
    }
    // The port was left at 0 for the bind, so the system picked a free one, which is read back
    // here.
    socklen_t length = sizeof(address);
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    ::listen(m_listen, 8);
    m_thread = std::thread([this] { Serve(); });
}

LoopbackHttp::~LoopbackHttp() {
    m_stop = true;
    ::shutdown(m_listen, SHUT_RDWR);
    ::close(m_listen);
    m_thread.join();
}

std::string LoopbackHttp::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> LoopbackHttp::Seen() {
    std::lock_guard guard(m_lock);
    return m_seen;
}

void LoopbackHttp::Serve() {
    while (!m_stop) {
        int socket = ::accept(m_listen, nullptr, nullptr);
        if (socket < 0) {
            return;
        }
        std::string request = ReadRequest(socket);
        {
            // Recording comes before the reply, so a client that has its answer will find its
            // request in Seen(). The lock is released before the handler runs.
            std::lock_guard guard(m_lock);
            m_seen.push_back(request);
        }
        ++m_requests;
        Answer answer = m_handler(request);
        std::string reply = "HTTP/1.1 " + std::to_string(answer.status) +
                            (answer.status == 200 ? " OK" : " Error") +
                            "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                            "\r\nConnection: close\r\n\r\n" + answer.body;
        ::send(socket, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(socket);
    }
}

}  // namespace TestSupport
