#pragma once

#include <functional>
#include <string_view>

#include "engine/base/Value.h"

/// What the peers need of the framework's core: the game-wide bus on which
/// they publish, and the log. Start-up points them at the core's bus and log;
/// until then a publication reaches nobody and log lines go to stderr.
namespace Net::PeerServices {

using Publisher = std::function<bool(std::string_view id, const Engine::Value& payload)>;
enum class LogChannel { Developer, Error };
using Logger = std::function<void(LogChannel channel, std::string_view text)>;

/// Main thread, before peers run.
void SetPublisher(Publisher publisher);
void SetLogger(Logger logger);

/// Publishes on the game-wide bus; false when nobody listens.
bool Publish(std::string_view id, const Engine::Value& payload);
void Log(LogChannel channel, std::string_view text);

}  // namespace Net::PeerServices
