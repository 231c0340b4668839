#include "core/startup/CompIniter.h"

#include <stdexcept>

#include "core/events/EventBuses.h"
#include "core/events/EventNames.h"
#include "core/log/Log.h"
#include "core/settings/AppSettings.h"
#include "core/time/Runloop.h"
#include "core/ui/UIRoot2d.h"
#include "data/assets/AssetBundleManager.h"
#include "data/files/PathHelper.h"
#include "data/tables/DataJson.h"
#include "engine/base/Fault.h"
#include "engine/os/Application.h"
#include "engine/os/Package.h"
#include "engine/os/Preferences.h"
#include "engine/os/WorkerPool.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "net/Reachability.h"
#include "platform/StageSdkCenter.h"
#include "update/UpdateCenter.h"
#include "update/http/HttpDownloadTask.h"

using Oru::EnumI18nType;

void CompIniter::Init() {
    GAMEKEY = Oru::AppSettings::Current().gameKey;
}

void CompIniter::StartGame() {
    if (s_started) {
        return;
    }
    s_started = true;
    VERSION = Engine::Application::Version();
    if (const std::string& archive = Engine::Application::PackageArchive(); !archive.empty()) {
        Engine::Archive::Shared(archive);  // opened once, for every later read of a packaged file
    }
    SetCurLanguage();
    OpenLogFile();
    // An update cut off while it was switched in is finished before anything
    // reads the content. One that still cannot be finished leaves the game on
    // a mix of two versions until a later start finishes it: that is a fault.
    if (!Oru::UpdateCenter::CompleteInstallation()) {
        Engine::Fault::Report("update", "an installed update could not be switched in whole");
    }
    Engine::WorkerPool::Shared().SetLimits(kWorkerThreads, kIoThreads);
    Engine::Application::SetTargetFrameRate(kFrameRate);
    AddPersistentServices();
    Oru::DataJson::Init();
    Oru::UIRoot2d* root = Oru::UIRoot2d::Instance();
    if (!root) {
        throw std::logic_error("StartGame: the scene \"init\" carries no UIRoot2d");
    }
    root->InitUIRoot();
    GetNode().SetName(kNodeName);
    ConfigureTweens();
    Oru::Reachability::Instance()->Init(kReachabilityPoll);
    Engine::Application::SetScreenNeverSleeps(true);
}

// A data folder that cannot be written (read-only, full) must not stop the
// game: it runs on without the log file, and the first save that fails tells
// the player.
void CompIniter::OpenLogFile() {
    try {
        Log::Init(true, true, Oru::PathHelper::DataPath());
    } catch (const std::exception& failure) {
        Engine::Fault::Report("log file", failure.what());
    }
}

void CompIniter::AddPersistentServices() {
    // Waking the download manager adds the run loop to this same node.
    GetNode().AddComponent<Oru::DownloadManager>();
    GetNode().AddComponent<Oru::AssetBundleManager>();
    Oru::Runloop::Instance();
}

void CompIniter::ConfigureTweens() {
    Engine::TweenSettings settings = Engine::Tweens::Settings();
    settings.keepCompleted = false;
    settings.logWarnings = false;
    settings.defaultUpdate = Engine::UpdateMode::Fixed;
    Engine::Tweens::Configure(settings);
}

void CompIniter::SetCurLanguage() {
    int stored = Engine::Preferences::GetInt(kLanguagePreference, kFollowDevice);
    if (stored == static_cast<int>(EnumI18nType::kBr)) {
        SetI18nPath(EnumI18nType::kBr);
        return;
    }
    if (stored != kFollowDevice) {
        SetI18nPath(EnumI18nType::kDefault);  // only the Brazilian choice is honoured
        return;
    }
    Oru::StageSdkCenter* hub = Oru::StageSdkCenter::Instance();
    std::string language = hub ? hub->GetCurLanguage() : std::string();
    if (language.empty()) {
        AutoI18nPath();
    } else {
        SetI18nPath(language == kBrazilianLocale ? EnumI18nType::kBr : EnumI18nType::kDefault);
    }
}

void CompIniter::AutoI18nPath() {
    std::string system = Engine::Application::SystemLanguage();
    if (system.starts_with("zh")) {
        SetI18nPath(EnumI18nType::kZh_cn);
    } else if (system.starts_with("pt")) {
        SetI18nPath(EnumI18nType::kBr);
    } else {
        SetI18nPath(EnumI18nType::kDefault);
    }
}

void CompIniter::SetI18nPath(EnumI18nType type) {
    Oru::PathHelper::Init(Oru::PathHelper::IsLangExist(type) ? type : EnumI18nType::kDefault);
}

void CompIniter::OnDestroy() {
    if (s_instance.Get() == this) {
        s_started = false;
    }
}

void CompIniter::OnApplicationQuit() {
    Oru::PathHelper::PurgeCachedEntries();
    Oru::CrossCtxEvtManager::PubNoArgEvt(CommonConst::APPLICATION_QUIT);
    Oru::DataJson::Close();
}

void CompIniter::OnApplicationFocus(bool focus) {
    Oru::CrossCtxEvtManager::PubEvt(CommonConst::APPLICATION_FOCUS, Engine::Value(focus));
}

void CompIniter::OnApplicationPause(bool pause) {
    Oru::CrossCtxEvtManager::PubEvt(CommonConst::APPLICATION_PAUSE, Engine::Value(pause));
    if (pause) {
        Oru::DataJson::Close();
    } else {
        Oru::DataJson::Init();
    }
}

void CompIniter::Describe(Engine::TypeBuilder<CompIniter>& type) {
    type.Base<Engine::Component>()
        .Static(
            "Instance", +[] { return Instance(); })
        .Static(
            "VERSION", +[] { return VERSION; })
        .Static(
            "GAMEKEY", +[] { return GAMEKEY; })
        .Static(
            "RequestedScene", +[] { return requestedScene; })
        .Method("StartGame", &CompIniter::StartGame);
}
