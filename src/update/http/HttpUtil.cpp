/*
 * Builds a configured exchange from a request, either for its final address or for its current
 * fallback, and translates exchange failures into Error records. Both builders go through
 * GenWithHttpURL, so the time-outs, method and body are the same whichever host is asked.
 * IsHostError reads the Code and NativeCode that GenHttpError stored to tell whether changing the
 * host is worthwhile.
 */
#include "update/http/HttpUtil.h"

namespace Oru {
namespace {

constexpr int kMillisecondsPerSecond = 1000;

int CodeOf(const HttpFailure& failure) {
    switch (failure.kind) {
        case HttpFailureKind::NameResolutionFailure:
        case HttpFailureKind::ProxyNameResolutionFailure:
            return ErrorCode::HttpDNSLookupFailed;
        case HttpFailureKind::ConnectFailure:
        case HttpFailureKind::ReceiveFailure:
        case HttpFailureKind::SendFailure:
        case HttpFailureKind::PipelineFailure:
        case HttpFailureKind::ConnectionClosed:
            return ErrorCode::HttpNetworkConnectionLost;
        // The server did answer here, so its status becomes the code itself: a 404 response gives
        // Code 404.
        case HttpFailureKind::ProtocolError:
            return failure.status;
        case HttpFailureKind::TrustFailure:
            return ErrorCode::HttpServerCertificateUntrusted;
        case HttpFailureKind::SecureChannelFailure:
            return ErrorCode::HttpSecureConnectionFailed;
        case HttpFailureKind::ServerProtocolViolation:
            return ErrorCode::HttpCannotParseResponse;
        case HttpFailureKind::Timeout:
            return ErrorCode::HttpTimeout;
        case HttpFailureKind::UnknownError:
            return 0;
        default:
            return ErrorCode::HttpOtherError;
    }
}

}  // namespace

std::unique_ptr<HttpWebRequest> HttpUtil::GenHttpWebRequest(HttpRequest& request, ErrorPtr& error) {
    return GenWithHttpURL(request, request.GetFinalURL(), error);
}

std::unique_ptr<HttpWebRequest> HttpUtil::GenCandidateHttpWebRequest(HttpRequest& request, ErrorPtr& error) {
    // Dereferences the fallback address unchecked: MoveNextCandidateHost must have been called
    // before and must have left CurCandidateURL non-null.
    return GenWithHttpURL(request, *request.CurCandidateURL(), error);
}

std::unique_ptr<HttpWebRequest> HttpUtil::GenWithHttpURL(HttpRequest& request, const HttpURL& url,
                                                         ErrorPtr& error) {
    // Cleared first, so that an error left from an earlier attempt is not taken for the result of
    // this one.
    error = nullptr;
    std::string failure;
    bool unsupported = false;
    std::unique_ptr<HttpWebRequest> web = HttpWebRequest::Create(url.Url(), failure, unsupported);
    if (!web) {
        error = std::make_shared<Error>();
        error->Domain = ErrorDomain::Http;
        error->Code = unsupported ? ErrorCode::HttpUnsupportURL : ErrorCode::HttpBadUrl;
        error->Description = failure;
        return nullptr;
    }
    // Widened to long before multiplying; the default of 1 second becomes 1000 milliseconds.
    web->SetTimeoutMilliseconds(static_cast<long>(request.Timeout()) * kMillisecondsPerSecond);
    web->SetBodySilenceMilliseconds(static_cast<long>(request.BodySilenceTimeout()) * kMillisecondsPerSecond);
    web->SetKeepAlive(true);
    // The presence of a body decides, not its length: an empty string that was set still makes
    // this a POST.
    web->SetMethod(request.HttpBody() ? "POST" : request.HttpMethod());
    web->SetBody(request.HttpBody());
    return web;
}

void HttpUtil::GenHttpError(const HttpFailure& failure, ErrorPtr& error) {
    error = std::make_shared<Error>();
    error->Description = failure.message;
    // The kind is stored beside the code because several kinds share one code, and IsHostError
    // needs to tell them apart.
    error->NativeCode = static_cast<int>(failure.kind);
    error->Code = CodeOf(failure);
}

bool HttpUtil::IsHostError(const ErrorPtr& error) {
    if (!error) {
        return false;
    }
    return error->Code == ErrorCode::HttpCannotFindHost || error->Code == ErrorCode::HttpDNSLookupFailed ||
           error->Code == ErrorCode::HttpCannotConnectToHost ||
           error->NativeCode == static_cast<int>(HttpFailureKind::SendFailure) ||
           error->NativeCode == static_cast<int>(HttpFailureKind::Timeout);
}

}  // namespace Oru
