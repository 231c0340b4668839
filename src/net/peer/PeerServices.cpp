/*
 * Routes publishing and logging through two replaceable hooks kept in function-local statics.
 */
#include "net/peer/PeerServices.h"

#include <iostream>

namespace Net::PeerServices {
namespace {

Publisher& CurrentPublisher() {
    // Built on first use, so a call during static initialization does not depend on the order of
    // source files.
    static Publisher publisher;
    return publisher;
}

Logger& CurrentLogger() {
    static Logger logger;
    return logger;
}

}  // namespace

void SetPublisher(Publisher publisher) {
    CurrentPublisher() = std::move(publisher);
}

void SetLogger(Logger logger) {
    CurrentLogger() = std::move(logger);
}

bool Publish(std::string_view id, const Engine::Value& payload) {
    const Publisher& publisher = CurrentPublisher();
    // The test comes first because calling an empty std::function throws.
    return publisher && publisher(id, payload);
}

void Log(LogChannel channel, std::string_view text) {
    if (const Logger& logger = CurrentLogger()) {
        logger(channel, text);
        return;
    }
    std::cerr << (channel == LogChannel::Error ? "[ERROR] " : "[DAK] ") << text << '\n';
}

}  // namespace Net::PeerServices
