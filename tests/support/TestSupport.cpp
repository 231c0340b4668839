/*
 * Keeps provoked faults from failing a test and clears process-wide state between tests. An open
 * ExpectFaults scope raises a shared counter, which ExpectingFaults reads, and collects the
 * reported lines through a sink of its own.
 */
#include "support/TestSupport.h"

#include <algorithm>
#include <atomic>

#include "data/assets/AssetBundleManager.h"
#include "data/assets/Assets.h"
#include "data/assets/Bundle.h"
#include "engine/base/Fault.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

namespace TestSupport {
namespace {
// A counter and not a flag, so scopes can nest: when an inner one ends, 2 drops to 1 and faults
// are still expected.
std::atomic<int> g_expecting{0};
}

bool ExpectingFaults() {
    return g_expecting > 0;
}

ExpectFaults::ExpectFaults() : m_before(Engine::Fault::Count()) {
    ++g_expecting;
    // The sink holds `this`, so the object must stay in place and the destructor must remove the
    // sink before `lines` goes.
    m_sink = Engine::Fault::AddSink([this](const std::string& line) { lines.push_back(line); });
}

ExpectFaults::~ExpectFaults() {
    Engine::Fault::RemoveSink(m_sink);
    --g_expecting;
    Engine::Fault::ResetCount(m_before);
}

// Looks for `text` within single lines, case-sensitively; false when nothing was collected, even
// for an empty `text`.
bool ExpectFaults::Contains(const std::string& text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

void ResetWorld() {
    Engine::SceneManager::Shutdown();
    Engine::Input::Reset();
}

void ForgetAssets() {
    Oru::Bundles::ClearCahe();
    Oru::Assets::assets.clear();
    Oru::Assets::s_ignoreList.clear();
    Oru::Assets::manifest = {};
    Oru::Bundles::manifest = nullptr;
    Oru::AssetBundleManager::s_loadedAssets.clear();
    Oru::AssetBundleManager::s_loadedTexture.clear();
    Oru::AssetBundleManager::ClearResPathCache();
}

}  // namespace TestSupport
