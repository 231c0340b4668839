/*
 * Turns address text into a URL whose host can be swapped, and builds from it the address a
 * request is sent to. Parse cuts out the host part, which SetHostPart can later replace inside the
 * full text. HttpRequest collects query parameters and folds them into its URL when GetFinalURL is
 * called while the dirty flag is set. MoveNextCandidateHost then walks the fallback hosts on a
 * separate copy of that final address, so the request's own URL keeps its host.
 */
#include "update/http/HttpRequest.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <tuple>

#include "update/http/IPV6Util.h"

namespace Oru {
namespace {

constexpr std::string_view kHttps = "https://";
constexpr std::string_view kHttp = "http://";

std::pair<std::string, std::string> SplitHostPort(const std::string& hostWithPort) {
    std::size_t colon = hostWithPort.find(':');
    if (colon == std::string::npos) {
        return {hostWithPort, ""};
    }
    return {hostWithPort.substr(0, colon), hostWithPort.substr(colon + 1)};
}

// Inverse of SplitHostPort: an empty port adds no colon, so an entry without a port comes back
// unchanged.
std::string JoinHostPort(const std::string& host, const std::string& port) {
    return port.empty() ? host : host + ":" + port;
}

/// Where the host part of the address starts, or npos without a scheme.
std::size_t HostStart(const std::string& url) {
    if (std::size_t at = url.find(kHttps); at != std::string::npos) {
        return at + kHttps.size();
    }
    if (std::size_t at = url.find(kHttp); at != std::string::npos) {
        return at + kHttp.size();
    }
    return std::string::npos;
}

std::string PercentEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes from 0x80 up non-negative, which both isalnum and the kHex
    // index need. A space (0x20) gives indexes 2 and 0, hence "%20".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

}  // namespace

// --- HttpURL

void HttpURL::Parse(const std::string& url) {
    m_url = url;
    std::size_t start = HostStart(url);
    // Without a scheme the host fields are emptied, so none survive from an earlier parse, but
    // m_url keeps the text as given.
    if (start == std::string::npos) {
        m_isHttps = false;
        m_host.clear();
        m_hostWithPort.clear();
        m_port.clear();
        m_isIP = false;
        return;
    }
    m_isHttps = url.find(kHttps) != std::string::npos;
    std::size_t end = url.find('/', start);
    m_hostWithPort = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::tie(m_host, m_port) = SplitHostPort(m_hostWithPort);
    m_isIP = IPV6Util::IsIP(m_host);
    if (m_isIP) {
        IPV6CheckAndRelpace();
    }
}

void HttpURL::SetHostPart(const std::string& hostWithPort) {
    std::size_t start = HostStart(m_url);
    if (start != std::string::npos) {
        // The length of the old m_hostWithPort decides how much is cut out, so that field must
        // still match m_url here and may only be updated afterwards.
        m_url.replace(start, m_hostWithPort.size(), hostWithPort);
    }
    m_hostWithPort = hostWithPort;
}

void HttpURL::ReplaceHostWithPort(const std::string& hostWithPort) {
    auto [host, port] = SplitHostPort(hostWithPort);
    m_isIP = IPV6Util::IsIP(host);
    m_host = host;
    m_port = port;
    SetHostPart(JoinHostPort(host, port));
    if (m_isIP) {
        IPV6CheckAndRelpace();
    }
}

void HttpURL::IPV6CheckAndRelpace() {
    IPV6Util::Resolved resolved = IPV6Util::GetIpType(m_host, m_port);
    if (resolved.serverIp != m_host) {
        m_host = resolved.serverIp;
        SetHostPart(JoinHostPort(m_host, m_port));
    }
}

// --- HttpRequest

HttpRequest::HttpRequest(const std::string& url) {
    m_httpURL.Parse(url);
}

void HttpRequest::SetUrl(const std::string& url) {
    m_httpURL.Parse(url);
    m_isDirty = true;
}

void HttpRequest::AddParam(const char* key, const char* value) {
    if (!key || !value) {
        return;
    }
    // pair.first is a std::string, so this compares the key's text and not the pointer. The check
    // runs before the insertion, so a throw leaves the parameters unchanged.
    auto same = [&](const auto& pair) { return pair.first == key; };
    if (std::any_of(m_mapParams.begin(), m_mapParams.end(), same)) {
        throw std::invalid_argument(std::string("query parameter added twice: ") + key);
    }
    m_mapParams.emplace_back(key, value);
    m_isDirty = true;
}

std::string HttpRequest::ToParamsUrl() const {
    std::string text;
    for (const auto& [key, value] : m_mapParams) {
        if (!text.empty()) {
            text += '&';
        }
        text += PercentEncode(key) + "=" + PercentEncode(value);
    }
    return text;
}

HttpURL& HttpRequest::GetFinalURL() {
    if (!m_isDirty) {
        return m_httpURL;
    }
    std::string url = m_httpURL.Url();
    std::string params = ToParamsUrl();
    if (!params.empty()) {
        url += (url.find('?') == std::string::npos ? "?" : "") + params;
    }
    m_httpURL.Parse(url);
    m_isDirty = false;
    return m_httpURL;
}

void HttpRequest::SetCandidateHosts(std::optional<std::string> hosts) {
    m_candidateHosts = std::move(hosts);
    if (!m_candidateHosts) {
        return;
    }
    m_candidateHostArray.clear();
    std::size_t start = 0;
    for (;;) {
        std::size_t at = m_candidateHosts->find(kCandidateSeparator, start);
        // At the last entry `at` is npos, and npos - start is still larger than what remains, so
        // substr runs to the end: "a#b:81" gives "a" and then "b:81".
        m_candidateHostArray.push_back(m_candidateHosts->substr(start, at - start));
        if (at == std::string::npos) {
            break;
        }
        start = at + 1;
    }
}

void HttpRequest::MoveNextCandidateHost() {
    if (m_nextCandidateHostIndex < m_candidateHostArray.size()) {
        if (!m_curCandiateURL) {
            // Copied once, on the first step, with the query already in it; later steps only
            // exchange the host in this copy.
            m_curCandiateURL = std::make_unique<HttpURL>(GetFinalURL().Url());
        }
        m_curCandiateURL->ReplaceHostWithPort(m_candidateHostArray[m_nextCandidateHostIndex]);
        ++m_nextCandidateHostIndex;
    } else {
        // A null CurCandidateURL is how callers learn that the list is used up.
        m_curCandiateURL.reset();
    }
}

}  // namespace Oru
