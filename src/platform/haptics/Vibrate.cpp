/*
 * Provides the service behind Vibrate objects: one shared pointer, filled on demand with a
 * vibrator that rumbles a game controller through SDL. Each Vibrate copies that pointer when it is
 * built.
 */
#include "platform/haptics/Vibrate.h"

#include <algorithm>

#include <SDL.h>

namespace Oru {
namespace {

constexpr Uint16 kFullStrength = 0xFFFF;
constexpr std::int64_t kLongestRumble = 0xFFFFFFFF;

/// A game controller's rumble; the controller is opened on first use.
class RumbleVibrator : public VibratorService {
public:
    ~RumbleVibrator() override {
        if (m_controller) {
            SDL_GameControllerClose(m_controller);
        }
    }
    bool HasVibrator() override { return Controller() != nullptr; }
    void Vibrate(std::int64_t milliseconds) override {
        if (SDL_GameController* controller = Controller()) {
            // Clamping keeps the conversion to 32 bits from wrapping: a negative length becomes 0
            // and an oversized one the largest value.
            SDL_GameControllerRumble(
                controller, kFullStrength, kFullStrength,
                static_cast<Uint32>(std::clamp<std::int64_t>(milliseconds, 0, kLongestRumble)));
        }
    }
    /// A rumble has one length: the pattern's "on" parts are played as one.
    void Vibrate(const std::vector<std::int64_t>& pattern, int /*repeat*/) override {
        std::int64_t on = 0;
        // On lengths sit at the odd positions, so {0, 40, 60, 40} plays as a single 80 ms rumble.
        for (std::size_t i = 1; i < pattern.size(); i += 2) {
            on += pattern[i];
        }
        Vibrate(on);
    }
    void Cancel() override { Vibrate(0); }

private:
    SDL_GameController* Controller() {
        if (m_controller || m_looked) {
            return m_controller;
        }
        // Set before the search, so it runs once even if it fails; a controller connected later is
        // not picked up by this object.
        m_looked = true;
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            return nullptr;
        }
        for (int i = 0; i < SDL_NumJoysticks() && !m_controller; ++i) {
            if (!SDL_IsGameController(i)) {
                continue;
            }
            SDL_GameController* controller = SDL_GameControllerOpen(i);
            // Rumble support can be asked only of an open controller, so each candidate is opened
            // first and closed again if it has none.
            if (controller && SDL_GameControllerHasRumble(controller)) {
                m_controller = controller;
            } else if (controller) {
                SDL_GameControllerClose(controller);
            }
        }
        return m_controller;
    }

    SDL_GameController* m_controller = nullptr;
    bool m_looked = false;
};

std::shared_ptr<VibratorService>& Service() {
    static std::shared_ptr<VibratorService> service;
    return service;
}

}  // namespace

Vibrate::Vibrate() {
    // Made only when needed, so a port that sets its service first never creates the rumble one.
    if (!Service()) {
        Service() = std::make_shared<RumbleVibrator>();
    }
    m_vibrator = Service();
}

void Vibrate::UseService(std::shared_ptr<VibratorService> service) {
    // Existing Vibrate objects keep the old service alive and in use, such as the one ShakeMgr
    // creates in Init.
    Service() = std::move(service);
}

}  // namespace Oru
