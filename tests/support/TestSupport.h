#pragma once

#include <string>
#include <vector>

namespace TestSupport {

/// Faults a test provokes on purpose: seen here, and not held against the test.
class ExpectFaults {
public:
    ExpectFaults();
    ~ExpectFaults();
    ExpectFaults(const ExpectFaults&) = delete;
    ExpectFaults& operator=(const ExpectFaults&) = delete;

    int Count() const { return static_cast<int>(lines.size()); }
    bool Contains(const std::string& text) const;

    std::vector<std::string> lines;

private:
    int m_before;
    int m_sink;
};

/// True inside an ExpectFaults scope.
bool ExpectingFaults();

/// Destroys every scene and runs the end of a frame, and forgets the input
/// held, so that each test starts from an empty world with nothing pressed.
void ResetWorld();

/// Forgets everything the asset door loaded or resolved (its records, their
/// bundles and both manifests, the loads by group and name, the paths of the
/// asset map), so that the next test reads its content afresh from the sources
/// it mounts, even where a path is the same as the last test's.
void ForgetAssets();

}  // namespace TestSupport
