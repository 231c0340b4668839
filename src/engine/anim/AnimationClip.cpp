/*
 * Turns clip content into AnimationClip objects and works out the value of a track at a given
 * time. Load picks the reader by the file part of the path: glTF files go to GltfClips, the rest
 * is read as JSON by Parse. Parse goes down through ReadTrack to ReadKeyValue, and the helpers
 * report bad content by throwing ResourceError through Malformed, so no half-read clip is
 * returned. Sample relies on what ReadTrack enforces for JSON: key times that never decrease.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/anim/GltfClips.h"

namespace Engine {
namespace {

using Json = rapidjson::Value;

// The constructor takes w first, while keys store it last. The key (0, 0, 0, 1) therefore becomes
// w = 1 with a zero vector part, which is no rotation. AsVector is the way back.
Quaternion AsQuaternion(Vector4 v) {
    return Quaternion(v.w, v.x, v.y, v.z);
}
Vector4 AsVector(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}

// Cubic Hermite curve between two keys, with s from 0 to 1. Tangents are per second, so they are
// scaled by the span in seconds. At s = 0.5 the weights are 0.5 for each value, 0.125 * span for
// out0 and -0.125 * span for in1.
Vector4 Hermite(Vector4 p0, Vector4 out0, Vector4 p1, Vector4 in1, float span, float s) {
    float s2 = s * s;
    float s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * p0 + (s3 - 2 * s2 + s) * span * out0 + (-2 * s3 + 3 * s2) * p1 +
           (s3 - s2) * span * in1;
}

// Being noreturn, it lets ReadKeyValue end in this call without a return value.
[[noreturn]] void Malformed(std::string_view path, const std::string& what) {
    throw ResourceError(std::string(path) + ": " + what);
}

// The object test comes first because HasMember may only be asked of an object. The reference
// points into the parsed document and lasts no longer than it.
const Json& Require(std::string_view path, const Json& object, const char* name) {
    if (!object.IsObject() || !object.HasMember(name)) {
        Malformed(path, std::string("wants \"") + name + "\"");
    }
    return object[name];
}

std::string Text(std::string_view path, const Json& json, const char* what) {
    if (!json.IsString()) {
        Malformed(path, std::string(what) + " wants a text");
    }
    return json.GetString();
}

float Number(std::string_view path, const Json& json, const char* what) {
    if (!json.IsNumber()) {
        Malformed(path, std::string(what) + " wants a number");
    }
    return json.GetFloat();
}

// Whole numbers are tested before numbers in general, since they pass both tests: 3 is kept as an
// integer and 3.5 as a double. Null, arrays and objects give an empty Value.
Value EventArgument(const Json& json) {
    if (json.IsBool()) {
        return json.GetBool();
    }
    if (json.IsInt64()) {
        return json.GetInt64();
    }
    if (json.IsNumber()) {
        return json.GetDouble();
    }
    if (json.IsString()) {
        return std::string(json.GetString());
    }
    return {};
}

void ReadProperty(std::string_view path, ClipTrack& track, const std::string& property) {
    if (property == "position") {
        track.property = ClipProperty::Position;
    } else if (property == "rotation") {
        track.property = ClipProperty::Rotation;
    } else if (property == "scale") {
        // Splits at the first dot: "Lamp.glow" gives component "Lamp" and field "glow". Whether
        // such a type and field exist is not checked here; Animator::Bind looks them up when the
        // clip is first posed.
        track.property = ClipProperty::Scale;
    } else if (std::size_t dot = property.find('.'); dot != std::string::npos && dot > 0) {
        track.property = ClipProperty::Float;
        track.component = property.substr(0, dot);
        track.field = property.substr(dot + 1);
    } else {
        Malformed(path, "a track animates \"position\", \"rotation\", \"scale\" or \"Type.field\", not \"" +
                            property + "\"");
    }
}

Vector4 ReadKeyValue(std::string_view path, const ClipTrack& track, const Json& key) {
    // The leading time is not counted: [0.5, 1, 2, 3] has three values. ReadTrack has already
    // refused keys with fewer than two entries, so this cannot wrap below zero.
    const rapidjson::SizeType count = key.Size() - 1;
    auto at = [&](rapidjson::SizeType i) { return Number(path, key[i + 1], "a key value"); };
    switch (track.property) {
        case ClipProperty::Float:
            if (count == 1) {
                return {at(0), 0, 0, 0};
            }
            break;
        case ClipProperty::Position:
        case ClipProperty::Scale:
            if (count == 3) {
                return {at(0), at(1), at(2), 0};
            }
            break;
        case ClipProperty::Rotation:
            if (count == 3) {
                return AsVector(Math::Euler(at(0), at(1), at(2)));
            }
            if (count == 4) {
                // Written quaternions may be rounded, so they are brought back to unit length
                // before they are blended.
                return AsVector(glm::normalize(AsQuaternion({at(0), at(1), at(2), at(3)})));
            }
            break;
    }
    Malformed(path, "a key of track \"" + track.path + "\" has the wrong number of values");
}

ClipTrack ReadTrack(std::string_view path, const Json& json) {
    ClipTrack track;
    if (json.HasMember("path")) {
        track.path = Text(path, json["path"], "\"path\"");
    }
    // The property has to be known before the keys are read, because it decides how many values
    // ReadKeyValue accepts.
    ReadProperty(path, track, Text(path, Require(path, json, "property"), "\"property\""));
    if (json.HasMember("interpolation")) {
        std::string kind = Text(path, json["interpolation"], "\"interpolation\"");
        if (kind == "step") {
            track.interpolation = Interpolation::Step;
        } else if (kind != "linear") {
            Malformed(path, "interpolation is \"linear\" or \"step\", not \"" + kind + "\"");
        }
    }
    const Json& keys = Require(path, json, "keys");
    if (!keys.IsArray() || keys.Empty()) {
        Malformed(path, "\"keys\" wants an array of [time, values...]");
    }
    for (const Json& key : keys.GetArray()) {
        if (!key.IsArray() || key.Size() < 2) {
            Malformed(path, "a key is [time, values...]");
        }
        float time = Number(path, key[0], "a key time");
        // Equal times are allowed and make a jump: with two inner keys at 1 s, Sample returns the
        // later one's value at exactly 1 s.
        if (!track.times.empty() && time < track.times.back()) {
            Malformed(path, "keys of track \"" + track.path + "\" go back in time");
        }
        track.times.push_back(time);
        track.values.push_back(ReadKeyValue(path, track, key));
    }
    return track;
}

}  // namespace

Vector4 ClipTrack::Sample(float time) const {
    const std::size_t count = times.size();
    if (count == 0) {
        return Vector4(0.0f);
    }
    const bool cubic = interpolation == Interpolation::CubicSpline;
    const std::size_t stride = cubic ? 3 : 1;
    // Cubic keys take three slots with the value in the middle, so key 2 has its value at index 7;
    // other kinds use the key number itself.
    auto value = [&](std::size_t key) { return values[key * stride + (cubic ? 1 : 0)]; };
    if (time <= times.front()) {
        return value(0);
    }
    if (time >= times.back()) {
        return value(count - 1);
    }
    // Finds the first key after `time`. With times 0, 1, 3 and time 2, next is 2, key is 1, the
    // span is 2 and s is 0.5. The two returns above keep both indices in range.
    std::size_t next = std::upper_bound(times.begin(), times.end(), time) - times.begin();
    std::size_t key = next - 1;
    float span = times[next] - times[key];
    float s = span > 0 ? (time - times[key]) / span : 1;
    bool rotation = property == ClipProperty::Rotation;
    switch (interpolation) {
        case Interpolation::Step:
            return value(key);
        case Interpolation::Linear:
            if (rotation) {
                return AsVector(glm::slerp(AsQuaternion(value(key)), AsQuaternion(value(next)), s));
            }
            return glm::mix(value(key), value(next), s);
        case Interpolation::CubicSpline: {
            // The segment uses the out-tangent of the key it leaves and the in-tangent of the key
            // it reaches. The curve does not keep unit length, so rotations are normalized
            // afterwards.
            Vector4 result = Hermite(value(key), values[key * 3 + 2], value(next), values[next * 3], span, s);
            return rotation ? AsVector(glm::normalize(AsQuaternion(result))) : result;
        }
    }
    return value(key);
}

void AnimationClip::SortEvents() {
    // The stable sort keeps events of equal time in the order they were listed.
    std::stable_sort(events.begin(), events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view path, std::string_view text) {
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError()) {
        Malformed(path, std::string("not JSON: ") + rapidjson::GetParseError_En(document.GetParseError()) +
                            " at " + std::to_string(document.GetErrorOffset()));
    }
    if (!document.IsObject()) {
        Malformed(path, "a clip is an object");
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->SetPath(std::string(path));
    if (document.HasMember("name")) {
        clip->name = Text(path, document["name"], "\"name\"");
    }
    if (document.HasMember("loop")) {
        if (!document["loop"].IsBool()) {
            Malformed(path, "\"loop\" wants true or false");
        }
        clip->loop = document["loop"].GetBool();
    }
    const Json& tracks = Require(path, document, "tracks");
    if (!tracks.IsArray()) {
        Malformed(path, "\"tracks\" wants an array");
    }
    for (const Json& track : tracks.GetArray()) {
        if (!track.IsObject()) {
            Malformed(path, "a track is an object");
        }
        clip->tracks.push_back(ReadTrack(path, track));
        clip->length = std::max(clip->length, clip->tracks.back().EndTime());
    }
    // A given length replaces the one found from the last keys, whether it is shorter or longer.
    if (document.HasMember("length")) {
        clip->length = Number(path, document["length"], "\"length\"");
    }
    if (document.HasMember("events")) {
        for (const Json& event : document["events"].GetArray()) {
            ClipEvent read{Number(path, Require(path, event, "time"), "an event time"),
                           Text(path, Require(path, event, "name"), "an event name")};
            if (event.HasMember("argument")) {
                read.argument = EventArgument(event["argument"]);
            }
            clip->events.push_back(std::move(read));
        }
        clip->SortEvents();
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(std::string_view path) {
    // Without a '#', find gives npos and the whole path is the file. "models/customer.gltf#idle"
    // splits into the file and the wanted name "idle".
    std::string_view file = path.substr(0, path.find('#'));
    if (GltfClips::IsGltf(file)) {
        std::string_view wanted = file.size() < path.size() ? path.substr(file.size() + 1) : "";
        std::vector<std::shared_ptr<AnimationClip>> clips = GltfClips::Read(file);
        for (const auto& clip : clips) {
            if (wanted.empty() || clip->name == wanted) {
                // The clip carries the full path it was asked for, including the '#' part, so that
                // two animations of one file keep different paths.
                clip->SetPath(std::string(path));
                return clip;
            }
        }
        throw ResourceError(std::string(file) + " has no animation " +
                            (wanted.empty() ? std::string() : "\"" + std::string(wanted) + "\""));
    }
    Bytes bytes = Resources::Require(path);
    return Parse(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace Engine
