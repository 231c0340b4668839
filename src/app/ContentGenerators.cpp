/*
 * Finds the *.gen.lua scripts under a content folder and runs each in a fresh Lua state, where it
 * can write WAV files below an output folder. RunContentGenerators collects and sorts the scripts,
 * and RunOne prepares the state with a few libraries and write_wav. The output folder reaches
 * WriteWav through the Lua registry, so it is stored there before the script runs. A script's
 * error comes back as text and does not stop the scripts after it.
 */
#include "app/ContentGenerators.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

namespace Folio {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOutKey = "folio.generator.out";

/// A path the generator gave, made safe: relative, without "..".
fs::path OutputPath(lua_State* lua, const char* given) {
    fs::path relative(given);
    if (relative.is_absolute() || relative.empty()) {
        luaL_error(lua, "output path must be relative: %s", given);
    }
    // Whole path parts are compared, so "a..b.wav" passes while "a/../b.wav" is refused.
    for (const fs::path& part : relative) {
        if (part == "..") {
            luaL_error(lua, "output path may not climb with '..': %s", given);
        }
    }
    lua_getfield(lua, LUA_REGISTRYINDEX, kOutKey);
    fs::path out(lua_tostring(lua, -1));
    lua_pop(lua, 1);
    return out / relative;
}

// The lowest byte goes first, as WAV requires: 0x0102 in two bytes is written as 02 01.
void PutLittleEndian(std::ofstream& file, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        file.put(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

/// write_wav(path, rate, samples): 16-bit mono PCM; samples in [-1, 1] are clamped.
int WriteWav(lua_State* lua) {
    fs::path path = OutputPath(lua, luaL_checkstring(lua, 1));
    auto rate = static_cast<std::uint32_t>(luaL_checkinteger(lua, 2));
    luaL_checktype(lua, 3, LUA_TTABLE);
    auto count = static_cast<std::uint32_t>(luaL_len(lua, 3));
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    if (!file) {
        return luaL_error(lua, "cannot write %s", path.string().c_str());
    }
    std::uint32_t dataBytes = count * 2;
    file.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte chunk header: 100 samples take 200 bytes and give
    // 236.
    PutLittleEndian(file, 36 + dataBytes, 4);
    file.write("WAVEfmt ", 8);
    PutLittleEndian(file, 16, 4);
    PutLittleEndian(file, 1, 2);  // PCM
    PutLittleEndian(file, 1, 2);  // mono
    PutLittleEndian(file, rate, 4);
    PutLittleEndian(file, rate * 2, 4);
    PutLittleEndian(file, 2, 2);
    PutLittleEndian(file, 16, 2);
    file.write("data", 4);
    PutLittleEndian(file, dataBytes, 4);
    for (std::uint32_t i = 1; i <= count; ++i) {
        lua_rawgeti(lua, 3, i);
        double sample = std::clamp(lua_tonumber(lua, -1), -1.0, 1.0);
        lua_pop(lua, 1);
        // Full scale maps to 32767 and -32767. The cast to unsigned keeps the bit pattern, so -1.0
        // becomes 0x8001.
        PutLittleEndian(
            file, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(sample * 32767))), 2);
    }
    return 0;
}

std::string RunOne(const fs::path& script, const fs::path& out) {
    lua_State* lua = luaL_newstate();
    // Generators compute; they get no files, processes or modules of their own.
    luaL_requiref(lua, LUA_GNAME, luaopen_base, 1);
    luaL_requiref(lua, LUA_MATHLIBNAME, luaopen_math, 1);
    luaL_requiref(lua, LUA_STRLIBNAME, luaopen_string, 1);
    luaL_requiref(lua, LUA_TABLIBNAME, luaopen_table, 1);
    // Each luaL_requiref leaves its module on the stack; this clears them.
    lua_settop(lua, 0);
    // The base library brings in functions that load files or compile text, so they are removed
    // after it is opened.
    for (const char* name : {"dofile", "loadfile", "load", "require"}) {
        lua_pushnil(lua);
        lua_setglobal(lua, name);
    }
    lua_pushstring(lua, out.string().c_str());
    lua_setfield(lua, LUA_REGISTRYINDEX, kOutKey);
    lua_register(lua, "write_wav", WriteWav);
    std::string error;
    std::ifstream file(script, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), {});
    // The "@" makes Lua treat the rest as a file name in its messages.
    std::string chunk = "@" + script.string();
    // Mode "t" accepts source text only; a precompiled chunk is refused.
    if (luaL_loadbufferx(lua, text.data(), text.size(), chunk.c_str(), "t") != LUA_OK ||
        lua_pcall(lua, 0, 0, 0) != LUA_OK) {
        // The message belongs to the Lua state, so it is copied before lua_close.
        error = lua_tostring(lua, -1);
    }
    lua_close(lua);
    return error;
}

}  // namespace

std::vector<std::string> RunContentGenerators(const fs::path& content, const fs::path& out) {
    std::vector<fs::path> scripts;
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        std::string name = entry.path().filename().string();
        // The suffix is 8 characters long, so a file named just ".gen.lua" is skipped.
        if (entry.is_regular_file() && name.size() > 8 && name.ends_with(".gen.lua")) {
            scripts.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes the order of runs and errors repeatable.
    std::sort(scripts.begin(), scripts.end());
    std::vector<std::string> errors;
    for (const fs::path& script : scripts) {
        if (std::string error = RunOne(script, out); !error.empty()) {
            errors.push_back(error);
        }
    }
    return errors;
}

}  // namespace Folio
