/*
 * Checks the parts of the HTTP layer that can be tested without a server: splitting addresses,
 * recognising literal IPs, building the query, walking the fallback hosts, turning failures into
 * errors and preparing a web request. Each test makes its own objects, and the wider ones run a
 * table of cases in a loop. The tests meet in the error rules: the kind of failure decides the
 * code, and IsHostError tells which errors count as the host's.
 */
#include <gtest/gtest.h>

#include "update/http/HttpRequest.h"
#include "update/http/HttpUtil.h"
#include "update/http/IPV6Util.h"

using namespace Oru;

TEST(HttpRequestTest, AddressParts) {
    struct Case {
        std::string url, host, port, hostWithPort;
        bool https, ip;
    };
    // An address without a port yields an empty port, not the scheme's default. The last two rows
    // mark the limits: an unsupported scheme leaves all parts empty, while a supported one is
    // found even in the middle of a text.
    const Case cases[] = {
        {"https://h:8443/a/b", "h", "8443", "h:8443", true, false},
        {"http://example.org/x", "example.org", "", "example.org", false, false},
        {"http://h?a=1", "h?a=1", "", "h?a=1", false, false},  // only "/" ends the host part
        {"ftp://h/x", "", "", "", false, false},
        {"http://127.0.0.1:81/m", "127.0.0.1", "81", "127.0.0.1:81", false, true},
        {"see https://in.text/", "in.text", "", "in.text", true, false},
    };
    for (const Case& c : cases) {
        HttpURL url(c.url);
        EXPECT_EQ(url.Url(), c.url);
        EXPECT_EQ(url.Host(), c.host) << c.url;
        EXPECT_EQ(url.Port(), c.port) << c.url;
        EXPECT_EQ(url.HostWithPort(), c.hostWithPort) << c.url;
        EXPECT_EQ(url.IsHttps(), c.https) << c.url;
        EXPECT_EQ(url.IsIP(), c.ip) << c.url;
    }
}

TEST(HttpRequestTest, LiteralAddresses) {
    // Up to three digits make a valid IPv4 part, leading zero included, so 010 passes here and
    // 0001 fails below. A zone such as %eth0 is accepted on fe80::1 but not on ::1.
    for (const char* ip : {"1.2.3.4", "010.0.0.255", "::1", "fe80::1%eth0", "2001:db8::8a2e:370:7334",
                           "::ffff:192.0.2.1", "1:2:3:4:5:6:7:8"}) {
        EXPECT_TRUE(IPV6Util::IsIP(ip)) << ip;
    }
    for (const char* host :
         {"256.1.1.1", "1.2.3", "1.2.3.4.5", "0001.1.1.1", "host", "1::2::3", "::1%eth0", ""}) {
        EXPECT_FALSE(IPV6Util::IsIP(host)) << host;
    }
    // A literal address comes back as it was given, with its family.
    IPV6Util::Resolved same = IPV6Util::GetIpType("10.0.0.1", "80");
    EXPECT_EQ(same.serverIp, "10.0.0.1");
    EXPECT_EQ(same.addressFamily, IPV6Util::kAddressFamilyIPv4);
}

TEST(HttpRequestTest, QueryParametersAreEncodedInOrder) {
    HttpRequest request("http://h/p");
    EXPECT_EQ(request.GetFinalURL().Url(), "http://h/p");
    request.AddParam("b", "x y");
    request.AddParam("a", "1");
    // A null name or value drops the parameter silently, whereas a name used twice throws, as
    // checked below.
    request.AddParam(nullptr, "ignored");
    request.AddParam("ignored", nullptr);
    // Encoding works on the UTF-8 bytes, so ü becomes %C3%BC, and a & or = inside a value cannot
    // split the query.
    request.AddParam("ü", "&=");
    EXPECT_EQ(request.GetFinalURL().Url(), "http://h/p?b=x%20y&a=1&%C3%BC=%26%3D");
    EXPECT_THROW(request.AddParam("a", "2"), std::invalid_argument);

    // An address that already ends in a question mark gets no second one.
    HttpRequest open("http://h/p?");
    open.AddParam("k", "v");
    EXPECT_EQ(open.GetFinalURL().Url(), "http://h/p?k=v");
}

TEST(HttpRequestTest, FallbackHostsReplaceTheHostOnly) {
    // The old host's text also stands in the path and the query: only the
    // host part changes.
    HttpRequest request("http://a/a/meta.json?from=a");
    // The list is split at #, and each host may bring its own port. No candidate is current until
    // the first move, and none is again after the last.
    request.SetCandidateHosts("b#c:81");
    request.MoveNextCandidateHost();
    ASSERT_TRUE(request.CurCandidateURL());
    EXPECT_EQ(request.CurCandidateURL()->Url(), "http://b/a/meta.json?from=a");
    request.MoveNextCandidateHost();
    EXPECT_EQ(request.CurCandidateURL()->Url(), "http://c:81/a/meta.json?from=a");
    EXPECT_EQ(request.CurCandidateURL()->Port(), "81");
    EXPECT_EQ(request.CurCandidateURL()->HostWithPort(), "c:81");
    request.MoveNextCandidateHost();
    EXPECT_FALSE(request.CurCandidateURL());

    HttpRequest plain("http://a/x");
    plain.MoveNextCandidateHost();
    EXPECT_FALSE(plain.CurCandidateURL());
}

TEST(HttpRequestTest, FailuresBecomeErrors) {
    struct Case {
        HttpFailureKind kind;
        int status;
        int code;
        bool hostError;
    };
    // Kinds may share a code, as the two name resolution failures do, so NativeCode keeps the kind
    // itself. A protocol error takes the HTTP status as its code. A failed connection is not a
    // host error, though a failed send is.
    const Case cases[] = {
        {HttpFailureKind::NameResolutionFailure, 0, ErrorCode::HttpDNSLookupFailed, true},
        {HttpFailureKind::ProxyNameResolutionFailure, 0, ErrorCode::HttpDNSLookupFailed, true},
        {HttpFailureKind::ConnectFailure, 0, ErrorCode::HttpNetworkConnectionLost, false},
        {HttpFailureKind::SendFailure, 0, ErrorCode::HttpNetworkConnectionLost, true},
        {HttpFailureKind::ProtocolError, 404, 404, false},
        {HttpFailureKind::TrustFailure, 0, ErrorCode::HttpServerCertificateUntrusted, false},
        {HttpFailureKind::SecureChannelFailure, 0, ErrorCode::HttpSecureConnectionFailed, false},
        {HttpFailureKind::ServerProtocolViolation, 0, ErrorCode::HttpCannotParseResponse, false},
        {HttpFailureKind::Timeout, 0, ErrorCode::HttpTimeout, true},
        {HttpFailureKind::UnknownError, 0, 0, false},
        {HttpFailureKind::RequestCanceled, 0, ErrorCode::HttpOtherError, false},
    };
    for (const Case& c : cases) {
        ErrorPtr error;
        HttpUtil::GenHttpError({c.kind, c.status, "message"}, error);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Code, c.code) << static_cast<int>(c.kind);
        EXPECT_EQ(error->NativeCode, static_cast<int>(c.kind));
        EXPECT_EQ(error->Domain, 0);
        EXPECT_EQ(error->Description, "message");
        EXPECT_EQ(HttpUtil::IsHostError(error), c.hostError) << static_cast<int>(c.kind);
    }
    EXPECT_FALSE(HttpUtil::IsHostError(nullptr));
}

TEST(HttpRequestTest, RefusedAddressesAndPostBodies) {
    ErrorPtr error;
    HttpRequest ftp("ftp://h/x");
    EXPECT_FALSE(HttpUtil::GenHttpWebRequest(ftp, error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Domain, ErrorDomain::Http);
    EXPECT_EQ(error->Code, ErrorCode::HttpUnsupportURL);

    HttpRequest bad("no address at all");
    EXPECT_FALSE(HttpUtil::GenHttpWebRequest(bad, error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Code, ErrorCode::HttpBadUrl);

    HttpRequest body("http://h/post");
    body.SetHttpBody("{}");
    // The variable still holds the error of the call before, so the check for null below also
    // shows that a success resets it.
    auto web = HttpUtil::GenHttpWebRequest(body, error);
    ASSERT_TRUE(web);
    EXPECT_FALSE(error);
    EXPECT_EQ(web->Method(), "POST");  // even though the method is GET
}
