#pragma once

#include <string>

#include "engine/resources/Resources.h"

namespace Oru {

/// A text or binary file of the content, kept whole.
class TextAsset : public Engine::Resource {
public:
    Engine::Bytes bytes;
    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
};

}  // namespace Oru
