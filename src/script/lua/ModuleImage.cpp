/*
 * Builds, reads and writes the bundle of Lua sources that makes up a script module. Packing
 * gathers a folder's scripts, compiles each as a check, serialises them and enciphers the bytes if
 * a key is set. Parse takes only the plain form, so enciphered bytes must be deciphered before
 * they reach it. Serialize and Parse mirror each other field by field, and a change to one needs
 * the same change in the other.
 */
#include "script/lua/ModuleImage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <lua.hpp>

#include "core/settings/AppSettings.h"
#include "data/files/FileHelper.h"
#include "script/lua/ScriptRef.h"

namespace Script {
namespace {

constexpr std::uint8_t kMagic[] = {'M', 'Z'};
constexpr std::size_t kHeaderSize = 3;

// Lowest byte first, whatever the machine's own order: 300 is written as 44, 1, 0, 0, and
// Reader::Length adds 44 + 1 * 256 back up.
void PutLength(Engine::Bytes& out, std::size_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Walks the bytes after the header, checking each read before making it. It keeps a reference, so
// the bytes must outlive it.
class Reader {
public:
    explicit Reader(const Engine::Bytes& bytes) : m_bytes(bytes), m_at(kHeaderSize) {}
    std::size_t Length() {
        Need(4);
        std::size_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<std::size_t>(m_bytes[m_at++]) << (8 * i);
        }
        return value;
    }
    std::string Text() {
        std::size_t length = Length();
        Need(length);
        std::string text(m_bytes.begin() + m_at, m_bytes.begin() + m_at + length);
        m_at += length;
        return text;
    }

private:
    // The position never passes the end, because Parse has checked for a full header and each
    // advance follows a check here. The subtraction therefore cannot wrap, and comparing the
    // remainder avoids overflow from a huge length.
    void Need(std::size_t count) const {
        if (m_bytes.size() - m_at < count) {
            throw ScriptError("script module is truncated");
        }
    }
    const Engine::Bytes& m_bytes;
    std::size_t m_at;
};

}  // namespace

bool ModuleImage::IsPlain(const Engine::Bytes& bytes) {
    return bytes.size() >= 2 && bytes[0] == kMagic[0] && bytes[1] == kMagic[1];
}

ModuleImage ModuleImage::Parse(const Engine::Bytes& bytes) {
    // IsPlain is content with two bytes, so the size is tested again before the format byte is
    // read.
    if (!IsPlain(bytes) || bytes.size() < kHeaderSize) {
        throw ScriptError("not a script module image");
    }
    if (bytes[2] != kFormat) {
        throw ScriptError("script module of unknown format " + std::to_string(bytes[2]));
    }
    Reader reader(bytes);
    ModuleImage image;
    std::size_t count = reader.Length();
    for (std::size_t i = 0; i < count; ++i) {
        // Read in its own statement, because C++ does not fix the order in which arguments are
        // evaluated and the name comes before the text. A count larger than the data can fill ends
        // in Need's ScriptError.
        std::string name = reader.Text();
        image.Add(std::move(name), reader.Text());
    }
    return image;
}

ModuleImage ModuleImage::FromFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    ModuleImage image;
    // A missing folder gives an empty image, not an error.
    if (!fs::is_directory(folder)) {
        return image;
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".lua") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // The generic form uses forward slashes on every platform, so names match across systems.
        image.Add(fs::relative(entry.path(), folder).generic_string(), text.str());
    }
    // Directory iteration has no set order; sorting makes the same folder give the same image.
    std::sort(image.files.begin(), image.files.end(),
              [](const File& a, const File& b) { return a.name < b.name; });
    return image;
}

// A single file "a.lua" with the text "x=1" takes 3 + 4 + (4 + 5) + (4 + 3) = 23 bytes.
Engine::Bytes ModuleImage::Serialize() const {
    Engine::Bytes out(std::begin(kMagic), std::end(kMagic));
    out.push_back(kFormat);
    PutLength(out, files.size());
    for (const File& file : files) {
        PutLength(out, file.name.size());
        out.insert(out.end(), file.name.begin(), file.name.end());
        PutLength(out, file.source.size());
        out.insert(out.end(), file.source.begin(), file.source.end());
    }
    return out;
}

void ModuleImage::Pack(const std::string& scriptsFolder, const std::string& outFile) {
    ModuleImage image = FromFolder(scriptsFolder);
    // Comes before the output is opened, so a syntax error leaves an existing module file
    // untouched.
    image.CheckSyntax();
    // Enciphered with the settings' key when one is set; the host reads both forms.
    Engine::Bytes bytes = image.Serialize();
    if (!Oru::AppSettings::Current().scriptCipherKey.empty()) {
        bytes = Oru::FileHelper::FileEncode(bytes);
    }
    std::filesystem::create_directories(std::filesystem::path(outFile).parent_path());
    std::ofstream out(outFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw ScriptError("cannot write the script module " + outFile);
    }
}

void ModuleImage::CheckSyntax() const {
    std::unique_ptr<lua_State, void (*)(lua_State*)> state(luaL_newstate(), lua_close);
    for (const File& file : files) {
        // The leading @ tells Lua that the chunk name is a file name, so messages begin with the
        // path and line.
        std::string chunkName = "@" + file.name;
        // Mode "t" accepts source text only, so a precompiled chunk fails here too.
        if (luaL_loadbufferx(state.get(), file.source.data(), file.source.size(), chunkName.c_str(), "t") !=
            LUA_OK) {
            throw ScriptError(lua_tostring(state.get(), -1));
        }
        lua_pop(state.get(), 1);
    }
}

// The pointer leads into the file list and is valid only until that list changes; null means no
// such name.
const ModuleImage::File* ModuleImage::Find(std::string_view name) const {
    for (const File& file : files) {
        if (file.name == name) {
            return &file;
        }
    }
    return nullptr;
}

}  // namespace Script
