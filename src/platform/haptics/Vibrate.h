#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Oru {

/// What the game needs of a device's vibrator; a port plugs its own in with
/// Vibrate::UseService. The default drives the rumble of the first game
/// controller that has one.
class VibratorService {
public:
    virtual ~VibratorService() = default;
    virtual bool HasVibrator() = 0;
    virtual void Vibrate(std::int64_t milliseconds) = 0;
    /// Alternating off and on lengths; `repeat` is the index to loop from, -1 for none.
    virtual void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) = 0;
    virtual void Cancel() = 0;
};

/// The vibrator of this device. Main thread only.
class Vibrate {
public:
    static constexpr std::int64_t kDefaultMilliseconds = 400;

    Vibrate();

    void DoVibrate() { m_vibrator->Vibrate(kDefaultMilliseconds); }
    void DoVibrate(std::int64_t milliseconds) { m_vibrator->Vibrate(milliseconds); }
    void DoVibrate(const std::vector<std::int64_t>& pattern, int repeat) {
        m_vibrator->Vibrate(pattern, repeat);
    }
    void CancelVibrate() { m_vibrator->Cancel(); }
    bool HasVibrator() { return m_vibrator->HasVibrator(); }

    /// The service later Vibrate objects use; null restores the default.
    static void UseService(std::shared_ptr<VibratorService> service);

private:
    std::shared_ptr<VibratorService> m_vibrator;
};

}  // namespace Oru
