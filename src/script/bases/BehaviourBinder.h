#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/Frame.h"
#include "script/bases/CompLikeEntity.h"

namespace Script {

/// The component that hosts behaviour objects on a node and ticks them: each
/// tick runs its callback, then the matching operation of every hosted
/// object whose `needUpdate` is set, in list order. Objects added during a
/// tick are reached in the same pass. OnBecameVisible and OnBecameInvisible
/// run at the end of the frame in which a renderer on the node came into a
/// camera's view, or the last one left it.
class BehaviourBinder : public Engine::Component {
public:
    Engine::Action updateCallback;
    Engine::Action fixedUpdateCallback;
    Engine::Action lateUpdateCallback;
    Engine::Action startCallback;

    /// Appends the object, then runs its OnEnable and its Start.
    std::shared_ptr<CompLikeEntity> AddHotFixComponent(std::shared_ptr<CompLikeEntity> entity);
    /// The first hosted object whose text form, cut after its last dot, is the
    /// simple name of `compLikeType`; null when none is.
    std::shared_ptr<CompLikeEntity> GetHotFixComponent(const std::string& compLikeType) const;
    /// Removes the object (first occurrence), then runs its OnDestroy; nothing
    /// when it is not hosted here.
    void RemoveHotFixComponent(const std::shared_ptr<CompLikeEntity>& entity);
    const std::vector<std::shared_ptr<CompLikeEntity>>& HotfixComps() const { return _hotfixComps; }

    static void Describe(Engine::TypeBuilder<BehaviourBinder>& type);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    /// Empties the list; the objects get neither OnDisable nor OnDestroy.
    void OnDestroy() override;
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Whether the visibility hooks do anything, so that the renderers must be watched.
    virtual bool WatchesVisibility() const { return false; }

private:
    /// What an object answered about the late and fixed ticks.
    struct Answers {
        std::uint64_t revision = 0;
        bool late = true;
        bool fixed = true;
        const void* memory = nullptr;  ///< the object's TickMemory
    };
    template <class F>
    void TickObjects(F tick, bool Answers::*skipUnless = nullptr);
    void KeepWhileTicking(std::shared_ptr<CompLikeEntity> entity);
    void WatchVisibility();

    std::vector<std::shared_ptr<CompLikeEntity>> _hotfixComps;
    std::vector<Answers> m_answers;  ///< one per hosted object, in list order
    std::uint64_t m_listEdits = 0;   ///< grows when an object comes or goes
    /// What any object answered, for the list as it was at m_anyAnswersList.
    Answers m_anyAnswers{0, true, true};
    std::uint64_t m_anyAnswersList = 0;
    int m_tickDepth = 0;
    std::vector<std::shared_ptr<CompLikeEntity>> m_removedWhileTicking;
    Engine::Frame::HookId m_visibilityHook = 0;
    bool m_visible = false;
};

/// A text form cut after its last dot, unless that dot is its first character.
std::string_view SimpleName(std::string_view text);

}  // namespace Script
