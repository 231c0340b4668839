#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

/// Reports faults that escape hooks, tweens, routines and callbacks.
///
/// A fault is written to stderr and to every added sink (the log file), and
/// counted: `folio --frames N` exits with 1 when any was reported, and tests
/// fail on one. Safe to call from any thread.
namespace Fault {

using Sink = std::function<void(const std::string& line)>;

void Report(std::string_view where, std::string_view what);
/// Runs `work`, reporting any exception it throws against `where`.
/// Returns false when it threw.
bool Guard(std::string_view where, const std::function<void()>& work);
/// Describes the exception in flight; call inside a catch block.
std::string Describe(const std::exception_ptr& error);

int Count();
void ResetCount(int to = 0);
/// Adds a sink that sees each reported line; returns its id for RemoveSink.
int AddSink(Sink sink);
void RemoveSink(int id);

}  // namespace Fault
}  // namespace Engine
