/*
 * Gives the engine's type registry the script-facing descriptions of the message stream, the peer
 * classes, the peer manager and the reachability monitor, each under its script name.
 */
#include "net/NetworkTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "net/Reachability.h"
#include "net/channel/MessageStream.h"
#include "net/peer/NetworkPeer.h"
#include "net/peer/PeerMgr.h"

namespace Net {

void RegisterNetworkTypes() {
    Engine::Types::Register<MessageStream>("MessageStream");
    Engine::Types::Register<NetworkPeerBase>("NetworkPeerBase");
    Engine::Types::Register<NetworkPeer>("NetworkPeer");
    Engine::Types::Register<PeerMgr>("PeerMgr");
    Engine::Types::Register<Oru::Reachability>("Oru.Reachability");
}

}  // namespace Net
