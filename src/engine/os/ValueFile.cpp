#include "engine/os/ValueFile.h"

#include <algorithm>
#include <cmath>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/os/DataFile.h"

namespace Engine {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

std::string ToText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    value.Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
}

ValueFile::Entry EntryOf(const rapidjson::Value& value) {
    if (value.IsBool()) {
        return value.GetBool();
    }
    if (value.IsInt()) {
        return value.GetInt();
    }
    if (value.IsNumber()) {
        return static_cast<float>(value.GetDouble());
    }
    if (value.IsString()) {
        return std::string(value.GetString(), value.GetStringLength());
    }
    return ValueFile::Json{ToText(value)};
}

struct EntryWriter {
    Writer& writer;
    void operator()(bool v) const { writer.Bool(v); }
    void operator()(int v) const { writer.Int(v); }
    void operator()(float v) const {
        // A float that is not finite has no JSON form; it is kept as 0.
        writer.Double(std::isfinite(v) ? static_cast<double>(v) : 0.0);
    }
    void operator()(const std::string& v) const {
        writer.String(v.data(), static_cast<rapidjson::SizeType>(v.size()));
    }
    void operator()(const ValueFile::Json& v) const {
        writer.RawValue(v.text.data(), v.text.size(), rapidjson::kObjectType);
    }
};

}  // namespace

ValueFile::ValueFile(std::string path) : m_path(std::move(path)) {
    Load();
}

void ValueFile::Load() {
    auto text = DataFile::Read(m_path);
    if (!text) {
        return;
    }
    rapidjson::Document document;
    document.Parse(text->data(), text->size());
    if (document.HasParseError() || !document.IsObject()) {
        const char* why = document.HasParseError() ? rapidjson::GetParseError_En(document.GetParseError())
                                                   : "not a JSON object";
        m_setAside = DataFile::SetAside(m_path, why);
        return;
    }
    for (const auto& member : document.GetObject()) {
        Set(std::string(member.name.GetString(), member.name.GetStringLength()), EntryOf(member.value));
    }
}

const ValueFile::Entry* ValueFile::Find(const std::string& key) const {
    for (const auto& [name, entry] : m_entries) {
        if (name == key) {
            return &entry;
        }
    }
    return nullptr;
}

void ValueFile::Set(const std::string& key, Entry value) {
    for (auto& [name, entry] : m_entries) {
        if (name == key) {
            entry = std::move(value);
            return;
        }
    }
    m_entries.emplace_back(key, std::move(value));
}

bool ValueFile::Erase(const std::string& key) {
    return std::erase_if(m_entries, [&](const auto& entry) { return entry.first == key; }) > 0;
}

void ValueFile::Clear() {
    m_entries.clear();
}

bool ValueFile::Save(std::string* error) const {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    for (const auto& [name, entry] : m_entries) {
        writer.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()));
        std::visit(EntryWriter{writer}, entry);
    }
    writer.EndObject();
    return DataFile::Write(m_path, std::string_view(buffer.GetString(), buffer.GetSize()), error);
}

}  // namespace Engine
