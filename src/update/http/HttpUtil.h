#pragma once

#include <memory>

#include "core/Error.h"
#include "update/http/HttpRequest.h"
#include "update/http/HttpWebRequest.h"

namespace Oru {

/// Turns requests into exchanges of the HTTP facility and its failures into
/// Error records.
class HttpUtil {
public:
    /// An exchange for the request's final address; null and `error` set when
    /// the address is refused.
    static std::unique_ptr<HttpWebRequest> GenHttpWebRequest(HttpRequest& request, ErrorPtr& error);
    /// The same for the request's current fallback address.
    static std::unique_ptr<HttpWebRequest> GenCandidateHttpWebRequest(HttpRequest& request, ErrorPtr& error);
    /// Null with `error` (domain Http, HttpUnsupportURL or HttpBadUrl) when
    /// the facility refuses the address.
    static std::unique_ptr<HttpWebRequest> GenWithHttpURL(HttpRequest& request, const HttpURL& url,
                                                          ErrorPtr& error);
    /// The Error of a failed exchange: its message, the kind as NativeCode
    /// and the matching code (the HTTP status for a protocol error); no domain.
    static void GenHttpError(const HttpFailure& failure, ErrorPtr& error);
    /// Whether another host might do better: name resolution, send failures
    /// and time-outs.
    static bool IsHostError(const ErrorPtr& error);
};

}  // namespace Oru
