#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/crypto/Crypt.h"
#include "engine/base/Delegate.h"
#include "engine/base/Value.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace Tallowick::Utils {

/// The studio's general helpers: hashing, parsing, timed callbacks, angles,
/// list helpers. Main thread only.
class GameUtils {
public:
    /// MD5 of the text's UTF-8 bytes as 32 upper-case hexadecimal digits.
    static std::string GetMD5(std::string_view str);
    /// Every byte as two lower-case hexadecimal digits.
    static std::string GetbyteToString(const Oru::Bytes& data);
    /// The '/'-separated whole numbers of the text; a piece that is no number throws.
    static void GetIntArrayFromString(std::string_view _data, std::vector<int>& _intArray);
    /// Appends the numbers to the list without clearing it.
    static void GetIntListFromString(std::string_view _data, std::vector<int>& _list);
    static void GetFloatArrayFromString(std::string_view _data, std::vector<float>& _floatArray);
    /// A deep copy made by writing the record as JSON and reading it back; null
    /// for null. Throws std::invalid_argument for a type without a description.
    template <class T>
    static std::shared_ptr<T> DeepClone(const std::shared_ptr<T>& _t) {
        return CloneRecord(Engine::Value(_t), typeid(T)).template AsRecord<T>();
    }
    /// A routine that waits `_waitTime` seconds of game time, then calls back.
    static Engine::Routine WaitSecondsDo(float _waitTime, Engine::Action _callback);
    /// The signed angle in degrees from _dirA to _dirB about _axis, both seen
    /// in the plane across the axis.
    static float AngleAroundAxis(Engine::Vector3 _dirA, Engine::Vector3 _dirB, Engine::Vector3 _axis);
    /// +1 or -1 with equal chance.
    static int RandomPOM1();
    /// Removes every callback of a multicast callback.
    template <class Signature>
    static void ClearDelegage(std::vector<Engine::Delegate<Signature>>& action) {
        while (!action.empty()) {
            action.pop_back();
        }
    }
    /// x from [_minX, _maxX), then y from [_minY, _maxY).
    static void SetRandomV2Int(glm::ivec2& _refV2, int _minX, int _maxX, int _minY, int _maxY);
    template <class T>
    static void AddItemToList(const T& _item, std::vector<T>& list_items) {
        if (std::find(list_items.begin(), list_items.end(), _item) == list_items.end()) {
            list_items.push_back(_item);
        }
    }
    /// Removes the last element equal to the item (a destroyed object equals
    /// none); answers true whether or not one was found.
    template <class T>
    static bool RemoveItemFromList(const Engine::Ref<T>& _item, std::vector<Engine::Ref<T>>& list_items) {
        auto same = [&](const Engine::Ref<T>& e) { return (!e && !_item) || (e && e == _item); };
        for (auto it = list_items.rbegin(); it != list_items.rend(); ++it) {
            if (same(*it)) {
                list_items.erase(std::next(it).base());
                break;
            }
        }
        return true;
    }
    /// Clears the trail of the component's node, when it has one.
    template <class T>
    static void ClearTrail(const T* _t) {
        ClearTrailOf(_t ? _t->node() : nullptr);
    }
    /// Runs the callback under a stopwatch, writes the timings to the console
    /// and answers the whole milliseconds.
    static float ActionRunTimeTest(const Engine::Action& _act);

private:
    static Engine::Value CloneRecord(const Engine::Value& source, const std::type_info& type);
    static void ClearTrailOf(Engine::Node* node);
};

}  // namespace Tallowick::Utils
