/*
 * Runs one blocking HTTP exchange on a libcurl easy handle and reports either nothing or a failure
 * record. Create parses the address and admits two schemes; Perform then configures the handle and
 * lets curl call back into a Transfer on its own stack, so callbacks and Perform share that state
 * on one thread without a lock. Header lines build the response, the first body bytes trigger the
 * response handler, and later bytes collect in a buffer that goes to the data handler in fixed
 * pieces. A callback that stops the transfer leaves its reason in the Transfer, and Perform
 * prefers that reason to curl's own code.
 */
#include "update/http/HttpWebRequest.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <vector>

#include <curl/curl.h>

namespace Oru {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long kFailureStatus = 300;  ///< statuses from here on are failures (redirects are not followed)
constexpr long kReadBufferBytes = 8192;
constexpr const char* kAllowedSchemes = "http,https";

// Global set-up has to precede the first handle. With call_once, threads that make their first
// request together wait for a single initialisation.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trim(std::string_view text) {
    std::size_t begin = text.find_first_not_of(" \t\r\n");
    // Text of nothing but blanks gives an empty string. OnHeader relies on this to recognise the
    // bare "\r\n" that ends a header block.
    if (begin == std::string_view::npos) {
        return "";
    }
    std::size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

// Sees only what curl itself detected: when a callback stopped the transfer, Perform returns the
// callback's failure before it gets here. A code without a case becomes UnknownError.
HttpFailureKind KindOf(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return HttpFailureKind::NameResolutionFailure;
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpFailureKind::ProxyNameResolutionFailure;
        case CURLE_COULDNT_CONNECT:
            return HttpFailureKind::ConnectFailure;
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
            return HttpFailureKind::ReceiveFailure;
        case CURLE_SEND_ERROR:
            return HttpFailureKind::SendFailure;
        case CURLE_GOT_NOTHING:
            return HttpFailureKind::ConnectionClosed;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
            return HttpFailureKind::TrustFailure;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_USE_SSL_FAILED:
            return HttpFailureKind::SecureChannelFailure;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_HTTP3:
            return HttpFailureKind::ServerProtocolViolation;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailureKind::Timeout;
        default:
            return HttpFailureKind::UnknownError;
    }
}

}  // namespace

const std::string* HttpResponse::Header(const std::string& lowerName) const {
    auto found = headers.find(lowerName);
    return found == headers.end() ? nullptr : &found->second;
}

/// The state one Perform shares with curl's callbacks.
struct HttpWebRequest::Transfer {
    HttpWebRequest* request = nullptr;
    const ResponseHandler* onResponse = nullptr;
    const DataHandler* onData = nullptr;
    std::stop_token stop;
    HttpResponse response;
    bool headersDone = false;
    bool responded = false;
    std::optional<HttpFailure> failure;  ///< set by a callback that stopped the transfer
    Clock::time_point started = Clock::now();
    Clock::time_point lastActivity = started;
    curl_off_t lastReceived = 0;
    std::vector<std::uint8_t> pending;  ///< body bytes not handed on yet

    /// Hands the answer over at the first body byte or at the end; false stops.
    bool Respond() {
        // Keeps the handler from being called twice, as OnData asks before every chunk and Perform
        // asks again at the end. A repeated call returns true even if the first one refused, so
        // `failure` has to be looked at first, as Perform does.
        if (responded) {
            return true;
        }
        responded = true;
        // Tested before the handler runs, so the handler never sees such an answer: 299 is passed
        // on, while 302 and 404 end here with a ProtocolError.
        if (response.status >= kFailureStatus) {
            failure = HttpFailure{HttpFailureKind::ProtocolError, response.status,
                                  "The remote server returned an error: (" + std::to_string(response.status) +
                                      ") " + response.statusText + "."};
            return false;
        }
        if (!(*onResponse)(response)) {
            failure = HttpFailure{HttpFailureKind::RequestCanceled, 0, "The request was aborted."};
            return false;
        }
        return true;
    }

    // Curl passes one complete header line per call, without a terminating null, hence the
    // explicit length. Returning anything but the full byte count would abort the transfer.
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        std::string_view line(data, size * count);
        transfer.lastActivity = Clock::now();
        if (line.starts_with("HTTP/")) {  // a new status line (after 1xx answers too)
            // Dropping the earlier answer keeps the headers of an interim reply out of the final
            // one.
            transfer.response = {};
            transfer.headersDone = false;
            // "HTTP/1.1 404 Not Found" leaves "404 Not Found" in `rest`; atoi stops at the blank
            // and gives 404, and the text after it becomes the reason. "HTTP/2 200" has no second
            // blank, so its reason stays empty.
            std::size_t space = line.find(' ');
            std::string rest = space == std::string_view::npos ? "" : Trim(line.substr(space + 1));
            transfer.response.status = std::atoi(rest.c_str());
            std::size_t reason = rest.find(' ');
            transfer.response.statusText = reason == std::string::npos ? "" : Trim(rest.substr(reason + 1));
        } else if (Trim(line).empty()) {
            // The blank line after a 100 leaves this false, so the answer time-out goes on running
            // until a final status has its headers complete.
            transfer.headersDone = transfer.response.status >= 200;
        } else if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            // Splitting at the first colon leaves later colons in the value. A header that comes
            // more than once keeps its last value.
            transfer.response.headers[Lower(std::string(line.substr(0, colon)))] =
                Trim(line.substr(colon + 1));
        }
        return size * count;
    }

    /// Hands the body on in pieces of kReadBufferBytes (the last one may be
    /// shorter), as reads of a stream would.
    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        std::size_t bytes = size * count;
        // Returning fewer bytes than curl delivered is how a write callback stops the transfer;
        // the reason is already in `failure` by then.
        if (!transfer.Respond()) {
            return 0;
        }
        const auto* cursor = reinterpret_cast<const std::uint8_t*>(data);
        const std::uint8_t* end = cursor + bytes;
        while (cursor < end) {
            // With 5000 bytes pending and 10000 arriving, 3192 fill the piece and are flushed, and
            // the other 6808 wait. `room` is never zero, because a full buffer is flushed before
            // the next round.
            std::size_t room = kReadBufferBytes - transfer.pending.size();
            std::size_t take = std::min<std::size_t>(room, static_cast<std::size_t>(end - cursor));
            transfer.pending.insert(transfer.pending.end(), cursor, cursor + take);
            cursor += take;
            if (transfer.pending.size() == kReadBufferBytes && !transfer.Flush()) {
                return 0;
            }
        }
        return bytes;
    }

    /// Hands on what is pending; false when the handler stops the exchange.
    bool Flush() {
        if (pending.empty()) {
            return true;
        }
        bool goOn = (*onData)(pending.data(), pending.size());
        // Cleared even after a refusal, so no piece is offered twice. The handler's pointer is
        // valid only during its call.
        pending.clear();
        if (!goOn) {
            failure = HttpFailure{HttpFailureKind::RequestCanceled, 0, "The request was aborted."};
        }
        return goOn;
    }

    /// Stops on Abort, on the stop token, when the answer takes longer than
    /// the time-out, and when the body then stays silent longer than its limit.
    static int OnProgress(void* self, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
        // Curl calls this about once a second even when nothing moves, which is how a silent
        // connection still notices an abort or a time-out. A nonzero return ends the transfer.
        auto& transfer = *static_cast<Transfer*>(self);
        Clock::time_point now = Clock::now();
        // The counters are running totals, so any change in their sum means bytes moved. Uploaded
        // bytes count as activity too.
        if (received + sent != transfer.lastReceived) {
            transfer.lastReceived = received + sent;
            transfer.lastActivity = now;
        }
        if (transfer.request->m_aborted || transfer.stop.stop_requested()) {
            transfer.failure = HttpFailure{HttpFailureKind::RequestCanceled, 0, "The request was aborted."};
            return 1;
        }
        // Two clocks: until the headers are complete the limit runs from the start and arriving
        // bytes do not extend it; afterwards it runs from the last activity. With the defaults of
        // 1000 and 30000 ms, an answer at 900 ms may be followed by a body lasting minutes,
        // provided no gap exceeds 30 seconds.
        bool late =
            transfer.headersDone
                ? now - transfer.lastActivity > std::chrono::milliseconds(transfer.request->m_bodySilenceMs)
                : now - transfer.started > std::chrono::milliseconds(transfer.request->m_timeoutMs);
        if (late) {
            transfer.failure = HttpFailure{HttpFailureKind::Timeout, 0, "The operation has timed out."};
            return 1;
        }
        return 0;
    }
};

HttpWebRequest::HttpWebRequest(std::string url) : m_url(std::move(url)) {}

HttpWebRequest::~HttpWebRequest() = default;

std::unique_ptr<HttpWebRequest> HttpWebRequest::Create(const std::string& url, std::string& failure,
                                                       bool& unsupported) {
    InitCurlOnce();
    unsupported = false;
    CURLU* parsed = curl_url();
    CURLUcode code = curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
    char* scheme = nullptr;
    if (code == CURLUE_OK) {
        code = curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
    }
    // Copied before curl_free releases the original; `scheme` is still null when parsing failed.
    std::string schemeText = scheme ? Lower(scheme) : "";
    curl_free(scheme);
    curl_url_cleanup(parsed);
    if (code != CURLUE_OK) {
        failure = std::string("Invalid URI: ") + curl_url_strerror(code);
        return nullptr;
    }
    if (schemeText != "http" && schemeText != "https") {
        unsupported = true;
        failure = "The URI prefix is not recognized.";
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<HttpWebRequest>(new HttpWebRequest(url));
}

std::optional<HttpFailure> HttpWebRequest::Perform(const ResponseHandler& onResponse,
                                                   const DataHandler& onData, std::stop_token stop) {
    // Pointers to this object and to the caller's handlers go to curl; they stay valid because
    // Perform does not return before the transfer is over. The answer time-out starts counting
    // here.
    Transfer transfer;
    transfer.request = this;
    transfer.onResponse = &onResponse;
    transfer.onData = &onData;
    transfer.stop = std::move(stop);

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl.get(), CURLOPT_URL, m_url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, kAllowedSchemes);
    // Without this curl may use signals to time out name lookups, which does not suit a process
    // with several threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorText);
    // Covers connecting only; OnProgress bounds the rest. No limit on the total time is set, since
    // a long body may run on as long as bytes keep coming.
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, m_timeoutMs);
    curl_easy_setopt(curl.get(), CURLOPT_TCP_KEEPALIVE, m_keepAlive ? 1L : 0L);
    curl_easy_setopt(curl.get(), CURLOPT_BUFFERSIZE, kReadBufferBytes);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &Transfer::OnData);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
    // Curl leaves the progress callback off by default; without this line Abort, the stop token
    // and both time-outs of OnProgress would have no effect.
    curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &transfer);
    // A body makes the request a POST without consulting m_method. Curl does not copy the bytes,
    // so m_body must stay unchanged during the transfer; the explicit size lets it contain null
    // bytes.
    if (m_body) {
        curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, m_body->data());
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_body->size()));
    } else if (m_method == "POST") {
        curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
        // An explicit empty body: without one curl would fetch the body through its read callback,
        // by default from standard input.
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{0});
    } else if (m_method != "GET") {
        curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, m_method.c_str());
    }
    // Only the headers asked for go out: the empty forms remove what curl
    // would add by itself (a form content type on every POST, "Accept: */*",
    // "Expect" on larger bodies). The Range header is sent as it stands, also
    // from 0, so that the server may answer with the part it has.
    std::vector<std::string> lines = {"Accept:", "Expect:"};
    if (m_body || m_method == "POST") {
        lines.emplace_back("Content-Type:");
    }
    if (m_rangeFrom) {
        lines.push_back("Range: bytes=" + std::to_string(*m_rangeFrom) + "-");
    }
    lines.insert(lines.end(), m_headers.begin(), m_headers.end());
    curl_slist* list = nullptr;
    for (const std::string& line : lines) {
        // A failed append returns null and leaves the list as it was, so `list` is replaced only
        // on success and the earlier lines stay owned.
        if (curl_slist* grown = curl_slist_append(list, line.c_str())) {
            list = grown;
        }
    }
    // Curl keeps the pointer rather than a copy, so the list has to live until curl_easy_perform
    // has returned.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(list, curl_slist_free_all);
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());

    CURLcode code = curl_easy_perform(curl.get());
    // Comes first because curl's code would merely say that a callback stopped it, not whether
    // that was a time-out, an abort or a bad status.
    if (transfer.failure) {
        return transfer.failure;
    }
    // What arrived before the end or a failure still counts: the answer's
    // headers and the body so far.
    if (transfer.headersDone && (!transfer.Respond() || !transfer.Flush())) {
        return transfer.failure;
    }
    if (code != CURLE_OK) {
        // The buffer holds the more specific text but may be empty, in which case the general text
        // for the code serves.
        std::string message = errorText[0] ? errorText : curl_easy_strerror(code);
        return HttpFailure{KindOf(code), 0, message, code == CURLE_PARTIAL_FILE};
    }
    // Does nothing if the answer was already handed over; it matters when curl succeeded although
    // no complete final header block was seen.
    if (!transfer.Respond()) {
        return transfer.failure;
    }
    return std::nullopt;
}

}  // namespace Oru
