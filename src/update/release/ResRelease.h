#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "update/ResManifest.h"

namespace Oru {

class Unzip;

/// Copies the packaged content listed in the packaged "meta.json" out of the
/// installed package into the data folder, then puts that manifest in place,
/// so that the data folder describes the installed content. The manifest is
/// put in place only after every file was copied: a release that failed
/// leaves the data folder's manifest missing and runs again at the next start.
/// Main thread; the copying runs on the worker pool.
class ResRelease : public Engine::Component {
public:
    using ProgressDelegate = std::function<void(int cur, int max)>;
    using FinishDelegate = std::function<void()>;

    static constexpr const char* kInitArchive = "Init.zip";
    static constexpr const char* kManifestName = "meta.json";
    static constexpr double kCloseWaitSeconds = 0.2;
    static constexpr double kManifestWaitSeconds = 0.1;

    ProgressDelegate progressDelegate;
    FinishDelegate finishDelegate;

    void AddReleaseDic(OrderedMap<MetaInfo::Header> files) { m_releaseDic = std::move(files); }
    void InitFileReleasePath(std::string path) { m_fileReleasePath = std::move(path); }
    void InitFileMD5(std::string path) { m_md5Path = std::move(path); }
    const OrderedMap<MetaInfo::Header>& ReleaseDic() const { return m_releaseDic; }
    const std::string& FileMD5() const { return m_md5Path; }
    int StartedCount() const { return m_curCnt; }

    /// Releases the list when there is one and the package carries it (on a
    /// handset, or with an "Init.zip" in the packaged content); otherwise
    /// publishes "finishRelease" at once.
    void StartRelease();

    Engine::Routine OnExtractResource(OrderedMap<MetaInfo::Header> files, std::string fromPath);
    Engine::Routine UnzipFinish();
    /// Copies the packaged manifest into the data folder.
    Engine::Routine ReleaseFinish();

    static void Describe(Engine::TypeBuilder<ResRelease>& type);

private:
    void Awake() override { m_releaseDic.Clear(); }
    void OnCopyFinish(const ErrorPtr& error);
    bool CopyPackagedManifest();

    OrderedMap<MetaInfo::Header> m_releaseDic;
    std::string m_md5Path;
    std::string m_fileReleasePath;
    std::shared_ptr<Unzip> m_unzip;
    int m_curCnt = 0;
};

}  // namespace Oru
