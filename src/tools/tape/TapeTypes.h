#pragma once

#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class MeshRenderer;
}

/// The tape the script package's panel chose: sent with "TapeIconEvent".
struct TapeSelectInfo {
    std::string icon;   ///< pattern texture of group "Common"; also the icon the template check records
    std::string shape;  ///< the tape shape, 1-based, as decimal text

    static void Describe(Engine::TypeBuilder<TapeSelectInfo>& type);
};

/// Which way a strip runs over the page.
enum class EnumTapeDir { kHorizontal = 1, kVertical = 2, kRandom = 3 };

/// How a tape looks in the script package's tables; the tool itself reads none of these.
struct ColorInfo {
    std::string icon;
    Engine::Color bgColor{1.0f};
    Engine::Color iconColor{1.0f};
    int transparency = 0;

    static void Describe(Engine::TypeBuilder<ColorInfo>& type);
};

struct TapeInfo {
    int index = 0;  ///< of the strip template
    std::shared_ptr<ColorInfo> colorInfo;

    static void Describe(Engine::TypeBuilder<TapeInfo>& type);
};

struct RecordInfo {
    Engine::Ref<Engine::MeshRenderer> meshRenderer;
    EnumTapeDir tapeDir = EnumTapeDir::kHorizontal;

    static void Describe(Engine::TypeBuilder<RecordInfo>& type);
};
