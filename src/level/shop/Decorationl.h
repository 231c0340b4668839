#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Oru {

/// One row of the script package's decoration table.
struct DecorationlData {
    enum Line : int { kInterior = 1, kWall = 2, kFloor = 3 };

    int type = 0;          ///< a Line; other values are ignored
    int level = 0;         ///< the upgrade level at which the decoration shows
    int interiorType = 0;  ///< an interior piece's slot, 1 to 7
    std::string name;      ///< template of group "Scenes", and the instance's name
    int value = 0;         ///< kept for the script package

    static void Describe(Engine::TypeBuilder<DecorationlData>& type);
};

/// The current upgrade levels of the three lines.
struct DecorationlLevel {
    int wall = 0;
    int floor = 0;
    int interior = 0;

    static void Describe(Engine::TypeBuilder<DecorationlLevel>& type);
};

/// The shop's decorations: wall, floor and interior pieces of the current
/// upgrade levels in the slot nodes "1" to "7", replaced with a grow tween and
/// the upgrade effect when a level rises. The script package sends the rows
/// ("updateDecorationlData"), then the levels ("initDecorationlLevel" once,
/// "updateDecorationlLevel" on every upgrade).
class Decorationl : public Engine::Component {
public:
    static constexpr int kSlotCount = 7;
    static constexpr int kWallSlot = 6;
    static constexpr int kFloorSlot = 7;
    static constexpr float kGrowDuration = 0.25f;
    static constexpr const char* kGroup = "Scenes";

    /// Under the main camera: placed in the camera's local space.
    Engine::Ref<Engine::Node> fxUpgrade;
    Engine::Ref<Engine::Node> fxWallPoint;
    Engine::Ref<Engine::Node> fxFloorPoint;

    void UpdateDecorationlData(const Engine::Value& rows);
    void InitDecorationlLevel(const Engine::Value& levels);
    void UpdateDecorationlLevel(const Engine::Value& levels);

    /// Kills the tweens of every child, hides and destroys it.
    static void ClearChild(Engine::Node* parent);
    /// Shows the effect between the camera and `point`, at its own distance from the camera.
    void PlayUpgradeEffect(Engine::Node* point);

    const std::vector<DecorationlData>& InteriorData() const { return m_interiorData; }
    const std::vector<DecorationlData>& WallData() const { return m_wallData; }
    const std::vector<DecorationlData>& FloorData() const { return m_floorData; }

    static void Describe(Engine::TypeBuilder<Decorationl>& type);

private:
    void Awake() override;
    void OnDestroy() override;

    void InitLevels(const DecorationlLevel& levels);
    void UpdateLevels(const DecorationlLevel& levels);
    /// The slot node of a 1-based number, or null.
    Engine::Node* Slot(int number) const;
    /// Instantiates the row's template under the slot keeping its world placement; null when it fails.
    Engine::Node* Place(const DecorationlData& row, Engine::Node* slot) const;
    /// Replaces the decoration of a wall or floor line whose level changed.
    void UpgradeLine(const std::vector<DecorationlData>& rows, int level, int& shownLevel, int slot,
                     const Engine::Ref<Engine::Node>& effectPoint);

    std::vector<DecorationlData> m_interiorData;
    std::vector<DecorationlData> m_wallData;
    std::vector<DecorationlData> m_floorData;
    int m_oldWallLevel = 0;
    int m_oldFloorLevel = 0;
    int m_oldInteriorLevel = 0;
    std::array<Engine::Ref<Engine::Node>, kSlotCount> m_pos;
    float m_fxDistance = 1.0f;
};

}  // namespace Oru
