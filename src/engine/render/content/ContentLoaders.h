#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/camera/RenderTexture.h"

namespace Engine::ContentLoaders {

/// {"width": px, "height": px, "depth": 24 or 16 or 0, "filter": ...}: a
/// texture cameras draw into, shared by every camera and material naming it.
std::shared_ptr<RenderTexture> LoadRenderTexture(std::string_view path);
/// A PNG with the settings of its optional side file "PATH.json":
/// {"filter": "point|bilinear|trilinear", "wrap": "clamp|repeat", "mipmaps": bool}.
/// A ".rendertexture" path answers that render texture.
std::shared_ptr<Texture> LoadTexture(std::string_view path);
/// "art/x.png" is the whole picture; "art/x.png#name" one of the named rects of
/// the side file's "sprites": {"name": {"rect", "pivot", "border", "pixelsPerUnit"}}.
/// The side file's own "pivot", "border" and "pixelsPerUnit" serve the whole picture.
std::shared_ptr<Sprite> LoadSprite(std::string_view path);
/// {"shader": path, "queue": n, "values": {name: number or colour}, "textures": {name: path},
///  "textureTransforms": {name: [scale x, scale y, offset x, offset y]}}.
std::shared_ptr<Material> LoadMaterial(std::string_view path);
std::shared_ptr<Shader> LoadShader(std::string_view path);

/// Registers the loaders above and those of meshes and models.
void Register();

}  // namespace Engine::ContentLoaders
