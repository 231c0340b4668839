#include "engine/base/FunctionName.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include <cxxabi.h>
#include <dlfcn.h>

namespace Engine {
namespace {

/// "Oru::Owner::Fire(int) const" gives "Fire": the parameter list and the
/// qualifiers after it go, then everything up to the last scope.
std::string LastName(std::string_view signature) {
    std::size_t close = signature.rfind(')');
    if (close != std::string_view::npos) {
        int depth = 0;
        for (std::size_t i = close + 1; i-- > 0;) {
            if (signature[i] == ')') {
                ++depth;
            } else if (signature[i] == '(' && --depth == 0) {
                signature = signature.substr(0, i);
                break;
            }
        }
    }
    std::size_t scope = signature.rfind("::");
    return std::string(scope == std::string_view::npos ? signature : signature.substr(scope + 2));
}

std::string Lookup(const void* code) {
    Dl_info info{};
    if (dladdr(code, &info) == 0 || !info.dli_sname || info.dli_saddr != code) {
        return "";
    }
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? LastName(readable.get()) : std::string(info.dli_sname);
}

/// A member function pointer as the Itanium C++ ABI lays it out.
struct MemberPointer {
    std::uintptr_t pointer;
    std::ptrdiff_t adjust;
};

}  // namespace

std::string FunctionName(const void* code) {
    if (!code) {
        return "";
    }
    static std::mutex lock;
    static std::unordered_map<const void*, std::string> names;
    std::lock_guard guard(lock);
    auto [it, added] = names.try_emplace(code);
    if (added) {
        it->second = Lookup(code);
    }
    return it->second;
}

std::string MemberFunctionName(const Object* target, std::string_view delegateName) {
    // The delegate names itself by the member pointer's type, '#' and the
    // pointer's bytes.
    std::size_t mark = delegateName.find('#');
    if (mark == std::string_view::npos || delegateName.size() - mark - 1 != sizeof(MemberPointer)) {
        return "";
    }
    MemberPointer raw;
    std::memcpy(&raw, delegateName.data() + mark + 1, sizeof raw);
#if defined(__arm__) || defined(__aarch64__)
    bool isVirtual = (raw.adjust & 1) != 0;
    raw.adjust >>= 1;
    std::uintptr_t slot = raw.pointer;
#else
    bool isVirtual = (raw.pointer & 1) != 0;
    std::uintptr_t slot = raw.pointer - 1;
#endif
    if (!isVirtual) {
        return FunctionName(reinterpret_cast<const void*>(raw.pointer));
    }
    if (!target) {
        return "";
    }
    // The components derive from Object alone, so the delegate's target and
    // the object the pointer was taken for start at the same address.
    const char* object = reinterpret_cast<const char*>(dynamic_cast<const void*>(target)) + raw.adjust;
    const char* table = *reinterpret_cast<const char* const*>(object);
    return FunctionName(*reinterpret_cast<const void* const*>(table + slot));
}

}  // namespace Engine
