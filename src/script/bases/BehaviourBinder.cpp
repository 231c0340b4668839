#include "script/bases/BehaviourBinder.h"

#include <algorithm>

#include "engine/render/renderers/Renderer.h"
#include "engine/scene/Node.h"
#include "script/host/CallbackShape.h"

namespace Script {

std::string_view SimpleName(std::string_view text) {
    std::size_t dot = text.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? text : text.substr(dot + 1);
}

std::shared_ptr<CompLikeEntity> BehaviourBinder::AddHotFixComponent(std::shared_ptr<CompLikeEntity> entity) {
    _hotfixComps.push_back(entity);
    m_answers.push_back({.memory = entity->TickMemory()});
    ++m_listEdits;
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
    m_answers.erase(m_answers.begin() + (it - _hotfixComps.begin()));
    _hotfixComps.erase(it);
    ++m_listEdits;
    KeepWhileTicking(removed);
    removed->OnDestroy();
}

void BehaviourBinder::KeepWhileTicking(std::shared_ptr<CompLikeEntity> entity) {
    if (m_tickDepth > 0) {
        m_removedWhileTicking.push_back(std::move(entity));
    }
}

// The objects are reached through the list rather than through a copy of each
// handle: a tick that removes an object (itself included) leaves it alive in
// m_removedWhileTicking until the outermost pass ends. The late and fixed
// passes skip, without reading them, the objects that
// answered that they do nothing then: most behaviours only update.
namespace {
constexpr std::size_t kFetchAhead = 8;
constexpr std::size_t kObjectLines = 2;      ///< what a tick reads of a hosted object
constexpr std::size_t kTickMemoryLines = 3;  ///< and of its tick memory: a script object and its fields
constexpr std::size_t kCacheLine = 64;
}  // namespace

template <class F>
void BehaviourBinder::TickObjects(F tick, bool Answers::*skipUnless) {
    std::uint64_t revision = CompLikeEntity::AnswersRevision();
    if (skipUnless && m_anyAnswers.revision == revision && m_anyAnswersList == m_listEdits &&
        !(m_anyAnswers.*skipUnless)) {
        return;  // no hosted object does anything in this pass
    }
    ++m_tickDepth;
    struct PassEnd {
        BehaviourBinder& binder;
        ~PassEnd() {
            if (--binder.m_tickDepth == 0) {
                binder.m_removedWhileTicking.clear();
            }
        }
    } passEnd{*this};
    std::uint64_t listEdits = m_listEdits;
    Answers any{revision, false, false, nullptr};
    for (std::size_t i = 0; i < _hotfixComps.size(); ++i) {
        if (!skipUnless && i + kFetchAhead < _hotfixComps.size()) {
            // Hosted objects lie wherever they were made: asking for the memory
            // of one a few places on hides its wait behind the current tick.
            const char* ahead = reinterpret_cast<const char*>(_hotfixComps[i + kFetchAhead].get());
            const char* aheadMemory = static_cast<const char*>(m_answers[i + kFetchAhead].memory);
            for (std::size_t line = 0; line < kObjectLines; ++line) {
                __builtin_prefetch(ahead + line * kCacheLine);
            }
            for (std::size_t line = 0; aheadMemory && line < kTickMemoryLines; ++line) {
                __builtin_prefetch(aheadMemory + line * kCacheLine);
            }
        }
        CompLikeEntity& entity = *_hotfixComps[i];
        if (skipUnless) {
            Answers& answers = m_answers[i];
            if (answers.revision != revision) {
                answers.revision = revision;
                answers.late = entity.Answers(CompLikeEntity::Tick::Late);
                answers.fixed = entity.Answers(CompLikeEntity::Tick::Fixed);
            }
            any.late = any.late || answers.late;
            any.fixed = any.fixed || answers.fixed;
            if (!(answers.*skipUnless)) {
                continue;
            }
        }
        if (entity.needUpdate) {
            tick(entity);
        }
    }
    if (skipUnless && listEdits == m_listEdits && revision == CompLikeEntity::AnswersRevision()) {
        m_anyAnswers = any;  // every object answered and none came or went meanwhile
        m_anyAnswersList = listEdits;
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
    TickObjects([](CompLikeEntity& entity) { entity.FixedUpdate(); }, &Answers::fixed);
}

void BehaviourBinder::LateUpdate() {
    if (lateUpdateCallback) {
        lateUpdateCallback();
    }
    TickObjects([](CompLikeEntity& entity) { entity.LateUpdate(); }, &Answers::late);
}

void BehaviourBinder::OnDestroy() {
    for (std::shared_ptr<CompLikeEntity>& entity : _hotfixComps) {
        KeepWhileTicking(std::move(entity));
    }
    _hotfixComps.clear();
    m_answers.clear();
    ++m_listEdits;
}

// Renderers learn whether a camera saw them while the frame is drawn, so the
// binder looks at the end of the frame.
void BehaviourBinder::OnEnable() {
    if (WatchesVisibility() && m_visibilityHook == 0) {
        m_visibilityHook =
            Engine::Frame::AddHook(Engine::Phase::EndOfFrame, [self = Engine::Ref<BehaviourBinder>(this)] {
                if (self) {
                    self->WatchVisibility();
                }
            });
    }
}

void BehaviourBinder::OnDisable() {
    if (m_visibilityHook != 0) {
        Engine::Frame::RemoveHook(m_visibilityHook);
        m_visibilityHook = 0;
    }
    m_visible = false;  // watched afresh when enabled again
}

void BehaviourBinder::WatchVisibility() {
    bool visible = false;
    for (const Engine::Renderer* renderer : GetNode().GetComponents<Engine::Renderer>()) {
        visible = visible || renderer->IsVisible();
    }
    if (visible == m_visible) {
        return;
    }
    m_visible = visible;
    if (visible) {
        OnBecameVisible();
    } else {
        OnBecameInvisible();
    }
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
