/*
 * Keeps the draw sources as unowned pointers without duplicates, so a source must be removed
 * before it is destroyed.
 */
#include "engine/render/DrawItem.h"

#include <algorithm>

namespace Engine::DrawSources {
namespace {
std::vector<DrawSource*>& List() {
    static std::vector<DrawSource*> list;
    return list;
}
}  // namespace

void Add(DrawSource* source) {
    if (std::find(List().begin(), List().end(), source) == List().end()) {
        List().push_back(source);
    }
}

void Remove(DrawSource* source) {
    std::erase(List(), source);
}

// This is the live list: Add or Remove during a loop over it can invalidate the iterators.
const std::vector<DrawSource*>& All() {
    return List();
}

}  // namespace Engine::DrawSources
