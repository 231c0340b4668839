/*
 * Turns gameplay reports into flat key/value records and posts them to an address that can change
 * at run time. AnalysisServerData, StartChallenge and the script binding each build a record and
 * hand it to SendDataToServer, which appends the common fields, logs the result and starts the
 * post; OnReply then logs the outcome. The address is the state these calls share: Init reads it
 * from the settings, and SetAnalysisHttp replaces it on an event once AddEvtListenerEvent has
 * subscribed. DeviceInfo supplies the device fields and answers connectivity questions through a
 * replaceable probe.
 */
#include "platform/analytics/AnalysisMgr.h"

#include <stdexcept>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/events/EventBuses.h"
#include "core/log/Console.h"
#include "core/log/Log.h"
#include "core/settings/AppSettings.h"
#include "engine/os/Application.h"

namespace Oru {
namespace {

// Members come out in record order, and a repeated key would be written twice, since nothing is
// merged here. Passing explicit sizes keeps embedded NUL characters; the writer escapes them, so
// the C string returned at the end is not cut short.
std::string ToJson(const AnalysisRecord& record) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : record) {
        writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();
    return buffer.GetString();
}

// A function-local static is built on first use, so a probe can be set even while other globals
// are still being constructed. It starts empty, which selects the platform's answer.
DeviceInfo::NetworkProbe& Probe() {
    static DeviceInfo::NetworkProbe probe;
    return probe;
}

}  // namespace

void DeviceInfo::SetNetworkProbe(NetworkProbe probe) {
    Probe() = std::move(probe);
}

Engine::NetworkReachability DeviceInfo::Reachability() {
    // The first call fetches the stored function and the second runs it. The test comes first
    // because calling an empty std::function throws.
    return Probe() ? Probe()() : Engine::Application::InternetReachability();
}

bool DeviceInfo::NetAvailable() {
    return Reachability() != Engine::NetworkReachability::NotReachable;
}
bool DeviceInfo::IsWifi() {
    return Reachability() == Engine::NetworkReachability::ViaLocalAreaNetwork;
}
std::string DeviceInfo::GetSystemLanguage() {
    return Engine::Application::SystemLanguage();
}
std::string DeviceInfo::UUID() {
    return Engine::Application::DeviceUniqueIdentifier();
}
std::string DeviceInfo::DeviceModel() {
    return Engine::Application::DeviceModel();
}
std::string DeviceInfo::SystemVersion() {
    return Engine::Application::OperatingSystem();
}

void AnalysisMgr::Init() {
    m_analysisHttp = AppSettings::Current().analyticsUrl;
}

void AnalysisMgr::AddEvtListenerEvent() {
    CrossCtxEvtManager::AddEvtListener(SET_ANALYSIS_HTTP,
                                       ObjEvtListener(this, &AnalysisMgr::SetAnalysisHttp));
}

void AnalysisMgr::SetAnalysisHttp(const Engine::Value& data) {
    // None is turned into an empty address before AsString is asked for text. From then on
    // SendDataToServer logs records without posting them.
    m_analysisHttp = data.IsNone() ? std::string() : data.AsString();
}

void AnalysisMgr::SendDataToServer(AnalysisRecord paramDic) {
    // Built before the check below, so the keys tested are exactly the keys appended.
    const AnalysisRecord added{{"udid", DeviceInfo::UUID()},
                               {"platform", DeviceInfo::DeviceType()},
                               {"deviceModel", DeviceInfo::DeviceModel()},
                               {"systemVersion", DeviceInfo::SystemVersion()},
                               {"gamekey", AppSettings::Current().gameKey},
                               {"version", Engine::Application::Version()}};
    // The record is a vector and accepts duplicates silently, so clashes are looked for by hand.
    // This must run before the insert, after which each added key would match itself. Repeats
    // among the caller's own keys are not detected here.
    for (const auto& [key, value] : paramDic) {
        for (const auto& entry : added) {
            if (entry.first == key) {
                throw std::invalid_argument("analytics record already holds " + key);
            }
        }
    }
    // The common fields go last, so the caller's parameters lead the post: a StartChallenge record
    // has its five entries first, then these six.
    paramDic.insert(paramDic.end(), added.begin(), added.end());
    Log::OLA("======Analysis   " + ToJson(paramDic));
    if (m_analysisHttp.empty()) {  // no server given: the record stays on this machine
        return;
    }
    m_request.StartPost(m_analysisHttp, paramDic, &AnalysisMgr::OnReply);
}

void AnalysisMgr::OnReply(const std::optional<std::string>& data, const ErrorPtr& error) {
    // A failed post is not sent again from here. A missing description or reply body is logged as
    // empty text.
    if (error) {
        Console::Warning("Post Error==>>>" + error->Description.value_or(""));
    } else {
        Console::Warning("Post==>>>" + data.value_or(""));
    }
}

void AnalysisMgr::AnalysisServerData(const std::string& moduleId, const std::string& actionId,
                                     const std::string& parama, const std::string& paramb,
                                     const std::string& paramc, const std::string& paramd,
                                     const std::string& parame, const std::string& paramf) {
    AnalysisRecord record{{"moduleId", moduleId}, {"actionId", actionId}};
    // Pointers avoid copying the six strings; they stay valid because the arguments outlive the
    // loop.
    const std::pair<const char*, const std::string*> params[] = {{"parama", &parama}, {"paramb", &paramb},
                                                                 {"paramc", &paramc}, {"paramd", &paramd},
                                                                 {"parame", &parame}, {"paramf", &paramf}};
    for (const auto& [key, value] : params) {
        // Empty parameters are left out, and the others keep their own key rather than moving up:
        // parama "3", paramb "" and paramc "win" post parama and paramc. moduleId and actionId are
        // sent even when empty.
        if (!value->empty()) {
            record.emplace_back(key, *value);
        }
    }
    Instance()->SendDataToServer(std::move(record));
}

void AnalysisMgr::StartChallenge(const std::string& actionId, const std::string& status, int level,
                                 int smallLevel) {
    // The level numbers come first and the status third: status "win", level 12 and smallLevel 3
    // give parama "12", paramb "3" and paramc "win". Unlike in AnalysisServerData, an empty status
    // is still sent.
    Instance()->SendDataToServer({{"actionId", actionId},
                                  {"moduleId", "30000"},
                                  {"parama", std::to_string(level)},
                                  {"paramb", std::to_string(smallLevel)},
                                  {"paramc", status}});
}

std::string AnalysisMgr::CombinedString(const std::string& str, const std::string& param) {
    // Made for building a list step by step: "" with "a" gives "a", then "a" with "b" gives "a#b".
    // An empty param after a non-empty str still adds the separator, so "a" with "" gives "a#".
    return str.empty() ? param : str + "#" + param;
}

// Scripts hand their argument maps as one value; the hooks do nothing with them.
void AnalyzeMgr::Describe(Engine::TypeBuilder<AnalyzeMgr>& type) {
    type.Static(
            "UpdateBaseMediator", +[](const Engine::Value&) {})
        .Static(
            "VersionUpdateProxy", +[](const Engine::Value&) {});
}

// A script table has no key order, so scripts give the record as a list of
// {key, value} pairs in the order they are to be posted.
void AnalysisMgr::Describe(Engine::TypeBuilder<AnalysisMgr>& type) {
    type.Method("AddEvtListenerEvent", &AnalysisMgr::AddEvtListenerEvent)
        .Static(
            "SendDataToServer",
            +[](AnalysisMgr* manager, const Engine::ValueList& pairs) {
                // As a static, this receives the manager as an ordinary argument, so null has to
                // be refused before the call at the end goes through it.
                if (!manager) {
                    throw std::invalid_argument("SendDataToServer: no analytics manager");
                }
                // The record stays local until the whole list has passed, so one malformed or
                // repeated entry discards all of it.
                AnalysisRecord record;
                for (const Engine::Value& pair : pairs) {
                    const Engine::ValueList& entry = pair.AsList();
                    if (entry.size() != 2) {
                        throw std::invalid_argument("SendDataToServer: each entry is a {key, value} pair");
                    }
                    std::string key = entry[0].ToString();
                    for (const auto& held : record) {
                        if (held.first == key) {  // a record is a map: refused before anything is logged
                            throw std::invalid_argument("SendDataToServer: the record holds " + key +
                                                        " twice");
                        }
                    }
                    record.emplace_back(std::move(key), entry[1].ToString());
                }
                manager->SendDataToServer(std::move(record));
            })
        .Method("AnalysisServerData", &AnalysisMgr::AnalysisServerData)
        .Method("StartChallenge", &AnalysisMgr::StartChallenge)
        .Static("CombinedString", &AnalysisMgr::CombinedString)
        .Static("Instance", &AnalysisMgr::Instance);
}

}  // namespace Oru
