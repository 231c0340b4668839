#pragma once

#include <map>
#include <memory>
#include <string>

namespace Oru {

/// The outside statistics SDK: just the calls the game makes. A port plugs
/// the real one in with StatsSdk::Use; the local one writes each call to the
/// log file and sends nothing.
class StatsSdk {
public:
    using Attributes = std::map<std::string, std::string>;

    virtual ~StatsSdk() = default;
    virtual void Init(const std::string& appKey, const std::string& channelId) = 0;
    virtual void Event(const std::string& name, const Attributes& attributes) = 0;
    virtual void LevelStart(const std::string& level) = 0;
    virtual void LevelFinish(const std::string& level) = 0;
    virtual void LevelFail(const std::string& level) = 0;

    static StatsSdk& Current();
    static void Use(std::shared_ptr<StatsSdk> sdk);
};

class LocalStatsSdk : public StatsSdk {
public:
    void Init(const std::string& appKey, const std::string& channelId) override;
    void Event(const std::string& name, const Attributes& attributes) override;
    void LevelStart(const std::string& level) override;
    void LevelFinish(const std::string& level) override;
    void LevelFail(const std::string& level) override;
};

}  // namespace Oru
