#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Oru {

/// What went wrong in an asynchronous operation. Finish callbacks receive an
/// ErrorPtr that is null on success; test for null, never for a code.
struct Error {
    int Domain = 0;      ///< one of ErrorDomain, or 0
    int Code = 0;        ///< one of ErrorCode for HTTP; producers' own numbers elsewhere
    int NativeCode = 0;  ///< the underlying platform error
    std::optional<std::string> Description;
};

using ErrorPtr = std::shared_ptr<Error>;

/// The areas errors come from.
struct ErrorDomain {
    static constexpr int Http = -1000;
    static constexpr int Unzip = -2000;
    static constexpr int Update = -3000;
    static constexpr int RPC = -4000;
    static constexpr int SDK = -5000;
};

/// The agreed error codes. `HttpBadUrl` and the domain `Http` share -1000 in
/// different roles.
struct ErrorCode {
    static constexpr int HttpBadUrl = -1000;
    static constexpr int HttpTimeout = -1001;
    static constexpr int HttpUnsupportURL = -1002;
    static constexpr int HttpCannotFindHost = -1003;
    static constexpr int HttpCannotConnectToHost = -1004;
    static constexpr int HttpNetworkConnectionLost = -1005;
    static constexpr int HttpDNSLookupFailed = -1006;
    static constexpr int HttpCannotParseResponse = -1017;
    static constexpr int HttpSecureConnectionFailed = -1200;
    static constexpr int HttpServerCertificateUntrusted = -1202;
    static constexpr int HttpOtherError = -1999;
    static constexpr int SDKPurchaseFailed = -9001;
};

}  // namespace Oru
