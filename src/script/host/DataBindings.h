#pragma once

namespace Script {

/// Describes, for scripts, the data services the game's windows stand on:
/// opening the configuration database, stored preferences, scene changes with
/// their progress, the text table in the player's language, the share sheet's
/// folder and the level carry-over record.
void DescribeDataForScripts();

}  // namespace Script
