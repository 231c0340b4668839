#include "script/bases/BehaviourBinder.h"

#include <algorithm>

#include "script/host/CallbackShape.h"

namespace Script {

std::string_view SimpleName(std::string_view text) {
    std::size_t dot = text.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? text : text.substr(dot + 1);
}

std::shared_ptr<CompLikeEntity> BehaviourBinder::AddHotFixComponent(std::shared_ptr<CompLikeEntity> entity) {
    _hotfixComps.push_back(entity);
    entity->OnEnable();
    entity->Start();
    return entity;
}

std::shared_ptr<CompLikeEntity> BehaviourBinder::GetHotFixComponent(const std::string& compLikeType) const {
    std::string_view wanted = SimpleName(compLikeType);
    for (const auto& entity : _hotfixComps) {
        if (SimpleName(entity->ToString()) == wanted) {
            return entity;
        }
    }
    return nullptr;
}

void BehaviourBinder::RemoveHotFixComponent(const std::shared_ptr<CompLikeEntity>& entity) {
    auto it = std::find(_hotfixComps.begin(), _hotfixComps.end(), entity);
    if (it == _hotfixComps.end()) {
        return;
    }
    std::shared_ptr<CompLikeEntity> removed = *it;
    _hotfixComps.erase(it);
    removed->OnDestroy();
}

template <class F>
void BehaviourBinder::TickObjects(F tick) {
    for (std::size_t i = 0; i < _hotfixComps.size(); ++i) {
        if (_hotfixComps[i]->needUpdate) {
            std::shared_ptr<CompLikeEntity> entity = _hotfixComps[i];  // a tick may remove it
            tick(*entity);
        }
    }
}

void BehaviourBinder::Start() {
    if (startCallback) {
        startCallback();
    }
}

void BehaviourBinder::Update() {
    if (updateCallback) {
        updateCallback();
    }
    TickObjects([](CompLikeEntity& entity) { entity.Update(); });
}

void BehaviourBinder::FixedUpdate() {
    if (fixedUpdateCallback) {
        fixedUpdateCallback();
    }
    TickObjects([](CompLikeEntity& entity) { entity.FixedUpdate(); });
}

void BehaviourBinder::LateUpdate() {
    if (lateUpdateCallback) {
        lateUpdateCallback();
    }
    TickObjects([](CompLikeEntity& entity) { entity.LateUpdate(); });
}

void BehaviourBinder::OnDestroy() {
    _hotfixComps.clear();
}

void BehaviourBinder::Describe(Engine::TypeBuilder<BehaviourBinder>& type) {
    type.Base<Engine::Component>()
        .Field("updateCallback", &BehaviourBinder::updateCallback)
        .Field("fixedUpdateCallback", &BehaviourBinder::fixedUpdateCallback)
        .Field("lateUpdateCallback", &BehaviourBinder::lateUpdateCallback)
        .Field("startCallback", &BehaviourBinder::startCallback)
        .Method("AddHotFixComponent", &BehaviourBinder::AddHotFixComponent)
        .Method("GetHotFixComponent", &BehaviourBinder::GetHotFixComponent)
        .Method("RemoveHotFixComponent", &BehaviourBinder::RemoveHotFixComponent)
        .Method("Start", &BehaviourBinder::Start)
        .Method("Update", &BehaviourBinder::Update)
        .Method("FixedUpdate", &BehaviourBinder::FixedUpdate)
        .Method("LateUpdate", &BehaviourBinder::LateUpdate)
        .Method("OnDestroy", &BehaviourBinder::OnDestroy)
        .Method("OnBecameVisible", &BehaviourBinder::OnBecameVisible)
        .Method("OnBecameInvisible", &BehaviourBinder::OnBecameInvisible);
}

}  // namespace Script
