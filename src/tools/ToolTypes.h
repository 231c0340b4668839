#pragma once

namespace Tools {

/// Describes the page tools' components and choice records.
void RegisterToolTypes();

}  // namespace Tools
