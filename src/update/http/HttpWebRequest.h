#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace Oru {

/// How an exchange failed. The numbers are kept in `Error::NativeCode` and
/// tested there, so they never change.
enum class HttpFailureKind : int {
    Success = 0,
    NameResolutionFailure = 1,
    ConnectFailure = 2,
    ReceiveFailure = 3,
    SendFailure = 4,
    PipelineFailure = 5,
    RequestCanceled = 6,
    ProtocolError = 7,  ///< the server answered with a failure status
    ConnectionClosed = 8,
    TrustFailure = 9,
    SecureChannelFailure = 10,
    ServerProtocolViolation = 11,
    KeepAliveFailure = 12,
    Pending = 13,
    Timeout = 14,
    ProxyNameResolutionFailure = 15,
    UnknownError = 16,
    MessageLengthLimitExceeded = 17,
    CacheEntryNotFound = 18,
    RequestProhibitedByCachePolicy = 19,
    RequestProhibitedByProxy = 20,
};

/// A failed exchange as the HTTP facility reports it.
struct HttpFailure {
    HttpFailureKind kind = HttpFailureKind::UnknownError;
    int status = 0;  ///< the HTTP status of a protocol error
    std::string message;
    /// The connection closed before the body the answer announced was whole.
    bool cutShort = false;
};

/// The answer's status line and headers (names lower-cased).
struct HttpResponse {
    int status = 0;
    std::string statusText;
    std::map<std::string, std::string> headers;

    const std::string* Header(const std::string& lowerName) const;
};

/// One exchange with the server, over http or https with the certificates
/// checked by the system's trust store. Made on the calling thread by
/// HttpUtil; `Perform` then blocks a worker thread for the whole exchange.
/// A status of 300 or above is reported as a protocol error before any body.
/// Nothing is added to the request but what its caller asks for: no content
/// type, no Accept, no Expect.
class HttpWebRequest {
public:
    /// Called once the answer's headers are in; false stops the exchange.
    using ResponseHandler = std::function<bool(const HttpResponse& response)>;
    /// Called for every piece of the body, in order; false stops the exchange.
    using DataHandler = std::function<bool(const std::uint8_t* data, std::size_t size)>;

    ~HttpWebRequest();
    HttpWebRequest(const HttpWebRequest&) = delete;
    HttpWebRequest& operator=(const HttpWebRequest&) = delete;

    /// Null and the reason when the address is malformed or its scheme is
    /// not http or https.
    static std::unique_ptr<HttpWebRequest> Create(const std::string& url, std::string& failure,
                                                  bool& unsupported);

    const std::string& Url() const { return m_url; }
    /// Bounds the wait for the answer (connecting included), not the body.
    void SetTimeoutMilliseconds(long milliseconds) { m_timeoutMs = milliseconds; }
    /// Bounds each silence inside the body.
    void SetBodySilenceMilliseconds(long milliseconds) { m_bodySilenceMs = milliseconds; }
    void SetKeepAlive(bool keepAlive) { m_keepAlive = keepAlive; }
    const std::string& Method() const { return m_method; }
    void SetMethod(std::string method) { m_method = std::move(method); }
    void SetBody(std::optional<std::string> body) { m_body = std::move(body); }
    /// Asks for the bytes from `offset` to the end.
    void SetRangeFrom(std::int64_t offset) { m_rangeFrom = offset; }
    /// One more request header line, "Name: value".
    void AddHeader(std::string line) { m_headers.push_back(std::move(line)); }

    /// Runs the exchange; nothing on success, else the failure. A handler that
    /// returned false gives RequestCanceled. Stops soon after `stop` is set or
    /// `Abort` is called.
    std::optional<HttpFailure> Perform(const ResponseHandler& onResponse, const DataHandler& onData,
                                       std::stop_token stop = {});
    /// Stops a running exchange from any thread.
    void Abort() { m_aborted = true; }

private:
    struct Transfer;
    explicit HttpWebRequest(std::string url);

    std::string m_url;
    long m_timeoutMs = 1000;
    long m_bodySilenceMs = 30000;
    std::vector<std::string> m_headers;
    bool m_keepAlive = true;
    std::string m_method = "GET";
    std::optional<std::string> m_body;
    std::optional<std::int64_t> m_rangeFrom;
    std::atomic<bool> m_aborted{false};
};

}  // namespace Oru
