/*
 * Reads the animations of a glTF file into AnimationClips. Read has tinygltf parse the file, with
 * callbacks that fetch further files through Resources and skip pictures, then builds one clip for
 * each animation and one track for each channel it keeps. NodePaths works out the node paths once,
 * and ReadChannel picks its track's path from them by node index. Keys and values pass through
 * ReadAccessor, which checks bounds before it reads, and values then through FromGltf. The helpers
 * throw plain standard exceptions, which Read turns into a ResourceError naming file and
 * animation.
 */
#include "engine/anim/GltfClips.h"

#include <algorithm>
#include <cstring>

#include "engine/resources/GltfLibrary.h"

namespace Engine::GltfClips {
namespace {

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool FileExists(const std::string& path, void*) {
    return Resources::Exists(path);
}

std::string ExpandFilePath(const std::string& path, void*) {
    return path;
}

// tinygltf calls this for files that a .gltf refers to, such as external buffers.
bool ReadWholeFile(std::vector<unsigned char>* out, std::string* error, const std::string& path, void*) {
    std::optional<Bytes> bytes = Resources::ReadBytes(path);
    if (!bytes) {
        *error = "missing " + path;
        return false;
    }
    *out = std::move(*bytes);
    return true;
}

bool WriteWholeFile(std::string* error, const std::string&, const std::vector<unsigned char>&, void*) {
    *error = "glTF files are read only";
    return false;
}

/// Clips animate placements only; pictures are the renderer's business.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    // True reports success; false would make the loading of a model with pictures fail.
    return true;
}

/// glTF's right-handed space into ours: mirror x. A rotation's x stays, y and z flip.
Vector4 FromGltf(Vector4 value, ClipProperty property) {
    switch (property) {
        case ClipProperty::Position:
            return {-value.x, value.y, value.z, 0};
        case ClipProperty::Rotation:
            return {value.x, -value.y, -value.z, value.w};
        // A scale has no direction to mirror, so it passes unchanged.
        default:
            return value;
    }
}

float ReadComponent(const unsigned char* at, int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float value;
            // Copied rather than read through a float pointer, as the address may not be aligned
            // for a float.
            std::memcpy(&value, at, sizeof value);
            return value;
        }
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            // Integers are normalised. A signed byte reaches down to -128, and -128 / 127 is about
            // -1.008, so the result is held at -1; shorts below do the same with -32768.
            return std::max(static_cast<float>(*reinterpret_cast<const std::int8_t*>(at)) / 127.0f, -1.0f);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return static_cast<float>(*at) / 255.0f;
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            std::int16_t value;
            std::memcpy(&value, at, sizeof value);
            return std::max(static_cast<float>(value) / 32767.0f, -1.0f);
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t value;
            std::memcpy(&value, at, sizeof value);
            return static_cast<float>(value) / 65535.0f;
        }
        default:
            throw std::invalid_argument("an animation accessor of an unsupported component type");
    }
}

/// The elements of an accessor as vectors of up to four floats.
std::vector<Vector4> ReadAccessor(const tinygltf::Model& model, int index) {
    const tinygltf::Accessor& accessor = model.accessors.at(index);
    const int components = tinygltf::GetNumComponentsInType(accessor.type);
    if (components < 1 || components > 4 || accessor.sparse.isSparse) {
        throw std::invalid_argument("an animation accessor that is not a plain vector");
    }
    // Components the accessor lacks stay 0. A scalar fills only x, which is where ReadChannel
    // finds the key times.
    std::vector<Vector4> result(accessor.count, Vector4(0.0f));
    // glTF defines an accessor without a buffer view as all zeros.
    if (accessor.bufferView < 0) {
        return result;
    }
    const tinygltf::BufferView& view = model.bufferViews.at(accessor.bufferView);
    const tinygltf::Buffer& buffer = model.buffers.at(view.buffer);
    const int size = tinygltf::GetComponentSizeInBytes(accessor.componentType);
    const int stride = accessor.ByteStride(view);
    // tinygltf answers -1 for a component type or stride it cannot make out. Cast to size_t below,
    // that would become a huge number.
    if (size <= 0 || stride <= 0) {
        throw std::invalid_argument("an animation accessor of an unsupported layout");
    }
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    // The last element counts only its own bytes, not a full stride, since interleaved data may
    // end right after it. Three elements of three floats at stride 16 end at start + 16 * 2 + 4 *
    // 3 = start + 44, not 48. The empty case is split off because count - 1 would wrap around.
    const std::size_t end = accessor.count == 0
                                ? start
                                : start + static_cast<std::size_t>(stride) * (accessor.count - 1) +
                                      static_cast<std::size_t>(size) * components;
    if (end > buffer.data.size() || end > view.byteOffset + view.byteLength) {
        throw std::invalid_argument("an animation accessor runs past its buffer");
    }
    for (std::size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* element = buffer.data.data() + start + i * stride;
        for (int c = 0; c < components; ++c) {
            result[i][c] = ReadComponent(element + c * size, accessor.componentType);
        }
    }
    return result;
}

// Gives each node its path from the top, indexed like model.nodes. glTF lists children only, so
// the links are first turned round into parents. With "Root" above "Hip" above an unnamed node 2,
// the path of node 2 grows from "node2" to "Hip/node2" to "Root/Hip/node2".
std::vector<std::string> NodePaths(const tinygltf::Model& model) {
    const std::size_t count = model.nodes.size();
    std::vector<int> parent(count, -1);
    for (std::size_t i = 0; i < count; ++i) {
        for (int child : model.nodes[i].children) {
            if (child >= 0 && static_cast<std::size_t>(child) < count) {
                parent[child] = static_cast<int>(i);
            }
        }
    }
    auto nameOf = [&](std::size_t i) {
        return model.nodes[i].name.empty() ? "node" + std::to_string(i) : model.nodes[i].name;
    };
    std::vector<std::string> paths(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string path = nameOf(i);
        std::size_t steps = 0;
        // A chain of parents cannot be longer than the number of nodes, so the step limit ends the
        // walk even if the file's nodes form a loop.
        for (int up = parent[i]; up >= 0 && steps < count; up = parent[up], ++steps) {
            path.insert(0, "/").insert(0, nameOf(up));
        }
        paths[i] = std::move(path);
    }
    return paths;
}

ClipTrack ReadChannel(const tinygltf::Model& model, const tinygltf::Animation& animation,
                      const tinygltf::AnimationChannel& channel, const std::vector<std::string>& paths) {
    ClipTrack track;
    // The at() calls turn a bad index into an exception, a sampler of -1 included, as it converts
    // to a huge unsigned value.
    const tinygltf::AnimationSampler& sampler = animation.samplers.at(channel.sampler);
    track.path = paths.at(channel.target_node);
    if (channel.target_path == "translation") {
        track.property = ClipProperty::Position;
    } else if (channel.target_path == "rotation") {
        track.property = ClipProperty::Rotation;
    } else {
        track.property = ClipProperty::Scale;
    }
    // Any other name, LINEAR among them, leaves the track's default interpolation.
    if (sampler.interpolation == "STEP") {
        track.interpolation = Interpolation::Step;
    } else if (sampler.interpolation == "CUBICSPLINE") {
        track.interpolation = Interpolation::CubicSpline;
    }
    for (const Vector4& time : ReadAccessor(model, sampler.input)) {
        track.times.push_back(time.x);
    }
    // On a cubic spline the tangents go through FromGltf too; its sign flips suit them as they do
    // the values.
    for (const Vector4& value : ReadAccessor(model, sampler.output)) {
        track.values.push_back(FromGltf(value, track.property));
    }
    // A cubic spline stores an in-tangent, a value and an out-tangent for each key, so 10 keys
    // need 30 values, against 10 for the other modes.
    const std::size_t perKey = track.interpolation == Interpolation::CubicSpline ? 3 : 1;
    if (track.values.size() != track.times.size() * perKey) {
        throw std::invalid_argument("an animation sampler whose keys and values differ in number");
    }
    return track;
}

}  // namespace

bool IsGltf(std::string_view path) {
    return EndsWith(path, ".gltf") || EndsWith(path, ".glb");
}

std::vector<std::shared_ptr<AnimationClip>> Read(std::string_view path) {
    Bytes bytes = Resources::Require(path);
    std::string file(path);
    // The folder against which tinygltf resolves relative file names: "models/fox.gltf" gives
    // "models", and a path without a slash gives an empty folder.
    std::string folder =
        file.substr(0, file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/'));
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&SkipImage, nullptr);
    // Must be set before loading, or tinygltf would look for external buffers on the disk by its
    // own means.
    loader.SetFsCallbacks({&FileExists, &ExpandFilePath, &ReadWholeFile, &WriteWholeFile, nullptr});
    tinygltf::Model model;
    std::string error;
    std::string warning;
    bool read = EndsWith(path, ".glb")
                    ? loader.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(),
                                                  static_cast<unsigned int>(bytes.size()), folder)
                    : loader.LoadASCIIFromString(&model, &error, &warning,
                                                 reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<unsigned int>(bytes.size()), folder);
    if (!read) {
        throw ResourceError(file + ": " + (error.empty() ? "not a glTF file" : error));
    }
    std::vector<std::string> paths = NodePaths(model);
    std::vector<std::shared_ptr<AnimationClip>> clips;
    for (std::size_t i = 0; i < model.animations.size(); ++i) {
        const tinygltf::Animation& animation = model.animations[i];
        auto clip = std::make_shared<AnimationClip>();
        clip->name = animation.name.empty() ? "animation" + std::to_string(i) : animation.name;
        // One file can hold several clips, so the animation's name after "#" tells their paths
        // apart, as in "models/fox.gltf#Run".
        clip->SetPath(file + "#" + clip->name);
        try {
            for (const tinygltf::AnimationChannel& channel : animation.channels) {
                // A channel without a target node is skipped too, so the index given to
                // ReadChannel is not negative.
                if (channel.target_node < 0 || channel.target_path == "weights") {
                    continue;  // morph weights are not animated here
                }
                clip->tracks.push_back(ReadChannel(model, animation, channel, paths));
                // The clip lasts as long as its longest track: tracks ending at 1.2 and 0.8
                // seconds give 1.2.
                clip->length = std::max(clip->length, clip->tracks.back().EndTime());
            }
        } catch (const std::exception& e) {
            throw ResourceError(file + ": animation \"" + clip->name + "\": " + e.what());
        }
        clips.push_back(std::move(clip));
    }
    return clips;
}

}  // namespace Engine::GltfClips
