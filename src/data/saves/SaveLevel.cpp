#include "data/saves/SaveLevel.h"

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "data/saves/SaveCtrl.h"
#include "engine/base/Fault.h"
#include "engine/os/SaveStore.h"

namespace {

constexpr const char* kId = "id";
constexpr const char* kPhotoPath = "photoPath";
constexpr const char* kUnreadable = ".unreadable";

std::string ItemsToJson(const std::map<int, SaveLevelItem>& items) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [id, item] : items) {
        writer.Key(std::to_string(id).c_str());
        writer.StartObject();
        writer.Key(kId);
        writer.Int(item.id);
        writer.Key(kPhotoPath);
        writer.String(item.photoPath.c_str(), static_cast<rapidjson::SizeType>(item.photoPath.size()));
        writer.EndObject();
    }
    writer.EndObject();
    return buffer.GetString();
}

/// The stored records, or nothing when the stored value is not a map of them.
std::optional<std::map<int, SaveLevelItem>> ItemsFromJson(const std::string& json) {
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError() || !document.IsObject()) {
        return std::nullopt;
    }
    std::map<int, SaveLevelItem> items;
    for (const auto& member : document.GetObject()) {
        char* end = nullptr;
        long key = std::strtol(member.name.GetString(), &end, 10);
        if (*end != '\0' || !member.value.IsObject()) {
            return std::nullopt;
        }
        SaveLevelItem item;
        if (auto id = member.value.FindMember(kId); id != member.value.MemberEnd() && id->value.IsInt()) {
            item.id = id->value.GetInt();
        }
        if (auto path = member.value.FindMember(kPhotoPath);
            path != member.value.MemberEnd() && path->value.IsString()) {
            item.photoPath = path->value.GetString();
        }
        items[static_cast<int>(key)] = item;
    }
    return items;
}

}  // namespace

SaveLevel& SaveLevel::Instance() {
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
    m_loaded = true;
    auto stored = Engine::SaveStore::LoadJson(kItemsKey);
    if (!stored) {
        return;
    }
    if (auto loaded = ItemsFromJson(*stored)) {
        items = std::move(*loaded);
    } else {
        // Kept under another key, so that the next save does not overwrite them.
        Engine::SaveStore::SaveJson(std::string(kItemsKey) + kUnreadable, *stored);
        Engine::Fault::Report("level photos", std::string("the stored records cannot be read; kept as ") +
                                                  kItemsKey + kUnreadable);
    }
}

const SaveLevelItem* SaveLevel::GetLevelItem(int id) const {
    auto found = items.find(id);
    return found == items.end() ? nullptr : &found->second;
}

void SaveLevel::Save(int id, const Oru::Texture& photo) {
    // Storing the whole map before the stored records were read would drop them.
    if (!m_loaded) {
        LoadItems();
    }
    auto entry = items.try_emplace(id, SaveLevelItem{id, fmt::format(kPhotoName, id)});
    SaveItems();
    SavePhoto(photo, entry.first->second.photoPath);
}

void SaveLevel::SaveItems() {
    Engine::SaveStore::SaveJson(kItemsKey, ItemsToJson(items));
}
