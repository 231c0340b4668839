#pragma once

#include <string>

namespace Oru {

/// Literal-IP tests and the hook through which a platform that synthesises
/// IPv6 addresses would rewrite a literal IPv4 host.
class IPV6Util {
public:
    static constexpr int kAddressFamilyIPv4 = 2;
    static constexpr int kAddressFamilyIPv6 = 23;

    struct Resolved {
        std::string serverIp;
        int addressFamily = kAddressFamilyIPv4;
    };

    /// A dotted IPv4 address or a textual IPv6 address (zones and embedded
    /// IPv4 included).
    static bool IsIP(const std::string& host);
    /// The address and family to connect to; the input and IPv4 unless the
    /// hook answers "address&&ipv6".
    static Resolved GetIpType(const std::string& serverIp, const std::string& serverPort);
    /// "address&&family"; this platform never rewrites, so it answers "host&&ipv4".
    static std::string GetIPv6(const std::string& host, const std::string& port);
};

}  // namespace Oru
