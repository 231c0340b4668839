#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "net/sproto/Package.h"
#include "net/sproto/ProtocolBase.h"

namespace Sproto {

/// The request/response layer over one protocol definition: it frames
/// outgoing requests with a header, remembers which response type each
/// session waits for, and turns incoming packets into requests (with a
/// function that encodes the answer) or into responses. Main thread only.
class SprotoRpc {
public:
    enum class RpcType { REQUEST = 1, RESPONSE = 2 };
    using SessionMap = std::map<std::int64_t, ProtocolFunctionDictionary::typeFunc>;

    struct RpcInfo {
        RpcType type = RpcType::REQUEST;
        std::optional<std::int64_t> session;
        std::optional<int> tag;
        std::shared_ptr<SprotoTypeBase> requestObj;
        std::shared_ptr<SprotoTypeBase> responseObj;
        /// For a request with a session: packs the answer.
        std::function<Bytes(SprotoTypeBase& response)> Response;
    };

    /// Outgoing requests of one protocol definition, sharing the layer's sessions.
    class RpcRequest {
    public:
        RpcRequest(std::shared_ptr<ProtocolFunctionDictionary> protocol,
                   std::shared_ptr<SessionMap> sessions);
        /// One packed request; with a session, its response type is remembered.
        Bytes Invoke(SprotoTypeBase& request, std::optional<std::int64_t> session = std::nullopt);

    private:
        SprotoType::Package m_package;
        std::shared_ptr<SprotoStream> m_stream = std::make_shared<SprotoStream>();
        SprotoPack m_spack;
        std::shared_ptr<ProtocolFunctionDictionary> m_protocol;
        std::shared_ptr<SessionMap> m_sessions;
    };

    explicit SprotoRpc(const ProtocolBase& definition);
    RpcRequest Attach(const ProtocolBase& definition) const;
    /// One incoming packet, read from `offset` on.
    RpcInfo Dispatch(const Bytes& buffer, int offset = 0);

private:
    SprotoPack spack;
    std::shared_ptr<SessionMap> sessionDictionary = std::make_shared<SessionMap>();
    std::shared_ptr<ProtocolFunctionDictionary> protocol;
    SprotoType::Package package;
};

}  // namespace Sproto
