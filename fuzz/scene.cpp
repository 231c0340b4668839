// Scene and template files: parsed as the scene loader parses them.
#include "engine/scene/Scene.h"

#include "FuzzSupport.h"
#include "engine/scene/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        Engine::Template::Parse("fuzz.json", FuzzSupport::Text(data, size));
    } catch (const Engine::SceneError&) {
    }
    return 0;
}
