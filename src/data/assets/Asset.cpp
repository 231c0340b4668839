/*
 * Implements the life of a content record: loading, completion listeners, reference count and
 * unloading. A packaged record turns its asset path into an extensionless resource path, finds a
 * file that fits it and loads that as the requested type. The asynchronous kind does the same work
 * inside isDone, so it advances only when polled.
 */
#include "data/assets/Asset.h"

#include <algorithm>
#include <cstdio>

#include "data/assets/PackagedResources.h"
#include "data/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"

namespace Oru {
namespace {

constexpr const char* kResourcesFolder = "/Resources/";
/// Extensions a packaged resource may carry, besides the text ones.
constexpr const char* kOtherExtensions[] = {".png", ".wav", ".gltf", ".glb", ".svg", ".ogg"};

std::optional<std::string> FindResource(const std::string& resourcePath) {
    // Text files are tried first, so a text resource wins over an image or sound of the same name.
    if (auto text = PackagedResources::FindText(resourcePath)) {
        return text;
    }
    for (const char* extension : kOtherExtensions) {
        if (Engine::Resources::Exists(resourcePath + extension)) {
            return resourcePath + extension;
        }
    }
    return std::nullopt;
}

}  // namespace

void Logger::L(LogType type, const std::string& tag, const std::string& message) {
    if (logMode == LogMode::JustErrors && type != LogType::Error) {
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", tag.c_str(), message.c_str());
}

bool Asset::Update() {
    if (!isDone()) {
        return true;
    }
    std::vector<CompletedListener> listeners;
    // The list is emptied before the calls, so each listener runs once and one that adds another
    // listener does not disturb this loop; the new one waits for the next Update.
    listeners.swap(completed);
    for (auto& listener : listeners) {
        listener(*this);
    }
    return false;
}

void Asset::RemoveCompletedLisenter(const CompletedListener& callback) {
    auto found = std::find(completed.rbegin(), completed.rend(), callback);
    if (found != completed.rend()) {
        // A reverse iterator's base is one past its element, hence the next. With listeners A, B,
        // A and callback A, the last A goes and A, B stay.
        completed.erase(std::next(found).base());
    }
}

void Asset::Unload() {
    asset = nullptr;
    OnUnload();
    if (unloadCallback) {
        unloadCallback();
    }
    // The path is cleared last, so OnUnload and the callback can still read it.
    assetPath.clear();
}

void Asset::Retain() {
    ++references;
    // A record that is already done runs its waiting listeners here at once.
    Update();
}

void Asset::Release() {
    references = std::max(0, references - 1);
}

std::string ResourcesAsset::GetReourcesPath(const std::string& assetPath) {
    if (assetPath.empty()) {
        return assetPath;
    }
    std::string path = assetPath;
    std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot != 0) {
        path = path.substr(0, dot);
    }
    // "Assets/Resources/ui/icon.png" loses its extension, then everything through "/Resources/",
    // leaving "ui/icon". A path without that folder keeps its directories.
    std::size_t folder = path.rfind(kResourcesFolder);
    if (folder != std::string::npos) {
        path = path.substr(folder + std::char_traits<char>::length(kResourcesFolder));
    }
    return path;
}

ContentObject LoadPackagedResource(const std::string& resourcePath, const std::type_info& type) {
    auto file = FindResource(resourcePath);
    if (!file) {
        return nullptr;
    }
    // The base type Resource means no particular kind was asked for, and is answered with the raw
    // bytes as a TextAsset.
    if (type == typeid(TextAsset) || type == typeid(Engine::Resource)) {
        auto text = std::make_shared<TextAsset>();
        text->bytes = Engine::Resources::Require(*file);
        text->SetPath(*file);
        return text;
    }
    try {
        return Engine::Resources::Load(type, *file);
    } catch (const Engine::ResourceError&) {
        return nullptr;
    }
}

void ResourcesAsset::OnLoad() {
    asset = LoadPackagedResource(GetReourcesPath(assetPath), *assetType);
}

void ResourcesAssetAsync::OnLoad() {
    loadState = kRequested;
    m_requestFrame = Engine::Time::FrameCount();
}

bool ResourcesAssetAsync::isDone() {
    if (loadState == kDone) {
        return true;
    }
    // The comparison is strict, so polling in the requesting frame reports false; the first poll
    // in a later frame loads the file in full before returning.
    if (loadState == kRequested && Engine::Time::FrameCount() > m_requestFrame) {
        asset = LoadPackagedResource(GetReourcesPath(assetPath), *assetType);
        loadState = kDone;
        return true;
    }
    return false;
}

void ResourcesAssetAsync::OnUnload() {
    asset = nullptr;
    loadState = kIdle;
}

namespace {

/// The object boxed as its own kind, so that host members taking that kind accept it.
template <class... Kinds>
Engine::Value AsOwnKind(const ContentObject& object) {
    Engine::Value value;
    ((value.IsNone() ? (void)(value = Engine::Value(std::dynamic_pointer_cast<Kinds>(object))) : void()),
     ...);
    return value.IsNone() ? Engine::Value(object) : value;
}

}  // namespace

void Asset::Describe(Engine::TypeBuilder<Asset>& type) {
    type.Property("asset",
                  [](const Asset& a) {
                      return AsOwnKind<Engine::Template, Engine::Sprite, Engine::Texture, Engine::Material,
                                       Engine::AudioClip>(a.asset);
                  })
        .Field("assetPath", &Asset::assetPath)
        .Method("Release", &Asset::Release)
        .Method("Retain", &Asset::Retain);
}

}  // namespace Oru
