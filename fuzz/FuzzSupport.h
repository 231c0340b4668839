#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace FuzzSupport {

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::vector<std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size) {
    return {data, data + size};
}

/// A folder of this process's own for readers that take files.
std::string Folder();

}  // namespace FuzzSupport
