#pragma once

#include <cstdint>
#include <string>

#include "core/lifetime/SingletonComponents.h"

namespace Oru {
enum class EnumI18nType : std::int32_t;
}

/// Brings the process from its start scene to the entered script package
/// (StartGame, once per process), then publishes the application's pause,
/// focus and quit on the game-wide bus and closes the JSON store around a
/// pause. It lives on the shared persistent root. Main thread only.
class CompIniter : public Oru::SingletonCompBehaviorAutoCreateNoDestroy<CompIniter> {
public:
    static constexpr const char* kLanguagePreference = "CUR_LANGUAGE_TYPE";
    /// The stored language value meaning "the device decides".
    static constexpr int kFollowDevice = -2;
    static constexpr const char* kBrazilianLocale = "pt_BR";
    static constexpr int kFrameRate = 30;
    static constexpr int kWorkerThreads = 4;
    static constexpr int kIoThreads = 4;
    static constexpr float kReachabilityPoll = 2;  ///< seconds
    static constexpr const char* kNodeName = "CompIniter";

    /// The application's version, set by the first step of StartGame.
    static inline std::string VERSION;
    /// The game's short identifier from the deployment's settings, set when
    /// the class is first used.
    static inline std::string GAMEKEY;
    /// The scene that `folio --scene` names; the script package opens it in
    /// place of its own first scene. Empty when none was asked for.
    static inline std::string requestedScene;

    /// The start-up, in its fixed order; later calls do nothing. The script
    /// package's entry runs inside it, when the UI root initialises.
    void StartGame();
    /// Whether StartGame has run in this process. Destroying the started
    /// instance with the world it set up (a shut-down and a fresh start in one
    /// process) lets the next instance start again.
    static bool Started() { return s_started; }
    /// The language from the stored preference, handed to the path service.
    void SetCurLanguage();
    /// The language from the device's system language.
    void AutoI18nPath();
    /// A language whose packaged folder is missing selects the default one.
    static void SetI18nPath(Oru::EnumI18nType type);

    static void Describe(Engine::TypeBuilder<CompIniter>& type);

protected:
    void Init() override;

private:
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool pause) override;
    void OpenLogFile();
    void AddPersistentServices();
    static void ConfigureTweens();

    static inline bool s_started = false;
};
