#pragma once

#include <string>
#include <string_view>

#include "engine/base/Object.h"

namespace Engine {

/// The unqualified name of the function whose code starts at `code` ("Fire"
/// for Owner::Fire), read from the dynamic symbol table; empty when the
/// function has no exported symbol (internal linkage, a stripped binary).
/// Answers are cached. Safe to call from any thread.
std::string FunctionName(const void* code);

/// The name of the member function that a Delegate made from (target,
/// &T::Method) calls, read from the member pointer that such a delegate
/// carries in its name; a virtual one is looked up in the target's table.
/// Empty for any other delegate name or when the name cannot be read.
std::string MemberFunctionName(const Object* target, std::string_view delegateName);

}  // namespace Engine
