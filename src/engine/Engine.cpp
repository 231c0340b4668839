#include "engine/Engine.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderTypes.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace Engine {

void RegisterEngineTypes() {
    Types::Register<Component>("Component");
    Resources::RegisterLoader<Template>([](std::string_view path) {
        Bytes bytes = Resources::Require(path);
        return Template::Parse(path,
                               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    });
    RegisterRenderTypes();
}

}  // namespace Engine
