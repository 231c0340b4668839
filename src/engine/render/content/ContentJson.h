#pragma once

// Internal to the render content loaders: reading their small JSON files with
// errors that name the file.
#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "engine/math/Math.h"
#include "engine/resources/Resources.h"

namespace Engine::ContentJson {

using Json = rapidjson::Value;

/// Parses `text`; throws ResourceError naming `path` and the place.
rapidjson::Document Parse(std::string_view path, std::string_view text);
/// Reads the file and parses it.
rapidjson::Document Load(std::string_view path);

/// Each throws ResourceError "path: key: what is wanted".
float Number(std::string_view path, const char* key, const Json& json);
bool Flag(std::string_view path, const char* key, const Json& json);
std::string Text(std::string_view path, const char* key, const Json& json);
Vector2 Vec2(std::string_view path, const char* key, const Json& json);
Vector4 Vec4(std::string_view path, const char* key, const Json& json);
/// [r, g, b, a], [r, g, b] or "#rrggbb(aa)".
Color ColorOf(std::string_view path, const char* key, const Json& json);
/// One of `names`, as its index.
int Choice(std::string_view path, const char* key, const Json& json,
           std::initializer_list<const char*> names);

[[noreturn]] void Fail(std::string_view path, const std::string& what);

}  // namespace Engine::ContentJson
