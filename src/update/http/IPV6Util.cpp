/*
 * Tests by text alone whether a host is an IP literal, and picks the address and family to connect
 * to. GetIpType splits the answer of GetIPv6 into address and family and falls back to its input
 * with IPv4 unless the family reads "ipv6"; as GetIPv6 here always answers "ipv4", the input comes
 * back unchanged. No name is looked up.
 */
#include "update/http/IPV6Util.h"

#include <cctype>

#include <arpa/inet.h>

namespace Oru {
namespace {

constexpr std::string_view kAnswerSeparator = "&&";

/// Four parts of one to three digits, each at most 255 (leading zeros allowed).
bool IsIPv4(const std::string& host) {
    int parts = 0;
    std::size_t start = 0;
    while (start <= host.size()) {
        std::size_t end = host.find('.', start);
        std::string part = host.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Refuses doubled, leading and trailing dots, and together with the digit test ensures
        // that std::stoi neither throws nor overflows.
        if (part.empty() || part.size() > 3) {
            return false;
        }
        for (char c : part) {
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                return false;
            }
        }
        if (std::stoi(part) > 255) {
            return false;
        }
        ++parts;
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return parts == 4;
}

bool IsIPv6(const std::string& host) {
    std::string address = host;
    if (address.size() > 2 && address.front() == '[' && address.back() == ']') {
        address = address.substr(1, address.size() - 2);
    }
    // inet_pton takes no zone, so one such as "%eth0" is cut off first, and accepted only behind a
    // link-local prefix written wholly in lower or upper case.
    if (std::size_t zone = address.find('%'); zone != std::string::npos) {
        if (address.rfind("fe80:", 0) != 0 && address.rfind("FE80:", 0) != 0) {
            return false;
        }
        address.resize(zone);
    }
    in6_addr parsed{};
    return inet_pton(AF_INET6, address.c_str(), &parsed) == 1;
}

}  // namespace

bool IPV6Util::IsIP(const std::string& host) {
    return IsIPv4(host) || IsIPv6(host);
}

IPV6Util::Resolved IPV6Util::GetIpType(const std::string& serverIp, const std::string& serverPort) {
    Resolved resolved{serverIp, kAddressFamilyIPv4};
    std::string answer;
    try {
        answer = GetIPv6(serverIp, serverPort);
    } catch (...) {
        return resolved;
    }
    std::size_t separator = answer.find(kAnswerSeparator);
    if (answer.empty() || separator == std::string::npos) {
        return resolved;
    }
    // For "host&&ipv4" the separator is at 4 and the family starts at 6.
    if (answer.substr(separator + kAnswerSeparator.size()) == "ipv6") {
        resolved = {answer.substr(0, separator), kAddressFamilyIPv6};
    }
    return resolved;
}

std::string IPV6Util::GetIPv6(const std::string& host, const std::string&) {
    return host + "&&ipv4";
}

}  // namespace Oru
