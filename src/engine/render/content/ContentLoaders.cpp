/*
 * Turns content paths into textures, sprites, shaders, materials and meshes, and hands these
 * loaders to Resources. Loaders fetch what they depend on through Resources::Load: a sprite its
 * texture, a material its shader and textures, a mesh its model. Register therefore has to run
 * before those loads can work. A picture and its sprites share one side file, so the texture and
 * sprite loaders each read their own keys of it and must tolerate the other's. Failures come out
 * as ResourceError.
 */
#include "engine/render/content/ContentLoaders.h"

#include "engine/render/camera/RenderTexture.h"
#include "engine/render/content/ContentJson.h"
#include "engine/render/content/Model.h"
#include "engine/render/content/Primitives.h"
#include "engine/render/content/ShaderFile.h"
#include "engine/render/gl/GpuCache.h"

namespace Engine::ContentLoaders {
namespace {

using namespace ContentJson;

constexpr std::string_view kBuiltin = "builtin:";
constexpr std::string_view kRenderTextureExtension = ".rendertexture";

// The suffix is added to the whole name, so "art/x.png" has "art/x.png.json".
std::string SideFile(std::string_view path) {
    return std::string(path) + ".json";
}

// Writes only the settings that are present and leaves the rest of `sprite` alone, so LoadSprite
// can call it twice, the second call overriding the first. Other keys are passed over, because the
// same object may hold "filter", "wrap" or "sprites".
void ReadSpriteSettings(std::string_view path, const Json& json, Sprite& sprite) {
    for (const auto& member : json.GetObject()) {
        const char* key = member.name.GetString();
        std::string_view name = key;
        if (name == "rect") {
            sprite.rect = Vec4(path, key, member.value);
        } else if (name == "pivot") {
            sprite.pivot = Vec2(path, key, member.value);
        } else if (name == "border") {
            sprite.border = Vec4(path, key, member.value);
        } else if (name == "pixelsPerUnit") {
            sprite.pixelsPerUnit = Number(path, key, member.value);
        }
    }
}

// Takes two forms of path: a built-in name after the prefix, or a model file and a mesh name split
// at the first '#'. The second form returns the model's own mesh, the one its instances draw, and
// not a copy.
std::shared_ptr<Mesh> LoadMesh(std::string_view path) {
    if (path.starts_with(kBuiltin)) {
        if (auto mesh = Primitives::ByName(path.substr(kBuiltin.size()))) {
            return mesh;
        }
        Fail(path, "no such built-in mesh (cube, plane, quad, sphere, cylinder)");
    }
    std::size_t hash = path.find('#');
    if (hash == std::string_view::npos) {
        Fail(path, "a mesh is \"builtin:NAME\" or \"MODEL.gltf#MESH\"");
    }
    auto model = Resources::Load<Model>(path.substr(0, hash));
    return model->FindMesh(path.substr(hash + 1));
}

}  // namespace

std::shared_ptr<RenderTexture> LoadRenderTexture(std::string_view path) {
    rapidjson::Document json = Load(path);
    int width = 0;
    int height = 0;
    // Width and height start at 0 so that a missing one is caught after the loop, while depth has
    // a usable default.
    int depth = 24;
    FilterMode filter = FilterMode::Bilinear;
    for (const auto& member : json.GetObject()) {
        const char* key = member.name.GetString();
        std::string_view name = key;
        if (name == "width" || name == "height" || name == "depth") {
            float value = Number(path, key, member.value);
            constexpr float kLargestSide = 8192;
            // The range is tested before the cast, so the conversion to int cannot overflow. Then
            // 512.5 fails, as it comes back from int as 512.
            if (value < 0 || value > kLargestSide || value != static_cast<float>(static_cast<int>(value))) {
                Fail(path, std::string(key) + ": wants a whole number up to 8192");
            }
            (name == "width" ? width : name == "height" ? height : depth) = static_cast<int>(value);
        } else if (name == "filter") {
            // The names stand in the order of FilterMode's enumerators, as the index is cast
            // directly.
            filter =
                static_cast<FilterMode>(Choice(path, key, member.value, {"point", "bilinear", "trilinear"}));
        } else {
            Fail(path, "unknown key \"" + std::string(name) + "\"");
        }
    }
    // Checked only once all keys are read, since they may come in any order; an explicit 0 passes
    // the test above and is refused here.
    if (width <= 0 || height <= 0) {
        Fail(path, "a render texture has a \"width\" and a \"height\"");
    }
    auto texture = std::make_shared<RenderTexture>(width, height, depth);
    texture->filter = filter;
    return texture;
}

std::shared_ptr<Texture> LoadTexture(std::string_view path) {
    // A texture that cameras draw into is the same one wherever it is named.
    if (path.ends_with(kRenderTextureExtension)) {
        return Resources::Load<RenderTexture>(path);
    }
    auto texture = Texture::FromPng(Resources::Require(path), path);
    std::string side = SideFile(path);
    // Without a side file the texture keeps the settings it was created with.
    if (!Resources::Exists(side)) {
        return texture;
    }
    rapidjson::Document json = Load(side);
    for (const auto& member : json.GetObject()) {
        const char* key = member.name.GetString();
        std::string_view name = key;
        if (name == "filter") {
            texture->filter =
                static_cast<FilterMode>(Choice(side, key, member.value, {"point", "bilinear", "trilinear"}));
        } else if (name == "wrap") {
            texture->wrap = static_cast<WrapMode>(Choice(side, key, member.value, {"clamp", "repeat"}));
        } else if (name == "mipmaps") {
            texture->mipmaps = Flag(side, key, member.value);
        } else if (name != "sprites" && name != "pivot" && name != "border" && name != "pixelsPerUnit") {
            Fail(side, "unknown key \"" + std::string(name) + "\"");
        }
    }
    return texture;
}

// Builds the sprite in layers: the whole picture first, then the side file's top-level settings,
// then those of the named entry. With "pixelsPerUnit": 32 at the top and none in the entry, a
// named sprite gets 32.
std::shared_ptr<Sprite> LoadSprite(std::string_view path) {
    std::size_t hash = path.find('#');
    // Without a '#', `hash` is npos and substr yields the whole path.
    std::string_view file = path.substr(0, hash);
    auto sprite = Sprite::Whole(Resources::Load<Texture>(file));
    std::string side = SideFile(file);
    if (!Resources::Exists(side)) {
        // A plain picture may do without a side file, but a named sprite is defined only there.
        if (hash != std::string_view::npos) {
            Fail(path, "no sprite of that name: " + side + " is missing");
        }
        return sprite;
    }
    rapidjson::Document json = Load(side);
    ReadSpriteSettings(side, json, *sprite);
    if (hash != std::string_view::npos) {
        std::string name(path.substr(hash + 1));
        // The order of these tests matters: rapidjson's operator[] needs the member to exist, and
        // HasMember needs an object.
        if (!json.HasMember("sprites") || !json["sprites"].IsObject() ||
            !json["sprites"].HasMember(name.c_str())) {
            Fail(path, "no sprite \"" + name + "\" in " + side);
        }
        const Json& entry = json["sprites"][name.c_str()];
        // Without this check, an entry lacking a rect would quietly keep the one set before it.
        if (!entry.IsObject() || !entry.HasMember("rect")) {
            Fail(side, "sprite \"" + name + "\" wants a \"rect\"");
        }
        ReadSpriteSettings(side, entry, *sprite);
        sprite->name = name;
    }
    return sprite;
}

std::shared_ptr<Shader> LoadShader(std::string_view path) {
    auto text = Resources::ReadText(path);
    if (!text) {
        Fail(path, "no such shader (" + Resources::Describe(path) + ")");
    }
    auto shader = ShaderFile::Parse(path, *text);
    // With a context at hand, a shader that does not compile fails where it loads.
    if (GpuCache::HasContext()) {
        // The program itself is not needed here; the call is made for the failure it may raise.
        GpuCache::Program(shader);
    }
    return shader;
}

namespace {

// Makes the material from its shader first and then applies the other keys, checking each property
// name against that shader. The shader is looked up before the loop because the file may list its
// keys in any order.
std::shared_ptr<Material> ReadMaterialFile(std::string_view path) {
    rapidjson::Document json = Load(path);
    if (!json.HasMember("shader")) {
        Fail(path, "a material names its \"shader\"");
    }
    auto material = std::make_shared<Material>(Resources::Load<Shader>(Text(path, "shader", json["shader"])));
    const Shader& shader = *material->GetShader();
    // Throws unless the shader has a property `name` that can take a value of `kind`. A colour
    // also fits a Vector property, both being four floats, but a plain number fits a Float alone.
    auto property = [&](const char* name, ShaderProperty::Kind kind) {
        const ShaderProperty* found = shader.FindProperty(name);
        bool fits = found && (found->kind == kind || (kind == ShaderProperty::Kind::Color &&
                                                      found->kind == ShaderProperty::Kind::Vector));
        if (!fits) {
            Fail(path, std::string(name) + ": the shader " + shader.Path() + " has no such property");
        }
    };
    for (const auto& member : json.GetObject()) {
        const char* key = member.name.GetString();
        std::string_view name = key;
        const Json& value = member.value;
        if (name == "shader") {
            // Already used to create the material; skipped so that it is not taken for an unknown
            // key.
            continue;
        }
        if (name == "queue") {
            material->SetRenderQueue(static_cast<int>(Number(path, key, value)));
        } else if (name == "values" && value.IsObject()) {
            for (const auto& entry : value.GetObject()) {
                const char* propertyName = entry.name.GetString();
                // The JSON type picks the setter: 0.5 sets a float, while "#ff0000" or [1, 0, 0]
                // sets a colour. Other types fail inside ColorOf or, before that, in the property
                // check.
                if (entry.value.IsNumber()) {
                    property(propertyName, ShaderProperty::Kind::Float);
                    material->SetFloat(propertyName, entry.value.GetFloat());
                } else {
                    property(propertyName, ShaderProperty::Kind::Color);
                    material->SetColor(propertyName, ColorOf(path, propertyName, entry.value));
                }
            }
        } else if (name == "textures" && value.IsObject()) {
            for (const auto& entry : value.GetObject()) {
                const char* propertyName = entry.name.GetString();
                property(propertyName, ShaderProperty::Kind::Texture);
                material->SetTexture(propertyName,
                                     Resources::Load<Texture>(Text(path, propertyName, entry.value)));
            }
        } else if (name == "textureTransforms" && value.IsObject()) {
            for (const auto& entry : value.GetObject()) {
                const char* propertyName = entry.name.GetString();
                property(propertyName, ShaderProperty::Kind::Texture);
                material->SetTextureTransform(propertyName, Vec4(path, propertyName, entry.value));
            }
        } else {
            // Also reached when "values", "textures" or "textureTransforms" is not an object,
            // hence "malformed".
            Fail(path, "unknown or malformed key \"" + std::string(name) + "\"");
        }
    }
    return material;
}

}  // namespace

std::shared_ptr<Material> LoadMaterial(std::string_view path) {
    // A shader or picture that fails names the material that wanted it too.
    try {
        return ReadMaterialFile(path);
    } catch (const ResourceError& e) {
        // A message that starts with this path came from the material itself and goes on
        // unchanged. One from a dependency gets the path put in front, so it reads "material:
        // shader: reason".
        if (std::string_view(e.what()).starts_with(path)) {
            throw;
        }
        Fail(path, e.what());
    }
}

// Ties each asset type to its loader, after which Resources::Load of that type ends up here. The
// loaders rely on one another through it, so all are registered together.
void Register() {
    Resources::RegisterLoader<Texture>(LoadTexture);
    Resources::RegisterLoader<RenderTexture>(LoadRenderTexture);
    Resources::RegisterLoader<Sprite>(LoadSprite);
    Resources::RegisterLoader<Shader>(LoadShader);
    Resources::RegisterLoader<Material>(LoadMaterial);
    Resources::RegisterLoader<Mesh>(LoadMesh);
    Resources::RegisterLoader<Model>(Model::Load);
}

}  // namespace Engine::ContentLoaders
