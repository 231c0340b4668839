#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Oru {

/// A parsed request address: scheme, host and port. Only "/" ends the host
/// part, so a query directly behind the host belongs to it.
class HttpURL {
public:
    HttpURL() = default;
    explicit HttpURL(const std::string& url) { Parse(url); }

    void Parse(const std::string& url);
    /// Puts a fallback entry ("host" or "host:port") in place of the host part.
    void ReplaceHostWithPort(const std::string& hostWithPort);
    /// Gives a literal IP host the address form the network wants (IPv6 where
    /// the platform synthesises it); a no-op here.
    void IPV6CheckAndRelpace();

    const std::string& Url() const { return m_url; }
    void SetUrl(std::string url) { m_url = std::move(url); }
    const std::string& Host() const { return m_host; }
    void SetHost(std::string host) { m_host = std::move(host); }
    const std::string& Port() const { return m_port; }
    void SetPort(std::string port) { m_port = std::move(port); }
    const std::string& HostWithPort() const { return m_hostWithPort; }
    void SetHostWithPort(std::string value) { m_hostWithPort = std::move(value); }
    bool IsIP() const { return m_isIP; }
    void SetIsIP(bool value) { m_isIP = value; }
    bool IsHttps() const { return m_isHttps; }
    void SetIsHttps(bool value) { m_isHttps = value; }

private:
    /// Replaces the host part of the address (and only that part) with the text.
    void SetHostPart(const std::string& hostWithPort);

    std::string m_url;
    std::string m_host;
    std::string m_hostWithPort;
    std::string m_port;
    bool m_isIP = false;
    bool m_isHttps = false;
};

/// What to request: address, query parameters, method, body, time-out and
/// fallback hosts. Written on the calling thread before its task starts; the
/// task then owns it.
class HttpRequest {
public:
    static constexpr int kDefaultTimeoutSeconds = 1;
    /// A body that sends nothing for this long has failed: a dead server
    /// cannot hang a download.
    static constexpr int kDefaultBodySilenceSeconds = 30;
    static constexpr char kCandidateSeparator = '#';

    explicit HttpRequest(const std::string& url);

    void SetUrl(const std::string& url);
    HttpURL& GetURL() { return m_httpURL; }

    /// Seconds to wait for the server's answer; the body is not bound by it.
    int Timeout() const { return m_timeout; }
    void SetTimeout(int seconds) { m_timeout = seconds; }
    /// Seconds of silence inside the body after which the exchange times out.
    int BodySilenceTimeout() const { return m_bodySilenceTimeout; }
    void SetBodySilenceTimeout(int seconds) { m_bodySilenceTimeout = seconds; }
    const std::string& HttpMethod() const { return m_httpMethod; }
    void SetHttpMethod(std::string method) { m_httpMethod = std::move(method); }
    void SetGetMethod() { m_httpMethod = "GET"; }
    void SetPostMethod() { m_httpMethod = "POST"; }
    /// A request with a body is always sent as POST.
    const std::optional<std::string>& HttpBody() const { return m_httpBody; }
    void SetHttpBody(std::optional<std::string> body) { m_httpBody = std::move(body); }

    /// Adds a query parameter; null keys or values are ignored. Keys are
    /// unique: adding one twice throws std::invalid_argument.
    void AddParam(const char* key, const char* value);
    void AddParam(const std::string& key, const std::string& value) { AddParam(key.c_str(), value.c_str()); }
    /// The parameters percent-encoded, "k=v" joined by "&".
    std::string ToParamsUrl() const;
    /// The address with the query; rebuilt only after a change.
    HttpURL& GetFinalURL();

    /// Fallback hosts, "host[:port]" entries joined by "#".
    const std::optional<std::string>& CandidateHosts() const { return m_candidateHosts; }
    void SetCandidateHosts(std::optional<std::string> hosts);
    /// Steps to the next fallback host; none once the list is used up.
    void MoveNextCandidateHost();
    HttpURL* CurCandidateURL() { return m_curCandiateURL.get(); }

private:
    std::optional<std::string> m_candidateHosts;
    std::vector<std::string> m_candidateHostArray;
    std::size_t m_nextCandidateHostIndex = 0;
    std::unique_ptr<HttpURL> m_curCandiateURL;
    HttpURL m_httpURL;
    int m_timeout = kDefaultTimeoutSeconds;
    int m_bodySilenceTimeout = kDefaultBodySilenceSeconds;
    std::string m_httpMethod = "GET";
    std::optional<std::string> m_httpBody;
    std::vector<std::pair<std::string, std::string>> m_mapParams;
    bool m_isDirty = true;
};

}  // namespace Oru
