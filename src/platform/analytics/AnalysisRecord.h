#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Value.h"

namespace Oru {

/// A record for the game's own analytics server: text keys and values whose
/// insertion order is the order of the posted parameters.
using AnalysisRecord = std::vector<std::pair<std::string, std::string>>;
/// Arguments of a provider call, in insertion order.
using AnalysisArgs = std::vector<std::pair<std::string, Engine::Value>>;

/// An argument's value as text ("True"/"False" for a bool; empty for none).
std::string ArgText(const Engine::Value& value);

}  // namespace Oru
