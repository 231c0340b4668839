/*
 * Turns a fault into one line, counts it and sends it to stderr and the sinks. Guard catches what
 * its work throws, Describe gets the text and Report sends it out. The mutex covers the output and
 * the sink map, while the count is atomic and read without it.
 */
#include "engine/base/Fault.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

#include <fmt/format.h>

namespace Engine::Fault {
namespace {

struct State {
    std::mutex lock;
    std::map<int, Sink> sinks;
    int nextId = 0;
    std::atomic<int> count{0};
};

State& GetState() {
    static State state;
    return state;
}

}  // namespace

void Report(std::string_view where, std::string_view what) {
    State& state = GetState();
    std::string line = fmt::format("[FAULT] {}: {}", where, what);
    ++state.count;
    std::lock_guard guard(state.lock);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    for (auto& [id, sink] : state.sinks) {
        // The lock is held here, so a sink must not call Report, AddSink or RemoveSink.
        sink(line);
    }
}

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

bool Guard(std::string_view where, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (...) {
        Report(where, Describe(std::current_exception()));
        return false;
    }
}

int Count() {
    return GetState().count;
}

void ResetCount(int to) {
    GetState().count = to;
}

int AddSink(Sink sink) {
    State& state = GetState();
    std::lock_guard guard(state.lock);
    // Ids count up from 1, and the map calls sinks in id order.
    state.sinks[++state.nextId] = std::move(sink);
    return state.nextId;
}

void RemoveSink(int id) {
    State& state = GetState();
    std::lock_guard guard(state.lock);
    state.sinks.erase(id);
}

}  // namespace Engine::Fault
