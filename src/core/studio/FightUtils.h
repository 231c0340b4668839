#pragma once

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/util/BigInteger.h"
#include "engine/math/Math.h"
#include "engine/scene/Node.h"

namespace Tallowick::Utils {
namespace detail {

inline float SquaredDistance(Engine::Vector3 a, Engine::Vector3 b) {
    Engine::Vector3 d = a - b;
    return glm::dot(d, d);
}

template <class T>
Engine::Vector3 PositionOf(const Engine::Ref<T>& component) {
    return component->GetNode().Position();
}

// The rank-th smallest distance, then the first element at that distance.
template <class Item>
Item PickByRank(const std::vector<Item>& items, const std::vector<float>& distances, std::size_t rank) {
    std::vector<float> sorted = distances;
    std::sort(sorted.begin(), sorted.end());
    float wanted = sorted.at(rank);
    auto at = std::find(distances.begin(), distances.end(), wanted) - distances.begin();
    return items[static_cast<std::size_t>(at)];
}

// Walks the list from its end, dropping destroyed elements from it, and
// collects the live ones in walking order with `measure` of each.
template <class T, class Measure>
void WalkLiveFromEnd(std::vector<Engine::Ref<T>>& list, Measure measure, std::vector<Engine::Ref<T>>& live,
                     std::vector<float>& distances) {
    for (std::size_t i = list.size(); i-- > 0;) {
        if (!list[i]) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        live.push_back(list[i]);
        distances.push_back(measure(list[i]));
    }
}

}  // namespace detail

/// Fight helpers: ranges, chances and nearest searches over components.
/// Main thread only.
class FightUtils {
public:
    static bool IsInSqrRadius(Engine::Vector3 _pos, Engine::Vector3 _otherPos, float _sqrRadius) {
        return detail::SquaredDistance(_pos, _otherPos) <= _sqrRadius;
    }
    /// A random number from 0 to 1 (both included) is at most the rate.
    static bool IsRateSuccess(float _rate);
    /// The damage text's value; the chance and multiplier are not applied.
    static Oru::BigInteger Hit_IsCrit(float _cirtPercent, std::string_view _str_bi, float _critMul);

    /// The element whose node is the _sortNum-th nearest (0: nearest); among
    /// equal distances the lowest index. Destroyed elements throw.
    template <class T>
    static Engine::Ref<T> SearchArrayNearestItem(const std::vector<Engine::Ref<T>>& _array,
                                                 Engine::Vector3 _pos, int _sortNum) {
        if (_array.empty()) {
            return nullptr;
        }
        std::vector<float> distances;
        distances.reserve(_array.size());
        for (const auto& item : _array) {
            distances.push_back(detail::SquaredDistance(detail::PositionOf(item), _pos));
        }
        return detail::PickByRank(_array, distances, static_cast<std::size_t>(_sortNum));
    }

    /// The same over a list, from its end: destroyed elements are removed from
    /// the caller's list, and among equal distances the highest index wins.
    template <class T>
    static Engine::Ref<T> SearchListNearestItem(std::vector<Engine::Ref<T>>& _list, Engine::Vector3 _pos,
                                                int _sortNum) {
        if (_list.size() == 1) {
            if (_list[0]) {
                return _list[0];
            }
            _list.clear();
            return nullptr;
        }
        std::vector<Engine::Ref<T>> live;
        std::vector<float> distances;
        detail::WalkLiveFromEnd(
            _list,
            [&](const Engine::Ref<T>& e) { return detail::SquaredDistance(detail::PositionOf(e), _pos); },
            live, distances);
        if (_list.empty()) {
            return nullptr;
        }
        if (_list.size() == 1) {
            return _list[0];
        }
        return detail::PickByRank(live, distances, static_cast<std::size_t>(_sortNum));
    }
};

/// Helpers over the player's surroundings. Main thread only.
class PlayerUtil {
public:
    /// The boundary counts as inside.
    static bool Contains(Engine::Vector3 _center, Engine::Vector3 _pos, float radius_sqr) {
        return detail::SquaredDistance(_center, _pos) <= radius_sqr;
    }

    /// Removes, from the end, every element whose node lies outside the radius
    /// (destroyed elements too).
    template <class T>
    static void RemoveItemWhichNotInRadiusSqr(std::vector<Engine::Ref<T>>& _listItems,
                                              Engine::Vector3 _centerPos, float _radiusSqr) {
        for (std::size_t i = _listItems.size(); i-- > 0;) {
            if (!_listItems[i] || !Contains(_centerPos, detail::PositionOf(_listItems[i]), _radiusSqr)) {
                _listItems.erase(_listItems.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }

    /// The farthest (or nearest) element by squared distance to three
    /// decimals; among equal distances the highest index. Destroyed elements
    /// are removed from the list; an empty list throws std::out_of_range.
    template <class T>
    static Engine::Ref<T> GetMostDistanceItem(std::vector<Engine::Ref<T>>& _listItems, Engine::Vector3 _pos,
                                              bool _isFarest) {
        constexpr float kThousandths = 1000.0f;
        std::vector<Engine::Ref<T>> live;
        std::vector<float> distances;
        detail::WalkLiveFromEnd(
            _listItems,
            [&](const Engine::Ref<T>& e) {
                return std::nearbyint(detail::SquaredDistance(detail::PositionOf(e), _pos) * kThousandths) /
                       kThousandths;
            },
            live, distances);
        if (live.empty()) {
            throw std::out_of_range("GetMostDistanceItem: no element");
        }
        std::size_t rank = _isFarest ? live.size() - 1 : 0;
        return detail::PickByRank(live, distances, rank);
    }
};

}  // namespace Tallowick::Utils
