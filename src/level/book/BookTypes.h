#pragma once

namespace Level {

/// The layer of the page items' pick colliders.
constexpr int kItemPickLayer = 8;

/// Describes the book, its pages, their items and the paper pickers, and
/// names the layer their pick colliders use.
void RegisterBookTypes();

}  // namespace Level
