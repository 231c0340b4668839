#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Error.h"

namespace Engine {
class Node;
}

namespace Oru {

/// Every call of the data layer into the framework core's services (log
/// channels, the error record, the run loop, the shared singleton root, the
/// file cipher, the digest and the deployment settings) goes through this
/// one file, so that each is switched to core's own service in one place.
namespace CoreLinks {

enum class Channel { Info, Warn, Error, KT, OLA };

/// Writes one log line on a channel; safe from any thread.
void Log(Channel channel, std::string_view text);
/// Lets a test see log lines; null removes the observer.
void SetLogObserver(std::function<void(Channel, const std::string&)> observer);

/// The error record handed to finish callbacks; a null record means success.
using Error = Oru::Error;

/// A configuration table's own logger: its lines reach only the sinks that
/// were added to it.
class TableLogger {
public:
    using Sink = std::function<void(const std::string& line)>;
    void AddTarget(Sink sink) { m_targets.push_back(std::move(sink)); }
    void ClearTargets() { m_targets.clear(); }
    void ErrorLine(const std::string& line) const;

private:
    std::vector<Sink> m_targets;
};

/// Runs `work` on the main thread during a coming frame; safe from any thread.
void PostToMainThread(std::function<void()> work);
/// Runs what was posted; the frame runs it once per frame.
void RunPosted();

/// The persistent node that auto-created singleton components live on.
Engine::Node& SharedRoot();

/// The script package's cipher, keyed with the key text's bytes.
std::vector<std::uint8_t> Encipher(const std::string& key, const std::vector<std::uint8_t>& data);
std::vector<std::uint8_t> Decipher(const std::string& key, const std::vector<std::uint8_t>& data);
/// MD5 of a text's UTF-8 bytes as 32 upper-case hexadecimal digits.
std::string Md5Upper(std::string_view text);
/// A deployment setting by name ("" when it is not set).
std::string Setting(std::string_view name);

}  // namespace CoreLinks
}  // namespace Oru
