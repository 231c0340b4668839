/*
 * Keeps one record per level id, naming the file that holds the level's photo, and stores all
 * records together as one JSON value. Save reads the stored records first if that has not happened
 * yet, adds a record when the id is new, writes the whole map and then the photo. Sharing goes a
 * separate way: it draws the photo into the active share frame if there is one, and otherwise
 * hands over the file's path.
 */
#include "data/saves/SaveLevel.h"

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/settings/AppSettings.h"
#include "data/saves/SaveCtrl.h"
#include "data/saves/ShareCamera.h"
#include "data/saves/ShareSheet.h"
#include "engine/base/Fault.h"
#include "engine/os/SaveStore.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Scene.h"

namespace {

constexpr const char* kId = "id";
constexpr const char* kPhotoPath = "photoPath";
constexpr const char* kUnreadable = ".unreadable";

// Each record is keyed by its level id in decimal, with the id repeated inside, as in
// {"7":{"id":7,"photoPath":"..."}}. ItemsFromJson expects this same shape.
std::string ItemsToJson(const std::map<int, std::shared_ptr<SaveLevelItem>>& items) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [id, item] : items) {
        writer.Key(std::to_string(id).c_str());
        writer.StartObject();
        writer.Key(kId);
        writer.Int(item->id);
        writer.Key(kPhotoPath);
        writer.String(item->photoPath.c_str(), static_cast<rapidjson::SizeType>(item->photoPath.size()));
        writer.EndObject();
    }
    writer.EndObject();
    return buffer.GetString();
}

/// The stored records, or nothing when the stored value is not a map of them.
std::optional<std::map<int, std::shared_ptr<SaveLevelItem>>> ItemsFromJson(const std::string& json) {
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    // An empty object is not a failure: it passes and gives an empty map, whereas nullopt makes
    // LoadItems set the text aside.
    if (document.HasParseError() || !document.IsObject()) {
        return std::nullopt;
    }
    std::map<int, std::shared_ptr<SaveLevelItem>> items;
    for (const auto& member : document.GetObject()) {
        char* end = nullptr;
        long key = std::strtol(member.name.GetString(), &end, 10);
        // The whole name has to be a number: "12" passes, "12a" does not. One bad member rejects
        // the entire text, so that LoadItems keeps the original instead of a partial map being
        // saved over it.
        if (*end != '\0' || !member.value.IsObject()) {
            return std::nullopt;
        }
        // A missing or mistyped field leaves the item's default in place and does not reject the
        // record.
        SaveLevelItem item;
        if (auto id = member.value.FindMember(kId); id != member.value.MemberEnd() && id->value.IsInt()) {
            item.id = id->value.GetInt();
        }
        if (auto path = member.value.FindMember(kPhotoPath);
            path != member.value.MemberEnd() && path->value.IsString()) {
            item.photoPath = path->value.GetString();
        }
        items[static_cast<int>(key)] = std::make_shared<SaveLevelItem>(item);
    }
    return items;
}

}  // namespace

SaveLevel& SaveLevel::Instance() {
    // Built on first use; the constructor only prepares the settings, and the records wait for
    // LoadItems or the first Save.
    static SaveLevel instance;
    return instance;
}

SaveLevel::SaveLevel() {
    Init();
}

void SaveLevel::Init() {
    Engine::SaveStore::SetDefaultFile(SaveCtrl::kSaveFile);
    m_photos.photoSetting = Engine::SaveSettings{};
}

void SaveLevel::LoadItems() {
    // Set before reading, so an absent or unreadable value also counts as loaded and Save does not
    // try again until Forget.
    m_loaded = true;
    auto stored = Engine::SaveStore::LoadJson(kItemsKey);
    if (!stored) {
        return;
    }
    if (auto loaded = ItemsFromJson(*stored)) {
        // Replaces the whole map, so records added in memory but not stored are lost when this is
        // called again.
        items = std::move(*loaded);
    } else {
        // Kept under another key, so that the next save does not overwrite them.
        Engine::SaveStore::SaveJson(std::string(kItemsKey) + kUnreadable, *stored);
        Engine::Fault::Report("level photos", std::string("the stored records cannot be read; kept as ") +
                                                  kItemsKey + kUnreadable);
    }
}

std::shared_ptr<SaveLevelItem> SaveLevel::GetLevelItem(int id) const {
    // Uses find because indexing would insert an empty record. Before the records are loaded, the
    // answer is null even for a level that has been stored.
    auto found = items.find(id);
    return found == items.end() ? nullptr : found->second;
}

void SaveLevel::Save(int id, const Oru::Texture& photo) {
    // Storing the whole map before the stored records were read would drop them.
    if (!m_loaded) {
        LoadItems();
    }
    // An id that already has a record keeps it, along with its photo path, so a new photo goes to
    // the same file name as the old one.
    auto entry = items.try_emplace(id, nullptr);
    if (entry.second) {
        entry.first->second = std::make_shared<SaveLevelItem>(SaveLevelItem{id, fmt::format(kPhotoName, id)});
    }
    SaveItems();
    SavePhoto(photo, entry.first->second->photoPath);
}

void SaveLevel::Forget() {
    // Items already handed out stay alive through their shared pointers, but are no longer the
    // ones in the map after the next load.
    items.clear();
    m_loaded = false;
}

void SaveLevel::SaveItems() {
    Engine::SaveStore::SaveJson(kItemsKey, ItemsToJson(items));
}

void SaveLevel::SharePhoto(const std::string& file) {
    Oru::ShareRequest request;
    ShareCamera* frame = nullptr;
    // The first active and enabled camera wins; inactive ones are passed over, and with none the
    // plain file is shared.
    for (ShareCamera* camera : Engine::FindComponents<ShareCamera>()) {
        if (camera->IsActiveAndEnabled()) {
            frame = camera;
            break;
        }
    }
    if (frame) {
        // The framed picture is what is shared; a frame that cannot draw
        // (no camera) attaches no image rather than the bare file.
        Oru::Texture framed = frame->TakePhoto(LoadPhoto(file));
        request.imageName = Oru::AppSettings::Current().shareImageName;
        if (framed) {
            request.imagePng = framed->ToPng();
        }
        request.title = frame->shareTitle;
        request.subject = frame->shareSubject;
        // The address is sent twice, at the end of the text after a space and again as a field of
        // its own.
        request.text = fmt::format("{} {}", frame->shareText, frame->androidShareUrl);
        request.url = frame->androidShareUrl;
    } else {
        request.filePath = Engine::SaveStore::FullPath(file);
    }
    Oru::ShareSheet::Open(request);
}

void SaveLevelItem::Describe(Engine::TypeBuilder<SaveLevelItem>& type) {
    type.Constructor().Field("id", &SaveLevelItem::id).Field("photoPath", &SaveLevelItem::photoPath);
}

void SaveLevel::Describe(Engine::TypeBuilder<SaveLevel>& type) {
    type.Static(
            "Instance",
            +[] {
                // The instance lives for the process; scripts only borrow it.
                return std::shared_ptr<SaveLevel>(&Instance(), [](SaveLevel*) {});
            })
        .Method("LoadItems", &SaveLevel::LoadItems)
        .Method("Save", &SaveLevel::Save)
        .Method("SaveItems", &SaveLevel::SaveItems)
        .Method("GetLevelItem", &SaveLevel::GetLevelItem)
        .Method("LoadPhoto", &SaveLevel::LoadPhoto)
        .Method("SavePhoto", &SaveLevel::SavePhoto)
        .Method("UnloadPhoto", &SaveLevel::UnloadPhoto)
        .Method("SharePhoto", &SaveLevel::SharePhoto);
}
