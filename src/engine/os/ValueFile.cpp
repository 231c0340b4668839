/*
 * Turns a JSON file into a list of typed entries and back. The constructor reads the text, checks
 * it with Unreadable and passes each member through EntryOf and Set; Save walks the list with
 * EntryWriter and hands the finished text to DataFile::Write. Set, Erase and Clear change just the
 * list, so the disk follows only on Save.
 */
#include "engine/os/ValueFile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/os/DataFile.h"

namespace Engine {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

/// Parsing is iterative, but writing a value back out recurses once per
/// level: a file nested deeper than this is refused as unreadable.
constexpr std::size_t kMaximumDepth = 512;

// Walks the tree with its own stack, so a very deep text cannot exhaust the call stack here. The
// root is level 1 and scalars count too: {"a":[1]} has levels 1, 2 and 3. Level 512 passes, 513
// does not.
bool NestsTooDeep(const rapidjson::Value& root) {
    std::vector<std::pair<const rapidjson::Value*, std::size_t>> pending{{&root, 1}};
    while (!pending.empty()) {
        auto [value, depth] = pending.back();
        pending.pop_back();
        if (depth > kMaximumDepth) {
            return true;
        }
        if (value->IsArray()) {
            for (const auto& item : value->GetArray()) {
                pending.emplace_back(&item, depth + 1);
            }
        } else if (value->IsObject()) {
            for (const auto& member : value->GetObject()) {
                pending.emplace_back(&member.value, depth + 1);
            }
        }
    }
    return false;
}

/// The reason a text is not a readable JSON object or array, or null.
const char* Unreadable(rapidjson::Document& document, std::string_view text) {
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        // These messages are string literals, so the pointer outlives the document.
        return rapidjson::GetParseError_En(document.GetParseError());
    }
    return NestsTooDeep(document) ? "nested too deep" : nullptr;
}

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
    // Whole numbers that fit an int stay ints. A float of 3 is written as 3.0, which parses as a
    // double and so comes back as a float; 3000000000 does not fit an int and becomes a float as
    // well.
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
        // The text is copied in unparsed, which is why Set checks it beforehand.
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
    const char* why = Unreadable(document, *text);
    // Unreadable also passes a valid root array, which Set accepts as a value, so the file's root
    // is tested for an object here.
    if (why || !document.IsObject()) {
        m_setAside = DataFile::SetAside(m_path, why ? why : "not a JSON object");
        return;
    }
    for (const auto& member : document.GetObject()) {
        // Going through Set leaves one entry per key: {"a":1,"a":2} loads as a = 2. The explicit
        // length keeps a name with a zero character whole.
        Set(std::string(member.name.GetString(), member.name.GetStringLength()), EntryOf(member.value));
    }
}

// A linear search in stored order. The pointer holds until the entries next change.
const ValueFile::Entry* ValueFile::Find(const std::string& key) const {
    for (const auto& [name, entry] : m_entries) {
        if (name == key) {
            return &entry;
        }
    }
    return nullptr;
}

void ValueFile::Set(const std::string& key, Entry value) {
    // A malformed structured value would make the whole file unreadable.
    if (const Json* json = std::get_if<Json>(&value)) {
        rapidjson::Document document;
        // Checked before the list is touched, so a throw leaves the entries as they were.
        if (Unreadable(document, json->text) || !(document.IsObject() || document.IsArray())) {
            throw std::invalid_argument(key + ": not a JSON object or array");
        }
    }
    for (auto& [name, entry] : m_entries) {
        if (name == key) {
            // Replaced in place, so the key keeps its position in the file.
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
    // The whole text is built in memory first, so writing starts with a complete object.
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
