#pragma once

namespace Script {

/// Describes the script host's types and the engine types scripts use.
void RegisterScriptTypes();

}  // namespace Script
