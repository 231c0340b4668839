/*
 * Collects decoration rows sent over the event bus, sorts them into interior, wall and floor
 * lists, and shows the ones that fit the upgrade levels sent afterwards. The first levels fill the
 * slots without animation; later ones clear a slot, place the new piece and play the upgrade
 * effect. The last shown level of each line is remembered, and that is what decides whether an
 * update changes anything. Rows must arrive before levels, because a level with no matching row
 * places nothing.
 */
#include "level/shop/Decorationl.h"

#include <map>

#include "core/events/EventBuses.h"
#include "core/scene/SceneNodeExtention.h"
#include "data/assets/AssetBundleManager.h"
#include "engine/render/camera/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Required.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"

namespace Oru {

namespace {

constexpr const char* kUpdateData = "updateDecorationlData";
constexpr const char* kInitLevel = "initDecorationlLevel";
constexpr const char* kUpdateLevel = "updateDecorationlLevel";

/// The record of a payload, or null when it holds something else.
template <class T>
std::shared_ptr<T> RecordOf(const Engine::Value& value) {
    const Engine::Boxed* boxed = value.GetBoxed();
    // The cast below is unchecked, so the stored type has to match T exactly; a type derived from
    // T is refused too. The result shares ownership with the payload.
    if (!boxed || *boxed->type != typeid(T)) {
        return nullptr;
    }
    return std::static_pointer_cast<T>(boxed->object);
}

}  // namespace

void DecorationlData::Describe(Engine::TypeBuilder<DecorationlData>& type) {
    type.Constructor()
        .Field("type", &DecorationlData::type)
        .Field("level", &DecorationlData::level)
        .Field("interiorType", &DecorationlData::interiorType)
        .Field("name", &DecorationlData::name)
        .Field("value", &DecorationlData::value);
}

void DecorationlLevel::Describe(Engine::TypeBuilder<DecorationlLevel>& type) {
    type.Constructor()
        .Field("wall", &DecorationlLevel::wall)
        .Field("floor", &DecorationlLevel::floor)
        .Field("interior", &DecorationlLevel::interior);
}

void Decorationl::Awake() {
    for (int i = 0; i < kSlotCount; ++i) {
        // Slots are looked up by node name, so index 0 holds node "1" and index 6 holds node "7".
        m_pos[i] = Engine::FindNode(std::to_string(i + 1));
    }
    // Read once here, because PlayUpgradeEffect overwrites the effect's local position and the
    // authored distance would be lost after its first run.
    m_fxDistance = fxUpgrade ? fxUpgrade->LocalPosition().z : 1.0f;
    CrossCtxEvtManager::AddEvtListener(kUpdateData,
                                       ObjEvtListener(this, &Decorationl::UpdateDecorationlData));
    CrossCtxEvtManager::AddEvtListener(kInitLevel, ObjEvtListener(this, &Decorationl::InitDecorationlLevel));
    CrossCtxEvtManager::AddEvtListener(kUpdateLevel,
                                       ObjEvtListener(this, &Decorationl::UpdateDecorationlLevel));
}

void Decorationl::OnDestroy() {
    // Removal needs the same event names and methods as in Awake; a listener left behind would
    // still point at this destroyed component.
    CrossCtxEvtManager::RemoveEvtListener(kUpdateData,
                                          ObjEvtListener(this, &Decorationl::UpdateDecorationlData));
    CrossCtxEvtManager::RemoveEvtListener(kInitLevel,
                                          ObjEvtListener(this, &Decorationl::InitDecorationlLevel));
    CrossCtxEvtManager::RemoveEvtListener(kUpdateLevel,
                                          ObjEvtListener(this, &Decorationl::UpdateDecorationlLevel));
}

void Decorationl::UpdateDecorationlData(const Engine::Value& rows) {
    if (rows.GetKind() != Engine::Value::Kind::List) {
        return;
    }
    // Rows are added to what is already held, so a second message extends the lists. Entries that
    // are not a DecorationlData are passed over without stopping the rest.
    for (const Engine::Value& entry : rows.AsList()) {
        std::shared_ptr<DecorationlData> row = RecordOf<DecorationlData>(entry);
        if (!row) {
            continue;
        }
        switch (row->type) {
            case DecorationlData::kInterior:
                m_interiorData.push_back(*row);
                break;
            case DecorationlData::kWall:
                m_wallData.push_back(*row);
                break;
            case DecorationlData::kFloor:
                m_floorData.push_back(*row);
                break;
            default:
                break;
        }
    }
}

void Decorationl::InitDecorationlLevel(const Engine::Value& levels) {
    if (auto record = RecordOf<DecorationlLevel>(levels)) {
        InitLevels(*record);
    }
}

void Decorationl::UpdateDecorationlLevel(const Engine::Value& levels) {
    if (auto record = RecordOf<DecorationlLevel>(levels)) {
        UpdateLevels(*record);
    }
}

void Decorationl::InitLevels(const DecorationlLevel& levels) {
    // Holds one row for each interior slot. The pointers lead into m_interiorData, which must not
    // grow while they are in use.
    std::map<int, const DecorationlData*> latestBySlot;
    for (const DecorationlData& row : m_interiorData) {
        if (row.level <= levels.interior) {
            // A later row overwrites an earlier one, so the table's order decides and rows should
            // come in rising level. With rows of level 1 and 3 for slot 2 and an interior level of
            // 4, the level 3 row is placed.
            latestBySlot[row.interiorType] = &row;
        }
    }
    for (const auto& [slot, row] : latestBySlot) {
        Place(*row, Slot(slot));
    }
    // Remembers the requested level, not the level of the rows placed: in the case above it is 4,
    // and an update to 4 then does nothing.
    if (!latestBySlot.empty()) {
        m_oldInteriorLevel = levels.interior;
    }
    for (const DecorationlData& row : m_wallData) {
        if (row.level == levels.wall) {
            Place(row, Slot(kWallSlot));
            m_oldWallLevel = levels.wall;
        }
    }
    for (const DecorationlData& row : m_floorData) {
        if (row.level == levels.floor) {
            Place(row, Slot(kFloorSlot));
            m_oldFloorLevel = levels.floor;
        }
    }
}

void Decorationl::UpdateLevels(const DecorationlLevel& levels) {
    for (const DecorationlData& row : m_interiorData) {
        // Unlike InitLevels, which accepts lower levels, an update takes only a row of exactly the
        // new level, and only if that level is not shown yet.
        if (row.level != levels.interior || row.level == m_oldInteriorLevel) {
            continue;
        }
        m_oldInteriorLevel = row.level;
        Engine::Node* slot = Slot(row.interiorType);
        ClearChild(slot);
        Engine::Node* decoration = Place(row, slot);
        if (!decoration) {
            continue;
        }
        // The instance itself carries row.name, but what grows is a child of that same name.
        // Without such a child the piece appears at full size.
        if (Engine::Node* grower = decoration->FindChild(row.name)) {
            grower->SetLocalScale(Engine::Vector3(0.0f));
            Engine::Tweens::Scale(*grower, 1.0f, kGrowDuration);
        }
        PlayUpgradeEffect(decoration->ChildCount() > 0 ? decoration->Child(0) : decoration);
    }
    UpgradeLine(m_wallData, levels.wall, m_oldWallLevel, kWallSlot, fxWallPoint);
    UpgradeLine(m_floorData, levels.floor, m_oldFloorLevel, kFloorSlot, fxFloorPoint);
}

void Decorationl::UpgradeLine(const std::vector<DecorationlData>& rows, int level, int& shownLevel, int slot,
                              const Engine::Ref<Engine::Node>& effectPoint) {
    // Since shownLevel refers to the caller's member, storing the level makes further rows of that
    // level fail the test. Going from 2 to 3, the first level 3 row is placed and a second is
    // skipped. A level without a row keeps the old piece and the old number.
    for (const DecorationlData& row : rows) {
        if (row.level != level || row.level == shownLevel) {
            continue;
        }
        shownLevel = row.level;
        Engine::Node* slotNode = Slot(slot);
        ClearChild(slotNode);
        Engine::Node* decoration = Place(row, slotNode);
        PlayUpgradeEffect(effectPoint ? effectPoint.Get() : decoration);
    }
}

Engine::Node* Decorationl::Slot(int number) const {
    if (number < 1 || number > kSlotCount) {
        return nullptr;
    }
    return m_pos[number - 1].Get();
}

Engine::Node* Decorationl::Place(const DecorationlData& row, Engine::Node* slot) const {
    if (!slot) {
        return nullptr;
    }
    auto source = AssetBundleManager::LoadObject<const Engine::Template>(kGroup, row.name);
    if (!source) {
        return nullptr;
    }
    Engine::Node* decoration = source->Instantiate();
    // The placement is set in world space before parenting, and the parenting keeps it, so the
    // slot's own position does not shift the piece.
    decoration->SetPosition(Engine::Vector3(0.0f));
    decoration->SetRotation(Engine::Math::kIdentity);
    decoration->SetName(row.name);
    decoration->SetParent(slot, true);
    return decoration;
}

void Decorationl::ClearChild(Engine::Node* parent) {
    if (!parent) {
        return;
    }
    // Counting down keeps the remaining indices valid even if destroying a child takes it out of
    // the list at once.
    for (int i = parent->ChildCount() - 1; i >= 0; --i) {
        Engine::Node* child = parent->Child(i);
        // The grow tween may still be running when the next upgrade arrives, so it is stopped
        // before its node goes away.
        Engine::Tweens::Kill(*child);
        child->SetActive(false);
        Engine::Destroy(child);
    }
}

void Decorationl::PlayUpgradeEffect(Engine::Node* point) {
    Engine::Camera* camera = Engine::Camera::main();
    if (!fxUpgrade || !point || !camera) {
        return;
    }
    // Works in camera space, where the effect lives. A point at (3, 0, 4) is 5 away and gives the
    // direction (0.6, 0, 0.8); with an effect distance of 2 the effect lands at (1.2, 0, 1.6), on
    // the line of sight to the point.
    Engine::Vector3 d = camera->node()->InverseTransformPoint(point->Position());
    // A point exactly at the camera has no direction, and normalizing it would divide by zero.
    Engine::Vector3 direction = glm::length(d) > 0.0f ? glm::normalize(d) : Engine::Vector3(0.0f);
    fxUpgrade->SetLocalPosition(direction * m_fxDistance);
    // Switching off first makes the next call a fresh activation, so the effect restarts even if
    // the last upgrade left it on.
    SceneNodeExtention::CustomSetActive(fxUpgrade.Get(), false);
    SceneNodeExtention::CustomSetActive(fxUpgrade.Get(), true);
}

void Decorationl::Describe(Engine::TypeBuilder<Decorationl>& type) {
    type.Base<Engine::Component>()
        .Field("fxUpgrade", &Decorationl::fxUpgrade)
        .Field("fxWallPoint", &Decorationl::fxWallPoint)
        .Field("fxFloorPoint", &Decorationl::fxFloorPoint)
        .Method("UpdateDecorationlData", &Decorationl::UpdateDecorationlData)
        .Method("InitDecorationlLevel", &Decorationl::InitDecorationlLevel)
        .Method("UpdateDecorationlLevel", &Decorationl::UpdateDecorationlLevel)
        .Method("PlayUpgradeEffect", &Decorationl::PlayUpgradeEffect)
        .Static("ClearChild", &Decorationl::ClearChild);
}

}  // namespace Oru
