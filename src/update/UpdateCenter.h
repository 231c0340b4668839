#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Error.h"
#include "engine/base/Object.h"
#include "update/ResManifest.h"

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Oru {

class ResRelease;
class Unzip;

enum class EnumUpdateStep {
    kCheckStep = 0,
    kDownloadMeta = 1,
    kGetDiff = 2,
    kDownloadStep = 3,
    kUnzipStep = 4
};

/// One file of an update: what to fetch and how to install it.
class UpdateContent {
public:
    void GetResult(const MetaInfo::MetaDiff& diff);
    /// The path's folder part, "" when it has none.
    std::string Dir() const;

    const std::string& Url() const { return m_url; }
    std::int64_t FileSize() const { return m_fileSize; }
    /// The manifest's hash; the download folder's copy counts only when it
    /// was fetched for this hash.
    const std::string& Hash() const { return m_hash; }
    const std::string& FullFilePath() const { return m_fullFilePath; }
    void SetFullFilePath(std::string path) { m_fullFilePath = std::move(path); }
    int State() const { return m_state; }
    bool IsZip() const { return m_isZip; }
    const std::string& GetDownloadDir() const { return m_downloadDir; }
    void SetDownloadDir(std::string dir) { m_downloadDir = std::move(dir); }
    float DownloadProgress() const { return m_downloadProgress; }
    void SetProgress(float progress) { m_downloadProgress = progress; }
    const std::optional<std::string>& FileName() const { return m_fileName; }
    void SetFileName(std::optional<std::string> name) { m_fileName = std::move(name); }

private:
    std::string m_url;
    std::int64_t m_fileSize = 0;
    std::string m_hash;
    std::optional<std::string> m_fileName;
    std::string m_downloadDir;
    float m_downloadProgress = 0;
    int m_state = 0;
    bool m_isZip = false;
    std::string m_fullFilePath;
};

/// The update in hand: the server's manifest address and the list to fetch.
class UpdateCheckData {
public:
    explicit UpdateCheckData(const std::string& url);

    int Version() const { return m_version; }
    std::vector<std::shared_ptr<UpdateContent>>& GetUpdateContentList() { return m_updateContentList; }
    const std::string& GetMetaBasePath() const { return m_metaBasePath; }
    const std::string& GetUpdateUrl() const { return m_updateUrl; }
    std::shared_ptr<UpdateContent> GetUpdateContentByIndex(int index) const;
    bool IsLast(int index) const { return index >= static_cast<int>(m_updateContentList.size()) - 1; }

private:
    int m_version = 0;
    std::string m_metaBasePath;
    std::string m_updateUrl;
    std::vector<std::shared_ptr<UpdateContent>> m_updateContentList;
};

/// The payload of "metaDownloadFinish".
struct UpdateDataEntity {
    std::string data;
    ErrorPtr error;

    static void Describe(Engine::TypeBuilder<UpdateDataEntity>& type);
};

/// Runs one content update for the script package: checks the server, fetches
/// its "meta.json", diffs it with the data folder's, downloads the new and
/// changed files one after another (resuming), installs them one after
/// another and finally puts the server's manifest in place. Every stage is
/// published on CrossCtxEvtManager; after "unzipFinish" the caller reloads.
///
/// Fixed against the plain flow: manifest paths outside the data folder and
/// sizes that are not numbers refuse the manifest; a download counts only
/// once it matches the manifest's size and hash (one that does not is deleted
/// and fetched again from the start); a file in the download folder counts
/// only when it was fetched for the item's hash and has the item's size;
/// plain files are copied, not moved, so a cut-off update fetches nothing
/// twice, and the download folder is emptied once the update is complete; an
/// item that keeps failing stops the flow with "updateFailed", whose Error
/// names the file, and the content in use stays as it was.
///
/// Installation is whole or not at all: every item is installed into a stage
/// beside the live files (archives extracted there), then a plan is written
/// and the staged files are renamed over the live ones, the manifest last. A
/// start that finds a plan completes the switch; a stage without one is
/// dropped, leaving the old version (CompleteInstallation).
/// Main thread.
class UpdateCenter {
public:
    /// Published with the Error when an item failed kMaxAttempts times in a
    /// row; Retry goes on with it.
    static constexpr std::string_view kUpdateFailedEvent = "updateFailed";
    static constexpr int kMaxAttempts = 3;
    /// The code of the Error (domain Update) of an update that could not be switched in.
    static constexpr int kSwitchFailed = ErrorDomain::Update - 2;
    static constexpr const char* kManifestName = "meta.json";
    /// Beside a download: the manifest hash it was fetched for.
    static constexpr const char* kFetchedHashSuffix = "@hash";
    static constexpr const char* kCheckFailedText = "拉取meta.json失败";
    /// Below the data folder: the update being installed.
    static constexpr const char* kStageFolder = ".stage/";

    static UpdateCenter& Instance();
    static void DestroyInstance();
    UpdateCenter();
    ~UpdateCenter();
    void Destroy();

    void InitUpdateCheckData(const std::string& url);
    void StartCheckUpdate();
    void DownloadMeta();
    void StartNextDownload();
    void StartNextUnzip();
    void Retry();

    /// Throws ManifestError for a refused manifest.
    std::vector<MetaInfo::MetaDiff> GetDiffList(const std::string& path);
    void Add2UpdateList(std::shared_ptr<UpdateContent> content);
    void DownloadFinish(const std::string& filePath, const ErrorPtr& error);
    void UnzipFinish(Unzip& unzip, const ErrorPtr& error);
    void FileCoperFinish(const ErrorPtr& error);
    /// "updateFailed" with kSwitchFailed: the update is not switched in whole.
    static void PublishSwitchFailed();
    bool MoveMeta();
    void SetState(EnumUpdateStep step) { m_curStep = step; }
    EnumUpdateStep State() const { return m_curStep; }
    std::string GetBaseMetaPath() const;
    UpdateCheckData* CheckData() { return m_ucd.get(); }

    /// Finishes an installation that a kill cut off: a stage with its plan is
    /// switched in, one without is dropped. Start-up runs it before any
    /// content is read. False when a file could not be put in place (the
    /// stage stays for the next start).
    static bool CompleteInstallation();
    static std::string StagePath();

    /// Prepares the first-run release from the packaged content folder or
    /// address (its manifest is oriPath + "meta.json"). The package is
    /// released when the data folder has no manifest or an older version
    /// than the package's.
    ResRelease* InitResManifest(const std::string& oriPath);

    /// "3.00M", "1.00K", "12.00B": whole units with two decimals.
    static std::string SizeText(std::int64_t total);

    /// The first-run release from the installed package, as the script
    /// package starts it: it always ends with "finishRelease" on the
    /// main-flow bus and reports its progress as "releasing" (the fraction
    /// done) on the game-wide bus.
    static void ReleasePackaged();
    /// The files the update in hand will fetch or remove.
    int PendingCount() const { return static_cast<int>(m_ucd->GetUpdateContentList().size()); }

    /// Scripts drive the one centre through statics.
    static void Describe(Engine::TypeBuilder<UpdateCenter>& type);

private:
    void StepDownload();
    void StepUnzip();
    void InstallFinished(const ErrorPtr& error, bool fromUnzip);
    /// True when the item's file in the download folder may be installed as it is.
    bool IsFetched(const UpdateContent& content) const;
    void RecordFetchStart(const UpdateContent& content) const;
    /// Counts a failed try of the item; true (and "updateFailed") after the last one.
    bool GiveUp(const ErrorPtr& error, const std::shared_ptr<UpdateContent>& content);
    /// Writes the plan of the staged update, then switches it in.
    bool SwitchStaged();
    ResRelease* Release();

    Engine::Ref<ResRelease> m_resRelease;
    int m_nextDownloadIndex = -1;
    int m_nextUnzipIndex = 0;
    int m_downloadFinishCnt = 0;
    int m_unzipFinishCnt = 0;
    std::unique_ptr<UpdateCheckData> m_ucd;
    EnumUpdateStep m_curStep = EnumUpdateStep::kCheckStep;
    std::shared_ptr<UpdateContent> m_nextDownloadContent;
    std::shared_ptr<UpdateContent> m_nextUnzipContent;
    std::string m_metaDownloadPath;
    std::map<std::string, std::shared_ptr<UpdateContent>> downloadDic;
    std::int64_t m_totalSize = 0;
    int m_failures = 0;  ///< in a row, of the item in hand
    bool m_inDownloadStep = false;
    bool m_downloadAgain = false;
    std::set<std::string> m_removed;  ///< staged removals, by relative path
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    static inline std::unique_ptr<UpdateCenter> m_s_instance;
};

}  // namespace Oru
