#pragma once

namespace Oru {

/// Describes the presentation kit's types.
void RegisterUiTypes();

}  // namespace Oru
