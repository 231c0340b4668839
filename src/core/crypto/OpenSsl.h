#pragma once

#include <string>

namespace Oru::OpenSsl {

/// Loads the default and legacy providers once (DES lives in the legacy one).
void LoadProviders();
/// The last library error as text, for exceptions.
std::string LastError(const std::string& what);

}  // namespace Oru::OpenSsl
