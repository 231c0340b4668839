/*
 * Turns the text of a shader file into a filled Shader. The text is cut at its marker lines into a
 * JSON header and two source strings. The header's keys are then copied into the shader's render
 * state and property list, and the sources are moved in last. Problems go to Fail together with
 * the path, so a bad file gives an error instead of a partly filled shader.
 */
#include "engine/render/content/ShaderFile.h"

#include "engine/render/content/ContentJson.h"

namespace Engine::ShaderFile {
namespace {

using namespace ContentJson;

// The header is a view into the text given to Split and must not outlive it; the sources are
// strings of their own because rows are added to them.
struct Sections {
    std::string_view header;
    std::string vertex;
    std::string fragment;
};

/// Splits at lines that are "#vertex" or "#fragment"; each section starts
/// with a #line so that the compiler counts lines as the file does.
Sections Split(std::string_view path, std::string_view text) {
    Sections sections;
    // Null until the first marker, so header rows are copied nowhere.
    std::string* current = nullptr;
    std::size_t headerEnd = std::string_view::npos;
    int line = 1;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        std::string_view row = text.substr(at, end == std::string_view::npos ? text.size() - at : end - at);
        // Files with CRLF line ends leave a '\r' on the row, which would keep a marker from
        // matching.
        if (!row.empty() && row.back() == '\r') {
            row.remove_suffix(1);
        }
        // The whole row must match, so a marker with a trailing space counts as ordinary text. The
        // sections may come in either order.
        if (row == "#vertex" || row == "#fragment") {
            headerEnd = std::min(headerEnd, at);
            current = row == "#vertex" ? &sections.vertex : &sections.fragment;
            if (!current->empty()) {
                Fail(path, "line " + std::to_string(line) + ": a second " + std::string(row) + " section");
            }
            *current = "#line " + std::to_string(line + 1) + "\n";
        } else if (current) {
            current->append(row).push_back('\n');
        }
        ++line;
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    // Without a marker headerEnd is still npos and the header is the whole text; the checks below
    // then reject the file.
    sections.header = text.substr(0, headerEnd);
    if (sections.vertex.empty()) {
        Fail(path, "no #vertex section");
    }
    if (sections.fragment.empty()) {
        Fail(path, "no #fragment section");
    }
    return sections;
}

// The single member's key selects the kind and its value the default. {"float": 0.5} is kept as
// the vector (0.5, 0, 0, 0).
ShaderProperty ReadProperty(std::string_view path, const char* name, const Json& json) {
    ShaderProperty property;
    property.name = name;
    if (!json.IsObject() || json.MemberCount() != 1) {
        Fail(path, std::string(name) +
                       ": a property is {\"float\": v}, {\"color\": c}, {\"vector\": v} or "
                       "{\"texture\": \"white\"}");
    }
    const auto& member = *json.MemberBegin();
    std::string_view kind = member.name.GetString();
    if (kind == "float") {
        property.kind = ShaderProperty::Kind::Float;
        property.defaultValue = Vector4(Number(path, name, member.value), 0, 0, 0);
    } else if (kind == "color") {
        property.kind = ShaderProperty::Kind::Color;
        property.defaultValue = ColorOf(path, name, member.value);
    } else if (kind == "vector") {
        property.kind = ShaderProperty::Kind::Vector;
        property.defaultValue = Vec4(path, name, member.value);
    } else if (kind == "texture") {
        property.kind = ShaderProperty::Kind::Texture;
        static constexpr std::initializer_list<const char*> kDefaults = {"white", "black", "bump"};
        // Choice gives an index into the list it was handed, so the same list must be used for the
        // lookup.
        property.defaultTexture = *(kDefaults.begin() + Choice(path, name, member.value, kDefaults));
    } else {
        Fail(path, std::string(name) + ": no property kind \"" + std::string(kind) + "\"");
    }
    return property;
}

// Keys left out keep the Shader's own defaults, and an unknown key fails, so a misspelt one is not
// silently ignored. Properties are added in the order of the file.
void ReadHeader(std::string_view path, const Json& header, Shader& shader) {
    RenderState& state = shader.state;
    for (const auto& member : header.GetObject()) {
        const char* key = member.name.GetString();
        std::string_view name = key;
        const Json& value = member.value;
        if (name == "name") {
            shader.name = Text(path, key, value);
        } else if (name == "queue") {
            state.queue = static_cast<int>(Number(path, key, value));
        } else if (name == "blend") {
            // The index of the word is cast straight to the enum, here and for cull and depthTest,
            // so the order of the words must match the order of the enumerators.
            state.blend = static_cast<BlendMode>(
                Choice(path, key, value, {"opaque", "alpha", "additive", "premultiplied"}));
        } else if (name == "cull") {
            state.cull = static_cast<CullMode>(Choice(path, key, value, {"back", "front", "off"}));
        } else if (name == "depthTest") {
            state.depthTest =
                static_cast<DepthTest>(Choice(path, key, value, {"less", "lessEqual", "always"}));
        } else if (name == "depthWrite") {
            state.depthWrite = Flag(path, key, value);
        } else if (name == "castShadows") {
            state.castShadows = Flag(path, key, value);
        } else if (name == "properties") {
            if (!value.IsObject()) {
                Fail(path, "properties: wants an object of named properties");
            }
            for (const auto& property : value.GetObject()) {
                shader.properties.push_back(ReadProperty(path, property.name.GetString(), property.value));
            }
        } else {
            Fail(path, "unknown key \"" + std::string(name) + "\"");
        }
    }
}

}  // namespace

std::shared_ptr<Shader> Parse(std::string_view path, std::string_view text) {
    Sections sections = Split(path, text);
    // The qualifier is needed: a plain Parse here would name this very function.
    rapidjson::Document header = ContentJson::Parse(path, sections.header);
    auto shader = std::make_shared<Shader>();
    shader->SetPath(std::string(path));
    // The path stands in as the name and must be set before ReadHeader, which replaces it when the
    // header has a "name".
    shader->name = std::string(path);
    ReadHeader(path, header, *shader);
    shader->vertexSource = std::move(sections.vertex);
    shader->fragmentSource = std::move(sections.fragment);
    return shader;
}

}  // namespace Engine::ShaderFile
