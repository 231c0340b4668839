#include "core/scene/CoordinateHelper.h"

#include <cmath>

namespace Oru {
namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kFullTurn = 360.0f;

}  // namespace

const std::vector<Engine::Vector3>& CoordinateHelper::GetFormationPositions(Engine::Vector3 formationCenter,
                                                                            float formationOffset,
                                                                            int formationCnt, bool is2D) {
    tempPositions.assign(static_cast<std::size_t>(std::max(0, formationCnt)), Engine::Vector3(0.0f));
    for (int i = 0; i < formationCnt; ++i) {
        float angle = kFullTurn / static_cast<float>(formationCnt) * static_cast<float>(i);
        if (is2D) {
            tempPositions[i] = GetPosInCircle(formationCenter, formationOffset, angle);
        } else {
            float radians = angle * kDegreesToRadians;
            tempPositions[i] = formationCenter + Engine::Vector3(std::cos(radians) * formationOffset, 0.0f,
                                                                 std::sin(radians) * formationOffset);
        }
    }
    return tempPositions;
}

Engine::Vector3 CoordinateHelper::GetPosInCircle(Engine::Vector3 centerPos, float radius, float angle) {
    float radians = angle * kDegreesToRadians;
    return {centerPos.x + std::cos(radians) * radius, centerPos.y + std::sin(radians) * radius, centerPos.z};
}

Engine::Vector2 CoordinateHelper::CalculateAroundPosition(int index, float xspace, float yspace) {
    int i = 0;
    int b = 0;
    while (index >= (i + 1) * (i + 1)) {
        b = (i + 1) * (i + 1);
        i += 2;
    }
    int c = index - b + (i > 0 ? 1 : 0);
    int d = 0;
    if (c > i) {
        d = c - i;
        c = i;
        if (d > i) {
            int e = d - i;
            if (e > i) {
                c = 0;
                d = 2 * i - e;
            } else {
                c = i - e;
                d = i;
            }
        }
    }
    return {static_cast<float>(c - i / 2) * xspace, static_cast<float>(d - i / 2) * yspace};
}

}  // namespace Oru
