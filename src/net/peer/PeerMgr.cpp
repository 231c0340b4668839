#include "net/peer/PeerMgr.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"

namespace Net {
namespace {

Engine::Ref<PeerMgr>& StoredInstance() {
    static Engine::Ref<PeerMgr> instance;
    return instance;
}

}  // namespace

PeerMgr* PeerMgr::Instance() {
    PeerMgr* instance = StoredInstance().Get();
    return instance && !instance->IsDestroying() ? instance : nullptr;
}

void PeerMgr::Awake() {
    if (Instance()) {
        Engine::Destroy(this);
        return;
    }
    StoredInstance() = Engine::Ref<PeerMgr>(this);
    Engine::DontDestroyOnLoad(&GetNode());
}

void PeerMgr::OnDestroy() {
    if (StoredInstance().Get() == this) {
        StoredInstance() = nullptr;
    }
}

NetworkPeer* PeerMgr::Get(const std::string& name) {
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
    type.Base<Engine::Component>().Method("Get", &PeerMgr::Get);
}

}  // namespace Net
