/*
 * Turns typed messages into packed packets and back, pairing answers with requests by session
 * number. Invoke writes a header and a body and stores the response factory under the session;
 * Dispatch decodes the header first and lets it decide how the body is read. The session map is
 * shared between a SprotoRpc and the objects its Attach returns, so answers to their requests have
 * to go through Dispatch on that same SprotoRpc.
 */
#include "net/sproto/SprotoRpc.h"

#include <fmt/format.h>

namespace Sproto {
namespace {

// The stream may be reused, so it is rewound first; Written() stops at the current position, which
// drops what a longer earlier message left behind. After a 40-byte message, a 24-byte one yields
// 24 bytes. The header goes first because Dispatch looks for the body right after it.
Bytes PackHeaderAndBody(SprotoType::Package& header, SprotoTypeBase& body, SprotoStream& stream,
                        const SprotoPack& spack) {
    stream.Seek(0);
    header.encode(stream);
    body.encode(stream);
    return spack.pack(stream.Written());
}

}  // namespace

SprotoRpc::RpcRequest::RpcRequest(std::shared_ptr<ProtocolFunctionDictionary> protocol,
                                  std::shared_ptr<SessionMap> sessions)
    : m_protocol(std::move(protocol)), m_sessions(std::move(sessions)) {}

Bytes SprotoRpc::RpcRequest::Invoke(SprotoTypeBase& request, std::optional<std::int64_t> session) {
    int tag = request.Tag();
    ProtocolFunctionDictionary::MetaInfo& entry = m_protocol->Item(tag);
    ProtocolFunctionDictionary::CheckType(request, entry.Request, "request type: {0} not is expected. {1}");
    m_package.clear();
    m_package.set_type(tag);
    if (session) {
        // An entry stays until Dispatch erases it, so a session number is free again only once its
        // answer has been handled. Overwriting the entry would decode the earlier answer with the
        // wrong factory.
        if (m_sessions->contains(*session)) {
            throw SprotoError(fmt::format("sproto: session {} is already waiting for a response", *session));
        }
        (*m_sessions)[*session] = entry.Response.factory;
        m_package.set_session(*session);
    }
    return PackHeaderAndBody(m_package, request, *m_stream, m_spack);
}

SprotoRpc::SprotoRpc(const ProtocolBase& definition) : protocol(definition.Protocol()) {}

SprotoRpc::RpcRequest SprotoRpc::Attach(const ProtocolBase& definition) const {
    return RpcRequest(definition.Protocol(), sessionDictionary);
}

SprotoRpc::RpcInfo SprotoRpc::Dispatch(const Bytes& buffer, int offset) {
    if (offset < 0 || static_cast<std::size_t>(offset) > buffer.size()) {
        throw SprotoError("sproto: packet offset out of range");
    }
    // The packet starts at `offset`: bytes before it belong to the caller.
    Bytes unpacked = spack.unpack(buffer.data() + offset, buffer.size() - static_cast<std::size_t>(offset));
    // init returns the length of the header, which is where the body begins: after a 10-byte
    // header the body is decoded from offset 10.
    int header = package.init(unpacked, 0);
    RpcInfo info;
    if (package.HasType()) {
        info.type = RpcType::REQUEST;
        info.tag = static_cast<int>(package.type());
        info.requestObj = protocol->GenRequest(*info.tag, unpacked, header);
        if (package.HasSession()) {
            std::int64_t session = package.session();
            info.session = session;
            int tag = *info.tag;
            // Holds what it needs itself, so that it may outlive this layer.
            info.Response = [registry = protocol, session, tag](SprotoTypeBase& answer) {
                ProtocolFunctionDictionary::CheckType(answer, registry->Item(tag).Response,
                                                      "response type: {0} is not expected.({1})");
                SprotoType::Package header;
                header.set_session(session);
                auto out = std::make_shared<SprotoStream>();
                return PackHeaderAndBody(header, answer, *out, SprotoPack());
            };
        }
        return info;
    }
    if (!package.HasSession()) {
        throw SprotoError("session not found");
    }
    std::int64_t session = package.session();
    auto found = sessionDictionary->find(session);
    if (found == sessionDictionary->end()) {
        throw SprotoError(fmt::format("Unknown session: {}", session));
    }
    info.type = RpcType::RESPONSE;
    info.session = session;
    // An empty factory still completes the session and leaves responseObj null. The erase comes
    // after the call because it destroys the stored factory; a second answer with this number is
    // then rejected as unknown.
    info.responseObj = found->second ? found->second(unpacked, header) : nullptr;
    sessionDictionary->erase(found);
    return info;
}

}  // namespace Sproto
