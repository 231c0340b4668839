/*
 * Mixed helpers for hex text, number lists, angles, random picks, timing and record copies. The
 * list readers share one splitter, and the templates in the header hand their type-independent
 * part to CloneRecord and ClearTrailOf here.
 */
#include "core/studio/GameUtils.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <openssl/evp.h>

#include "core/log/Console.h"
#include "core/text/Parse.h"
#include "core/text/ValueJson.h"
#include "core/util/RandomSource.h"
#include "engine/reflect/Type.h"
#include "engine/render/effects/TrailRenderer.h"
#include "engine/scene/Node.h"

namespace Tallowick::Utils {
namespace {

constexpr char kListSeparator = '/';

// Collects into a vector of its own, so when a piece throws, the callers have not yet touched
// their output.
template <class T, class Read>
std::vector<T> Numbers(std::string_view data, Read read) {
    std::vector<T> numbers;
    for (std::string_view piece : Oru::Parse::Split(data, kListSeparator)) {
        numbers.push_back(read(piece));
    }
    return numbers;
}

// Removes the part of v that runs along the axis. Dividing by the squared length means the axis
// need not be a unit vector: (3,4,0) across (0,2,0) gives (3,0,0). A zero axis has no direction,
// so v comes back unchanged.
Engine::Vector3 AcrossAxis(Engine::Vector3 v, Engine::Vector3 axis) {
    float lengthSquared = glm::dot(axis, axis);
    if (lengthSquared == 0.0f) {
        return v;
    }
    return v - axis * (glm::dot(v, axis) / lengthSquared);
}

// "hh:mm:ss.fffffff", the standard form of a time span.
std::string TimeSpanText(std::chrono::nanoseconds elapsed) {
    using namespace std::chrono;
    // One tick is 100 nanoseconds, which matches the seven decimals printed: 1.5 seconds is
    // 15000000 ticks and reads "00:00:01.5000000".
    auto ticks = duration_cast<duration<long long, std::ratio<1, 10'000'000>>>(elapsed).count();
    constexpr long long kTicksPerSecond = 10'000'000;
    long long seconds = ticks / kTicksPerSecond;
    std::string text;
    // The day count appears from 24 hours on: 90000 seconds reads "1.01:00:00.0000000".
    if (seconds >= 86400) {
        text = fmt::format("{}.", seconds / 86400);
    }
    return text + fmt::format("{:02}:{:02}:{:02}.{:07}", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60,
                              ticks % kTicksPerSecond);
}

}  // namespace

std::string GameUtils::GetMD5(std::string_view str) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(str.data(), str.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // The zero padding keeps two digits per byte, so 10 gives "0A". Letters are upper-case
        // here but lower-case in GetbyteToString, which matters when texts are compared.
        hex += fmt::format("{:02X}", digest[i]);
    }
    return hex;
}

std::string GameUtils::GetbyteToString(const Oru::Bytes& data) {
    std::string hex;
    for (std::uint8_t byte : data) {
        hex += fmt::format("{:02x}", byte);
    }
    return hex;
}

void GameUtils::GetIntArrayFromString(std::string_view _data, std::vector<int>& _intArray) {
    _intArray = Numbers<int>(_data, Oru::Parse::Int);
}

void GameUtils::GetIntListFromString(std::string_view _data, std::vector<int>& _list) {
    for (int value : Numbers<int>(_data, Oru::Parse::Int)) {
        _list.push_back(value);
    }
}

void GameUtils::GetFloatArrayFromString(std::string_view _data, std::vector<float>& _floatArray) {
    _floatArray = Numbers<float>(_data, Oru::Parse::Float);
}

// Both parameters are taken by value, so the coroutine holds its own copies across the wait. An
// empty callback makes it a plain delay.
Engine::Routine GameUtils::WaitSecondsDo(float _waitTime, Engine::Action _callback) {
    co_await Engine::Seconds(_waitTime);
    if (_callback) {
        _callback();
    }
}

float GameUtils::AngleAroundAxis(Engine::Vector3 _dirA, Engine::Vector3 _dirB, Engine::Vector3 _axis) {
    Engine::Vector3 a = AcrossAxis(_dirA, _axis);
    Engine::Vector3 b = AcrossAxis(_dirB, _axis);
    float angle = Engine::Math::Angle(a, b);
    // Math::Angle carries no sign, so the cross product supplies it: about +z, from +x to +y is 90
    // and from +y to +x is -90.
    return glm::dot(_axis, glm::cross(a, b)) < 0.0f ? -angle : angle;
}

int GameUtils::RandomPOM1() {
    // The upper bound is excluded, so the draw is 0 or 1.
    return Oru::RandomSource::Range(0, 2) == 0 ? 1 : -1;
}

void GameUtils::SetRandomV2Int(glm::ivec2& _refV2, int _minX, int _maxX, int _minY, int _maxY) {
    // The order of the two draws is part of the result: swapping them gives other pairs for the
    // same random sequence.
    _refV2.x = Oru::RandomSource::Range(_minX, _maxX);
    _refV2.y = Oru::RandomSource::Range(_minY, _maxY);
}

float GameUtils::ActionRunTimeTest(const Engine::Action& _act) {
    // A steady clock does not jump when the system time is adjusted.
    auto start = std::chrono::steady_clock::now();
    _act();
    auto elapsed = std::chrono::steady_clock::now() - start;
    // The cast cuts toward zero, so a callback of 1.9 ms answers 1.
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    Oru::Console::Info("总运行时间：" + TimeSpanText(elapsed));
    Oru::Console::Info(fmt::format("测量实例得出的总运行时间（毫秒为单位）：{}", millis));
    Oru::Console::Info(fmt::format("总运行时间(计时器刻度标识)：{}", elapsed.count()));
    Oru::Console::Info("计时器是否运行：False");
    return static_cast<float>(millis);
}

Engine::Value GameUtils::CloneRecord(const Engine::Value& source, const std::type_info& type) {
    // Checked before the null test, so a type that cannot be serialized throws even for a null
    // source.
    if (!Oru::ValueJson::IsSerializable(type)) {
        throw std::invalid_argument("The type must be serializable. (Parameter 'source')");
    }
    if (source.IsNone()) {
        return {};
    }
    return Oru::ValueJson::FromJson(Oru::ValueJson::ToJson(source), *Engine::Types::Find(type));
}

void GameUtils::ClearTrailOf(Engine::Node* node) {
    // A null node and a node without a trail are both quietly ignored.
    if (auto* trail = node ? node->GetComponent<Engine::TrailRenderer>() : nullptr) {
        trail->Clear();
    }
}

}  // namespace Tallowick::Utils
