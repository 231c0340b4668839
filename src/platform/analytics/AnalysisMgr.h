#pragma once

#include <functional>
#include <string>

#include "core/lifetime/SingletonComponents.h"
#include "engine/os/Application.h"
#include "engine/reflect/TypeBuilder.h"
#include "platform/analytics/AnalysisRecord.h"
#include "update/http/HttpDataTask.h"

namespace Oru {

/// Device facts sent with every record.
class DeviceInfo {
public:
    using NetworkProbe = std::function<Engine::NetworkReachability()>;

    static bool NetAvailable();
    static bool IsWifi();
    static std::string GetSystemLanguage();
    static std::string UUID();
    static std::string DeviceModel();
    static std::string SystemVersion();
    static std::string DeviceType() { return "Android"; }
    /// Replaces the platform's reachability (tests play offline this way);
    /// null restores it.
    static void SetNetworkProbe(NetworkProbe probe);

private:
    static Engine::NetworkReachability Reachability();
};

/// Posts records to the game's own analytics server: completes them with the
/// device facts, the game key and the version, logs them as JSON and sends
/// them as query parameters of a POST. The address comes from the settings or
/// the event "SetAnalysisHttp"; without one nothing leaves the machine. A post
/// never waits: the reply is only logged. Main thread only.
class AnalysisMgr : public SingletonCompBehaviorAutoCreateNoDestroy<AnalysisMgr> {
public:
    static constexpr const char* SET_ANALYSIS_HTTP = "SetAnalysisHttp";

    /// Listens to "SetAnalysisHttp"; a second call listens twice.
    void AddEvtListenerEvent();
    /// The listener; the payload must be text or none (none clears the address).
    void SetAnalysisHttp(const Engine::Value& data);
    const std::string& AnalysisHttp() const { return m_analysisHttp; }

    /// Throws std::invalid_argument when the record already holds a key that
    /// is added here; nothing is sent then.
    void SendDataToServer(AnalysisRecord paramDic);
    void AnalysisServerData(const std::string& moduleId, const std::string& actionId,
                            const std::string& parama, const std::string& paramb, const std::string& paramc,
                            const std::string& paramd, const std::string& parame, const std::string& paramf);
    void StartChallenge(const std::string& actionId, const std::string& status, int level, int smallLevel);
    static std::string CombinedString(const std::string& str, const std::string& param);

    static void Describe(Engine::TypeBuilder<AnalysisMgr>& type);

protected:
    void Init() override;

private:
    static void OnReply(const std::optional<std::string>& data, const ErrorPtr& error);

    std::string m_analysisHttp;
    HttpDefaultRequest m_request;
};

/// Hooks for the script package; they do nothing.
class AnalyzeMgr : public Engine::Component {
public:
    static void EnterGameCommand(const AnalysisArgs& /*args*/) {}
    static void UpdateBaseMediator(const AnalysisArgs& /*args*/) {}
    static void VersionUpdateProxy(const AnalysisArgs& /*args*/) {}

    static void Describe(Engine::TypeBuilder<AnalyzeMgr>& type);
};

}  // namespace Oru
