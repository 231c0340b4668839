/*
 * Finds a peer by name or builds one on a new child node of the manager.
 */
#include "net/peer/PeerMgr.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"

namespace Net {
NetworkPeer* PeerMgr::Get(const std::string& name) {
    // An entry whose reference tests false counts as a miss, and the assignment below replaces it.
    if (auto found = peersDic.find(name); found != peersDic.end() && found->second) {
        return found->second.Get();
    }
    Engine::Node* node = Engine::Node::Create(name, &GetNode());
    auto* peer = node->AddComponent<NetworkPeer>();
    peer->SetName(name);
    peersDic[name] = Engine::Ref<NetworkPeer>(peer);
    return peer;
}

void PeerMgr::Describe(Engine::TypeBuilder<PeerMgr>& type) {
    type.Base<Engine::Component>().Method("Get", &PeerMgr::Get).Static("Instance", &PeerMgr::Instance);
}

}  // namespace Net
