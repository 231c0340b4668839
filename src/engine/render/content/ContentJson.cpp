/*
 * Reads small JSON content files into typed values and turns each mismatch into a ResourceError
 * that begins with the file's path. Load fetches the bytes and hands them to Parse, whose result
 * has an object at its top, and the callers then pass single members to the typed readers. The
 * readers share no state and report through Fail, which does not return.
 */
#include "engine/render/content/ContentJson.h"

#include <rapidjson/error/en.h>

namespace Engine::ContentJson {

void Fail(std::string_view path, const std::string& what) {
    throw ResourceError(std::string(path) + ": " + what);
}

rapidjson::Document Parse(std::string_view path, std::string_view text) {
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError()) {
        std::size_t line = 1;
        for (std::size_t i = 0; i < document.GetErrorOffset() && i < text.size(); ++i) {
            line += text[i] == '\n';
        }
        Fail(path,
             "line " + std::to_string(line) + ": " + rapidjson::GetParseError_En(document.GetParseError()));
    }
    // Callers go straight to GetObject() on the result, which needs an object at the top.
    if (!document.IsObject()) {
        Fail(path, "wants a JSON object");
    }
    return document;
}

rapidjson::Document Load(std::string_view path) {
    Bytes bytes = Resources::Require(path);
    // The view only borrows `bytes`; Parse copies strings into the document, so the result
    // outlives them.
    return Parse(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

float Number(std::string_view path, const char* key, const Json& json) {
    if (!json.IsNumber()) {
        Fail(path, std::string(key) + ": wants a number");
    }
    return json.GetFloat();
}

bool Flag(std::string_view path, const char* key, const Json& json) {
    if (!json.IsBool()) {
        Fail(path, std::string(key) + ": wants true or false");
    }
    return json.GetBool();
}

std::string Text(std::string_view path, const char* key, const Json& json) {
    if (!json.IsString()) {
        Fail(path, std::string(key) + ": wants a text");
    }
    return {json.GetString(), json.GetStringLength()};
}

namespace {
template <int N>
glm::vec<N, float> Numbers(std::string_view path, const char* key, const Json& json, int least = N) {
    // Components the list leaves out stay 0; ColorOf relies on this when it passes `least` as 3.
    glm::vec<N, float> v(0.0f);
    if (!json.IsArray() || static_cast<int>(json.Size()) < least || static_cast<int>(json.Size()) > N) {
        Fail(path, std::string(key) + ": wants " + std::to_string(N) + " numbers");
    }
    for (rapidjson::SizeType i = 0; i < json.Size(); ++i) {
        v[static_cast<int>(i)] = Number(path, key, json[i]);
    }
    return v;
}
}  // namespace

Vector2 Vec2(std::string_view path, const char* key, const Json& json) {
    return Numbers<2>(path, key, json);
}

Vector4 Vec4(std::string_view path, const char* key, const Json& json) {
    return Numbers<4>(path, key, json);
}

Color ColorOf(std::string_view path, const char* key, const Json& json) {
    if (json.IsString()) {
        std::string text = json.GetString();
        // The digits are checked before std::stoul, which would accept a sign or stop early at a
        // stray letter.
        bool hex = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                   text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex) {
            Fail(path, std::string(key) + ": a colour is #rrggbb or #rrggbbaa");
        }
        unsigned value = static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16));
        if (text.size() == 7) {
            // Six digits get an opaque alpha: #ff8000 becomes 0xff8000ff, which is (1, 0.502, 0,
            // 1) after the division.
            value = (value << 8) | 0xffu;
        }
        return Color((value >> 24) & 0xffu, (value >> 16) & 0xffu, (value >> 8) & 0xffu, value & 0xffu) /
               255.0f;
    }
    Color c = Numbers<4>(path, key, json, 3);
    if (json.Size() == 3) {
        c.w = 1;
    }
    return c;
}

int Choice(std::string_view path, const char* key, const Json& json,
           std::initializer_list<const char*> names) {
    std::string text = Text(path, key, json);
    int index = 0;
    std::string all;
    for (const char* name : names) {
        if (text == name) {
            // Callers cast this index to an enum, so `names` must follow the enumerators' order.
            return index;
        }
        all += (index++ ? ", " : "") + std::string(name);
    }
    Fail(path, std::string(key) + ": \"" + text + "\" is not one of " + all);
}

}  // namespace Engine::ContentJson
