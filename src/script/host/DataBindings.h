#pragma once

#include <string>

namespace Script {

/// The text of `key` in the player's language from the packaged text table;
/// English where the row has no translation; the key itself when the table
/// lacks it, so a gap shows.
std::string GameText(std::string key);

/// Describes, for scripts, the data services the game's windows stand on:
/// opening the configuration database, stored preferences, scene changes with
/// their progress, the text table in the player's language, the share sheet's
/// folder and the level carry-over record.
void DescribeDataForScripts();

}  // namespace Script
