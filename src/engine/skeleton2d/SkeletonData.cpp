/*
 * Turns skeleton JSON into bones and loaded clips. Load fetches the text and Parse walks it, with
 * the Read helpers checking one member each. Those helpers throw std::invalid_argument without
 * knowing the file, and Parse turns that into a ResourceError that begins with the path. Parse
 * also keeps bone names unique and parents ahead of children, which the lookups by name and the
 * building of a skeleton depend on.
 */
#include "engine/skeleton2d/SkeletonData.h"

#include <rapidjson/document.h>

namespace Engine {

namespace {

using Json = rapidjson::Value;

// An absent member gives the fallback, but one of the wrong shape throws, so a mistyped value is
// not silently replaced. The caller must pass a JSON object, as ReadBone makes sure.
Vector2 ReadPair(const Json& json, const char* member, Vector2 fallback) {
    if (!json.HasMember(member)) {
        return fallback;
    }
    const Json& pair = json[member];
    if (!pair.IsArray() || pair.Size() != 2 || !pair[0].IsNumber() || !pair[1].IsNumber()) {
        throw std::invalid_argument(std::string(member) + " wants [x, y]");
    }
    return {pair[0].GetFloat(), pair[1].GetFloat()};
}

float ReadFloat(const Json& json, const char* member, float fallback) {
    if (!json.HasMember(member)) {
        return fallback;
    }
    if (!json[member].IsNumber()) {
        throw std::invalid_argument(std::string(member) + " wants a number");
    }
    return json[member].GetFloat();
}

// An absent member and an empty text give the same result, which the bone fields read as "no
// parent" or "no picture".
std::string ReadText(const Json& json, const char* member) {
    if (!json.HasMember(member)) {
        return {};
    }
    if (!json[member].IsString()) {
        throw std::invalid_argument(std::string(member) + " wants a text");
    }
    return json[member].GetString();
}

Color ReadColor(const Json& json) {
    if (!json.HasMember("color")) {
        return Color(1.0f);
    }
    const Json& color = json["color"];
    if (color.IsArray() && (color.Size() == 3 || color.Size() == 4)) {
        // Starts at all ones, so a three-part color keeps alpha 1.
        Color out(1.0f);
        for (rapidjson::SizeType i = 0; i < color.Size(); ++i) {
            out[static_cast<int>(i)] = color[i].GetFloat();
        }
        return out;
    }
    if (color.IsString() && color.GetStringLength() >= 7 && color.GetString()[0] == '#') {
        std::string hex = color.GetString();
        Color out(1.0f);
        // Each pair of hex digits fills one channel, at most four. "#ff8000" has (7 - 1) / 2 = 3
        // pairs, giving 1, 128 / 255 (about 0.502) and 0, with alpha left at 1; eight digits set
        // alpha too.
        for (int i = 0; i < static_cast<int>((hex.size() - 1) / 2) && i < 4; ++i) {
            out[i] = static_cast<float>(std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
        }
        return out;
    }
    throw std::invalid_argument("color wants [r, g, b] or \"#rrggbb\"");
}

BoneData ReadBone(const Json& json) {
    if (!json.IsObject() || !json.HasMember("name") || !json["name"].IsString()) {
        throw std::invalid_argument("a bone wants an object with a \"name\"");
    }
    // The fresh bone's own values serve as the fallbacks below, so those defaults are kept in
    // BoneData alone.
    BoneData bone;
    bone.name = json["name"].GetString();
    bone.parent = ReadText(json, "parent");
    bone.position = ReadPair(json, "position", bone.position);
    bone.rotation = ReadFloat(json, "rotation", bone.rotation);
    bone.scale = ReadPair(json, "scale", bone.scale);
    bone.sprite = ReadText(json, "sprite");
    bone.spriteOffset = ReadPair(json, "spriteOffset", bone.spriteOffset);
    bone.color = ReadColor(json);
    // Read as a float and cut towards zero, so 2.7 becomes 2.
    bone.order = static_cast<int>(ReadFloat(json, "order", 0));
    return bone;
}

}  // namespace

// A linear search. The pointer leads into the bones vector, so adding bones may invalidate it.
const BoneData* SkeletonData::FindBone(std::string_view name) const {
    for (const BoneData& bone : bones) {
        if (bone.name == name) {
            return &bone;
        }
    }
    return nullptr;
}

std::string SkeletonData::BonePath(const BoneData& bone) const {
    // Names are gathered from the bone upwards and joined in reverse. For "hand" under "arm" under
    // "body" the list is hand, arm, body and the path "body/arm/hand". The walk ends at the first
    // parent name that matches no bone.
    std::vector<const std::string*> names = {&bone.name};
    for (const BoneData* parent = FindBone(bone.parent); parent; parent = FindBone(parent->parent)) {
        names.push_back(&parent->name);
    }
    std::string path = *names.back();
    for (auto name = names.rbegin() + 1; name != names.rend(); ++name) {
        path += '/';
        path += **name;
    }
    return path;
}

// Parse does not reject clips that share a name; the first in the list is the one found. The
// pointer is borrowed from the skeleton, so a caller that keeps it must keep the skeleton alive
// too.
const AnimationClip* SkeletonData::FindAnimation(std::string_view name) const {
    for (const std::shared_ptr<AnimationClip>& clip : animations) {
        if (clip->name == name) {
            return clip.get();
        }
    }
    return nullptr;
}

std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string_view path, std::string_view text) {
    rapidjson::Document document;
    // The length is passed because a string_view need not end in a null character.
    document.Parse(text.data(), text.size());
    auto fail = [&](const std::string& why) { return ResourceError(std::string(path) + ": " + why); };
    if (document.HasParseError() || !document.IsObject()) {
        throw fail("not a JSON object");
    }
    auto data = std::make_shared<SkeletonData>();
    try {
        if (document.HasMember("bones")) {
            if (!document["bones"].IsArray()) {
                throw std::invalid_argument("bones wants an array");
            }
            for (const Json& json : document["bones"].GetArray()) {
                BoneData bone = ReadBone(json);
                if (data->FindBone(bone.name)) {
                    throw std::invalid_argument("bone " + bone.name + " twice");
                }
                // The bone itself is not stored yet, so this also rejects a bone naming itself as
                // parent, and with it any cycle of parents.
                if (!bone.parent.empty() && !data->FindBone(bone.parent)) {
                    throw std::invalid_argument("bone " + bone.name + " comes before its parent " +
                                                bone.parent);
                }
                data->bones.push_back(std::move(bone));
            }
        }
        if (document.HasMember("animations")) {
            if (!document["animations"].IsArray()) {
                throw std::invalid_argument("animations wants an array of clip paths");
            }
            for (const Json& clip : document["animations"].GetArray()) {
                if (!clip.IsString()) {
                    throw std::invalid_argument("animations wants an array of clip paths");
                }
                // Clips are loaded along with the skeleton and keep the file's order.
                data->animations.push_back(Resources::Load<AnimationClip>(clip.GetString()));
            }
        }
    } catch (const std::invalid_argument& e) {
        // Adds the path to the helper's message, as in "hero.json: scale wants [x, y]".
        throw fail(e.what());
    }
    return data;
}

std::shared_ptr<SkeletonData> SkeletonData::Load(std::string_view path) {
    std::optional<std::string> text = Resources::ReadText(path);
    // Missing text is an error and not a null result, so the caller gets either a skeleton or an
    // exception.
    if (!text) {
        throw ResourceError(std::string(path) + ": no such skeleton");
    }
    return Parse(path, *text);
}

}  // namespace Engine
