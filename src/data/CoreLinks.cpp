/*
 * Gives the data layer one door to logging, main-thread work and the shared singleton node, with
 * state kept in function-local statics. Log lines go to stderr and then to one optional observer.
 * Posted work waits in a locked queue until RunPosted drains it. The cipher and digest calls end
 * in a thrown std::logic_error.
 */
#include "data/CoreLinks.h"

#include <cstdio>
#include <mutex>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace Oru::CoreLinks {
namespace {

struct LogState {
    std::mutex lock;
    std::function<void(Channel, const std::string&)> observer;
};

LogState& GetLog() {
    static LogState state;
    return state;
}

const char* NameOf(Channel channel) {
    switch (channel) {
        case Channel::Info:
            return "Info";
        case Channel::Warn:
            return "Warn";
        case Channel::Error:
            return "Error";
        case Channel::KT:
            return "KT";
        case Channel::OLA:
            return "OLA";
    }
    return "?";
}

struct Posted {
    std::mutex lock;
    std::vector<std::function<void()>> work;
};

Posted& GetPosted() {
    static Posted posted;
    return posted;
}

// Being noreturn, this lets the value-returning functions that end in it go without a return
// statement.
[[noreturn]] void NotLinked(const char* what) {
    throw std::logic_error(fmt::format("{} is a service of the framework core, not linked yet", what));
}

}  // namespace

void Log(Channel channel, std::string_view text) {
    LogState& state = GetLog();
    // The lock is held while the observer runs, which keeps lines in order but means an observer
    // must not call Log or SetLogObserver itself.
    std::lock_guard guard(state.lock);
    std::fprintf(stderr, "[%s] %.*s\n", NameOf(channel), static_cast<int>(text.size()), text.data());
    if (state.observer) {
        state.observer(channel, std::string(text));
    }
}

void SetLogObserver(std::function<void(Channel, const std::string&)> observer) {
    LogState& state = GetLog();
    std::lock_guard guard(state.lock);
    state.observer = std::move(observer);
}

void TableLogger::ErrorLine(const std::string& line) const {
    for (const Sink& sink : m_targets) {
        sink(line);
    }
}

void PostToMainThread(std::function<void()> work) {
    Posted& posted = GetPosted();
    std::lock_guard guard(posted.lock);
    posted.work.push_back(std::move(work));
}

void RunPosted() {
    std::vector<std::function<void()>> work;
    {
        Posted& posted = GetPosted();
        std::lock_guard guard(posted.lock);
        // Taking the whole queue and releasing the lock before running it lets an item post more
        // work without deadlocking; that new work waits for the next RunPosted.
        work.swap(posted.work);
    }
    for (auto& item : work) {
        item();
    }
}

Engine::Node& SharedRoot() {
    static Engine::Ref<Engine::Node> root;
    if (!root) {
        Engine::Node* node = Engine::Node::Create("SingletonObject");
        Engine::DontDestroyOnLoad(node);
        root = node;
    }
    return *root;
}

std::vector<std::uint8_t> Encipher(const std::string&, const std::vector<std::uint8_t>&) {
    NotLinked("the file cipher");
}

std::vector<std::uint8_t> Decipher(const std::string&, const std::vector<std::uint8_t>&) {
    NotLinked("the file cipher");
}

std::string Md5Upper(std::string_view) {
    NotLinked("the MD5 digest");
}

std::string Setting(std::string_view) {
    return "";
}

}  // namespace Oru::CoreLinks
