#pragma once

#include <map>
#include <string>

#include "core/lifetime/SingletonComponents.h"
#include "engine/base/Object.h"
#include "net/peer/NetworkPeer.h"

namespace Net {

/// The peers by name: a persistent component placed in a scene; the first
/// that wakes is the instance, later ones remove themselves. Main thread.
class PeerMgr : public Oru::SingletonCompBehaviorNoDestroy<PeerMgr> {
public:
    /// The peer of that name, made on first use on a child node of the same
    /// name. Peers are never removed.
    NetworkPeer* Get(const std::string& name);

    static void Describe(Engine::TypeBuilder<PeerMgr>& type);

private:
    std::map<std::string, Engine::Ref<NetworkPeer>> peersDic;
};

}  // namespace Net
