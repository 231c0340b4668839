#pragma once

#include <string>

#include "engine/render/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace Engine {
template <class T>
class TypeBuilder;
}

/// An authoring aid: writes what `rendererCamera` sees, as tall as the band
/// between the left-hand page markers, to "BundleEditing/Ext/Default/
/// Screenshot/PageN.png" under the data folder, numbering the files through
/// the preference "PageIndex". Run by hand. Main thread only.
class ScreenshotSave : public Engine::Component {
public:
    static constexpr const char* kPageIndexKey = "PageIndex";
    static constexpr const char* kFolder = "BundleEditing/Ext/Default/Screenshot";

    Engine::Ref<Engine::Camera> rendererCamera;
    Engine::Ref<Engine::Node> leftTopTran;
    Engine::Ref<Engine::Node> leftBottomTran;
    Engine::Ref<Engine::Node> rightTopTran;
    Engine::Ref<Engine::Node> rightBottomTran;

    /// Writes one page image and answers its path; "" when the band between
    /// the markers is empty or the file could not be written.
    std::string BuildTexture();

    static void Describe(Engine::TypeBuilder<ScreenshotSave>& type);
};
