/*
 * Drives a content update from the check to the switch to the new files, and starts the release of
 * packaged files into the data folder. The server's manifest is compared with the local one, and
 * the differences become a list that is downloaded item by item, then unpacked or copied into a
 * stage folder. A plan file marks the stage as complete, after which CompleteInstallation moves it
 * over the live files, manifest last. The steps are chained by task callbacks that share the list,
 * the two indices and the failure count. Progress and results leave as events, and Retry resumes
 * from the current step.
 */
#include "update/UpdateCenter.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include <fmt/format.h>
#include <unistd.h>

#include "core/events/EventBuses.h"
#include "core/events/EventNames.h"
#include "core/log/Console.h"
#include "data/files/FileHelper.h"
#include "data/files/PathHelper.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"
#include "update/http/HttpDataTask.h"
#include "update/http/HttpDownloadTask.h"
#include "update/release/ResRelease.h"
#include "update/zip/Unzip.h"

namespace Oru {
namespace fs = std::filesystem;
namespace {

constexpr std::int64_t kMebibyte = 1048576;
constexpr std::int64_t kKibibyte = 1024;
constexpr float kHundredths = 100.0f;
// SizeText compares its output with these two texts, so they must match its format strings
// exactly.
constexpr const char* kZeroMebibytes = "0.00M";
constexpr const char* kZeroKibibytes = "0.00K";

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Progress text for the screens, such as "3/5".
std::string Ratio(int done, std::size_t count) {
    return std::to_string(done) + "/" + std::to_string(count);
}

/// Two decimals, halves to even.
float RoundHundredths(float value) {
    // nearbyint follows the current rounding mode, so the mode is set first. 0.125 becomes 12.5,
    // rounds to 12 and gives 0.12.
    std::fesetround(FE_TONEAREST);
    return std::nearbyint(value * kHundredths) / kHundredths;
}

std::string ReadSmallFile(const std::string& path) {
    std::vector<std::uint8_t> bytes = FileHelper::ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// The trailing slash is needed because item paths are appended to this as plain text.
constexpr const char* kStagedFiles = "files/";
// A file of this name in the stage means that the stage is complete and must be switched in;
// without it the stage is discarded.
constexpr const char* kPlanName = "plan";
constexpr const char* kPlanPartName = "plan.part";

std::string StagedFiles() {
    return UpdateCenter::StagePath() + kStagedFiles;
}

/// Writes the file and makes it durable before it is renamed into place.
bool WriteDurably(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    // fflush hands the stdio buffer to the system and fsync then forces it to disk, so the order
    // matters. Empty text also succeeds: a plan without removals is an empty file and still counts
    // as a plan.
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0 &&
                   ::fsync(fileno(file)) == 0;
    // fclose stands first in the condition so that the file is closed even when writing failed.
    return std::fclose(file) == 0 && written;
}

/// Renames the staged file over the live one, which is replaced in one step.
bool PutInPlace(const fs::path& staged, const fs::path& live) {
    // rename overwrites the code left by create_directories, so a folder that could not be made
    // shows up as the failed rename. The stage lies below the data folder, which lets a rename do
    // the work of a copy.
    std::error_code code;
    fs::create_directories(live.parent_path(), code);
    fs::rename(staged, live, code);
    if (code) {
        Console::Error("update: " + live.string() + " could not be put in place: " + code.message());
    }
    return !code;
}

}  // namespace

// --- UpdateContent

void UpdateContent::GetResult(const MetaInfo::MetaDiff& diff) {
    m_url = diff.url;
    m_state = diff.state;
    m_isZip = diff.isZip;
    m_hash = diff.hash;
    // An empty size counts as 0, since std::stoll would throw on it.
    m_fileSize = diff.size.empty() ? 0 : std::stoll(diff.size);  // the manifest checked it is decimal
}

std::string UpdateContent::Dir() const {
    // "a/b/c.zip" gives "a/b"; a path without a slash gives an empty folder.
    std::size_t slash = m_url.rfind('/');
    return slash == std::string::npos ? "" : m_url.substr(0, slash);
}

// --- UpdateCheckData

UpdateCheckData::UpdateCheckData(const std::string& url) : m_updateUrl(url) {
    std::size_t slash = url.rfind('/');
    // The slash is kept, so an item's relative path can be appended directly to form its address.
    m_metaBasePath = slash == std::string::npos ? "" : url.substr(0, slash + 1);
}

std::shared_ptr<UpdateContent> UpdateCheckData::GetUpdateContentByIndex(int index) const {
    // The size becomes an int before 1 is subtracted: for an empty list the bound is -1 and every
    // index yields null. Subtracting from the unsigned size would wrap round.
    if (index < 0 || index > static_cast<int>(m_updateContentList.size()) - 1) {
        return nullptr;
    }
    return m_updateContentList[static_cast<std::size_t>(index)];
}

// --- UpdateCenter: lifetime

UpdateCenter& UpdateCenter::Instance() {
    if (!m_s_instance) {
        m_s_instance = std::make_unique<UpdateCenter>();
    }
    return *m_s_instance;
}

void UpdateCenter::DestroyInstance() {
    if (m_s_instance) {
        // Destroy drops the release component before the object goes. A later Instance() call
        // makes a new centre.
        m_s_instance->Destroy();
        m_s_instance.reset();
    }
}

// The check data exists from the start, though without an address, so methods can use m_ucd before
// InitUpdateCheckData.
UpdateCenter::UpdateCenter() : m_ucd(std::make_unique<UpdateCheckData>("")) {
    Release();
}

// Task callbacks hold a weak pointer to m_alive and return when it cannot be locked, so one that
// arrives after the centre is gone does not touch `this`.
UpdateCenter::~UpdateCenter() {
    *m_alive = false;
}

void UpdateCenter::Destroy() {
    if (ResRelease* release = m_resRelease.Get()) {
        Engine::Destroy(release);
    }
    m_resRelease = nullptr;
}

ResRelease* UpdateCenter::Release() {
    ResRelease* release = m_resRelease.Get();
    // A component already being destroyed is not handed out again; a new node takes its place.
    if (!release || release->IsDestroying()) {
        release = Engine::Node::Create("resRelease")->AddComponent<ResRelease>();
        m_resRelease = release;
    }
    return release;
}

// --- check and manifest

void UpdateCenter::InitUpdateCheckData(const std::string& url) {
    // From here until GetDiffList changes the step, Retry repeats the check. Replacing the check
    // data also drops the previous item list.
    SetState(EnumUpdateStep::kCheckStep);
    m_ucd = std::make_unique<UpdateCheckData>(url);
}

// Requests the manifest address only to see whether it answers: the received text is ignored, and
// the error alone decides what is published.
void UpdateCenter::StartCheckUpdate() {
    auto task = std::make_shared<HttpDataTask>();
    std::weak_ptr<bool> alive = m_alive;
    task->SetOnTaskFinishCallback(
        [alive](HttpDataTask&, const std::optional<std::string>&, const ErrorPtr& error) {
            if (alive.lock()) {
                CrossCtxEvtManager::PubEvt(CommonConst::CHECK_UPDATE_FINISH, error ? kCheckFailedText : "");
            }
        });
    task->Start(std::make_shared<HttpRequest>(m_ucd->GetUpdateUrl()));
}

void UpdateCenter::DownloadMeta() {
    std::string folder = PathHelper::DownloadPath();
    FileHelper::CreateNewFolder(folder);
    std::string savePath = folder + kManifestName;
    if (fs::is_regular_file(savePath)) {
        FileHelper::DeleteFileSync(savePath);
    }
    m_totalSize = 0;
    std::weak_ptr<bool> alive = m_alive;
    // Runs when the manifest download ends. Both outcomes are published as META_DOWNLOAD_FINISH,
    // so listeners tell them apart by the entity's error, which is null on success.
    auto finish = [this, alive](HttpDownloadTask& task, const ErrorPtr& error) {
        if (!alive.lock()) {
            return;
        }
        ErrorPtr failure = error;
        if (!failure) {
            // Kept because MoveMeta later moves this very file into the stage.
            m_metaDownloadPath = task.SavePath();
            try {
                for (const MetaInfo::MetaDiff& diff : GetDiffList(m_metaDownloadPath)) {
                    auto content = std::make_shared<UpdateContent>();
                    content->GetResult(diff);
                    m_totalSize += content->FileSize();
                    Add2UpdateList(std::move(content));
                }
            } catch (const ManifestError& refused) {
                failure = ResManifest::RefusalError(refused.what());
                // A refused manifest must leave no items behind to download.
                m_ucd->GetUpdateContentList().clear();
            }
        }
        if (failure) {
            Console::Warning("Error: " + failure->Description.value_or(""));
            auto entity = std::make_shared<UpdateDataEntity>(UpdateDataEntity{"", failure});
            CrossCtxEvtManager::PubEvt(CommonConst::META_DOWNLOAD_FINISH, entity);
            return;
        }
        std::string size = SizeText(m_totalSize);
        Console::Warning("DownLoadFinishMeta: " + size);
        auto entity = std::make_shared<UpdateDataEntity>(UpdateDataEntity{size, nullptr});
        CrossCtxEvtManager::PubEvt(CommonConst::META_DOWNLOAD_FINISH, entity);
    };
    DownloadManager::Instance()->StartDownLoad(m_ucd->GetUpdateUrl(), savePath, finish);
}

// Compares the server's manifest with the one in the data folder or, before that exists, with the
// packaged one. With neither, everything counts as new. Malformed text on either side throws
// ManifestError, which DownloadMeta turns into a refusal.
std::vector<MetaInfo::MetaDiff> UpdateCenter::GetDiffList(const std::string& path) {
    SetState(EnumUpdateStep::kGetDiff);
    ResManifest server;
    server.Parse(path);
    std::string dataManifest = PathHelper::DataPath() + kManifestName;
    ResManifest local;
    local.Parse(FileHelper::IsFileExist(dataManifest) ? dataManifest
                                                      : PathHelper::AppContentPath() + kManifestName);
    return ResManifest::CloudDiffWithLocal(server, local);
}

void UpdateCenter::Add2UpdateList(std::shared_ptr<UpdateContent> content) {
    m_ucd->GetUpdateContentList().push_back(std::move(content));
}

std::string UpdateCenter::GetBaseMetaPath() const {
    return m_ucd->GetMetaBasePath();
}

// Falls to a smaller unit when the larger one comes out as zero: 2560 bytes give "0.00M", then
// "2.00K"; 500 bytes go on through "0.00K" to "500.00B".
std::string UpdateCenter::SizeText(std::int64_t total) {
    // Whole units, as the update screens have always shown them: 3.7 MiB reads "3.00M".
    std::int64_t mebibytes = total / kMebibyte;
    std::int64_t kibibytes = total / kKibibyte;
    std::string text = fmt::format("{:.2f}M", static_cast<double>(mebibytes));
    if (text == kZeroMebibytes) {
        text = fmt::format("{:.2f}K", static_cast<double>(kibibytes));
    }
    if (text == kZeroKibibytes) {
        text = fmt::format("{:.2f}B", static_cast<double>(total));
    }
    return text;
}

// --- downloads

void UpdateCenter::StartNextDownload() {
    // Items that finish at once (removed, or already fetched) would otherwise
    // recurse once per item; they go round this loop instead.
    if (m_inDownloadStep) {
        // A call made from within StepDownload only leaves this request; the outer call's loop
        // carries it out.
        m_downloadAgain = true;
        return;
    }
    m_inDownloadStep = true;
    do {
        // Cleared before the step, because the step itself may set it; clearing it afterwards
        // would lose the request and stall the list.
        m_downloadAgain = false;
        StepDownload();
    } while (m_downloadAgain);
    m_inDownloadStep = false;
}

// The hash record is written when a fetch starts, so it does not prove completion by itself; the
// file must also exist under its final name with the expected size. The content is not hashed
// again here.
bool UpdateCenter::IsFetched(const UpdateContent& content) const {
    const std::string& path = content.FullFilePath();
    // With an error code, a missing file simply answers false instead of throwing.
    std::error_code code;
    return fs::is_regular_file(path, code) &&
           fs::file_size(path, code) == static_cast<std::uintmax_t>(content.FileSize()) && !code &&
           ReadSmallFile(path + kFetchedHashSuffix) == content.Hash();
}

void UpdateCenter::RecordFetchStart(const UpdateContent& content) const {
    const std::string& path = content.FullFilePath();
    std::string record = path + kFetchedHashSuffix;
    if (fs::exists(record) && ReadSmallFile(record) == content.Hash()) {
        return;  // a partial file of this very content may be resumed
    }
    std::error_code code;
    // The old bytes go before the new record is written. In the other order, an interruption
    // between the two would leave old data labelled with the new hash, and it would be resumed or
    // accepted.
    fs::remove(path, code);
    fs::remove(path + HttpDownloadTask::kPartialSuffix, code);
    FileHelper::WriteFile(std::vector<std::uint8_t>(content.Hash().begin(), content.Hash().end()), record);
}

void UpdateCenter::StepDownload() {
    auto& list = m_ucd->GetUpdateContentList();
    CrossCtxEvtManager::PubEvt(CommonConst::DOWNLOAD_SINGLE_PROGRESS,
                               Ratio(m_downloadFinishCnt, list.size()));
    SetState(EnumUpdateStep::kDownloadStep);
    // The index advances before use and DownloadFinish steps it back on an error: if item 2 fails,
    // the index drops to 1 and the next step returns to 2.
    ++m_nextDownloadIndex;
    std::shared_ptr<UpdateContent> content = m_ucd->GetUpdateContentByIndex(m_nextDownloadIndex);
    if (!content) {
        return;
    }
    m_nextDownloadContent = content;
    // Nothing is fetched for a removal. It still passes through DownloadFinish so that the
    // finished count can reach the list size.
    if (content->State() == ResManifest::kStateRemoved) {
        content->SetFullFilePath("");
        DownloadFinish("", nullptr);
        return;
    }
    std::string folder = PathHelper::DownloadPath();
    content->SetDownloadDir(folder);
    std::string savePath = folder + content->Url();
    content->SetFullFilePath(savePath);
    std::size_t slash = content->Url().rfind('/');
    // The name keeps its slash: "a/b.zip" gives "/b.zip", and a path without a slash gives no
    // name.
    content->SetFileName(
        slash == std::string::npos ? std::nullopt : std::optional<std::string>(content->Url().substr(slash)));
    FileHelper::CreateNewFolder(folder + content->Dir());
    // Items completed in an earlier run are skipped here, so an interrupted update does not fetch
    // them again.
    if (IsFetched(*content)) {
        DownloadFinish(savePath, nullptr);
        CrossCtxEvtManager::PubEvt(CommonConst::KEEP_DOWNLOAD, 1);
        return;
    }
    RecordFetchStart(*content);
    // Lets DownloadFinish find the item again from the task's save path.
    downloadDic[savePath] = content;
    std::weak_ptr<bool> alive = m_alive;
    DownloadManager::Instance()->StartDownLoad(
        GetBaseMetaPath() + content->Url(), savePath,
        [this, alive](HttpDownloadTask& task, const ErrorPtr& error) {
            if (alive.lock()) {
                DownloadFinish(task.SavePath(), error);
            }
        },
        [this, alive](HttpDownloadTask&, std::int64_t current, std::int64_t total) {
            // A total of zero or less cannot serve as a divisor, so such reports are ignored.
            if (!alive.lock() || total <= 0) {
                return;
            }
            float fraction = RoundHundredths(static_cast<float>(current) / static_cast<float>(total));
            if (m_nextDownloadContent) {
                m_nextDownloadContent->SetProgress(fraction);
                CrossCtxEvtManager::PubEvt(CommonConst::KEEP_DOWNLOAD, fraction);
            }
        },
        HttpDownloadTask::Expected{content->FileSize(), content->Hash()});
}

// Counts failures in a row. While it answers false, the caller tries the same item again at once;
// at kMaxAttempts it publishes the failure and answers true, and the chain stops. `error` must not
// be null.
bool UpdateCenter::GiveUp(const ErrorPtr& error, const std::shared_ptr<UpdateContent>& content) {
    if (++m_failures < kMaxAttempts) {
        return false;
    }
    // Reset so that a later Retry gets the full number of attempts.
    m_failures = 0;
    // The error is copied because its description is about to change and the original is shared
    // with the caller.
    auto named = std::make_shared<Error>(*error);
    std::string file = content ? content->Url() : kManifestName;
    named->Description = file + ": " + error->Description.value_or("");
    Console::Warning("update stopped: " + *named->Description);
    CrossCtxEvtManager::PubEvt(kUpdateFailedEvent, named);
    return true;
}

// Ends every download attempt, including removals and items already fetched, and chooses between
// the next item, another attempt, giving up and installing.
void UpdateCenter::DownloadFinish(const std::string& filePath, const ErrorPtr& error) {
    bool last = m_ucd->IsLast(m_nextDownloadIndex);
    std::size_t count = m_ucd->GetUpdateContentList().size();
    bool install = false;
    if (error) {
        --m_nextDownloadIndex;
    } else {
        m_failures = 0;
        ++m_downloadFinishCnt;
        // Installation needs both the last item and a full count: with five items, the fifth
        // success makes 5 == 5.
        install = m_downloadFinishCnt == static_cast<int>(count) && last;
    }
    // Removals pass no path and keep the item that StepDownload has just set.
    if (!filePath.empty()) {
        if (auto found = downloadDic.find(filePath); found != downloadDic.end()) {
            m_nextDownloadContent = found->second;
        }
    }
    CrossCtxEvtManager::PubEvt(CommonConst::DOWNLOAD_SINGLE_PROGRESS, Ratio(m_downloadFinishCnt, count));
    if (error && GiveUp(error, m_nextDownloadContent)) {
        return;
    }
    if (install) {
        CrossCtxEvtManager::PubNoArgEvt(CommonConst::START_UNZIP);
        // The stage starts empty. A plan that still cannot be completed stays
        // as it is: staging over it would switch in a mix of two updates.
        if (!CompleteInstallation()) {
            PublishSwitchFailed();
            return;
        }
        // StepUnzip collects the removals afresh for this installation.
        m_removed.clear();
        StartNextUnzip();
    } else {
        StartNextDownload();
    }
}

// --- installation

void UpdateCenter::StartNextUnzip() {
    StepUnzip();
}

// Unlike StepDownload, this does not advance the index. InstallFinished does so on success, so an
// item that failed is simply met again.
void UpdateCenter::StepUnzip() {
    std::size_t count = m_ucd->GetUpdateContentList().size();
    CrossCtxEvtManager::PubEvt(CommonConst::KEEP_UNZIP, Ratio(m_unzipFinishCnt, count));
    SetState(EnumUpdateStep::kUnzipStep);
    std::shared_ptr<UpdateContent> content = m_ucd->GetUpdateContentByIndex(m_nextUnzipIndex);
    if (!content) {
        return;
    }
    m_nextUnzipContent = content;
    std::weak_ptr<bool> alive = m_alive;
    // Everything goes into the stage; the live files change only in the switch.
    if (content->State() != ResManifest::kStateRemoved && content->IsZip()) {
        // An archive is unpacked into its own folder: "ui/a.zip" goes to "ui" inside the stage.
        std::shared_ptr<Unzip> unzip = Unzip::Create(content->FullFilePath(), StagedFiles() + content->Dir());
        unzip->Start(kManifestName, [this, alive](Unzip& done, const ErrorPtr& error) {
            if (alive.lock()) {
                UnzipFinish(done, error);
            }
        });
        return;
    }
    if (content->State() == ResManifest::kStateRemoved) {
        // Only noted here. The live file is deleted in CompleteInstallation, once the plan exists.
        m_removed.insert(content->Url());
    }
    // A removal also runs through this job, with an empty source path and its state, because the
    // job's callback is what moves the chain on.
    auto job = FileHelper::FileCoper::Create(content->FullFilePath(), StagedFiles() + content->Url(),
                                             content->State());
    job->SetCanMove(false);  // the download folder keeps its copy until the update is complete
    // The job skips every file whose name begins with the ignored name; only
    // the manifest itself waits for the switch, so only it is named.
    std::string ignored = content->Url() == kManifestName ? kManifestName : "";
    job->Start(ignored, [this, alive](FileHelper::FileCoper&, const ErrorPtr& error) {
        if (alive.lock()) {
            FileCoperFinish(error);
        }
    });
}

void UpdateCenter::UnzipFinish(Unzip&, const ErrorPtr& error) {
    InstallFinished(error, true);
}

void UpdateCenter::FileCoperFinish(const ErrorPtr& error) {
    InstallFinished(error, false);
}

// Common end of archive and copy jobs: goes on to the next item, repeats the failed one, or starts
// the switch after the last.
void UpdateCenter::InstallFinished(const ErrorPtr& error, bool fromUnzip) {
    if (fromUnzip) {
        Console::Warning("UnzipFinish");
    }
    std::size_t count = m_ucd->GetUpdateContentList().size();
    // Read before the index advances below; afterwards it would describe the next item.
    bool last = m_ucd->IsLast(m_nextUnzipIndex);
    ++m_unzipFinishCnt;
    if (error) {
        // A failed last item must be repeated, not followed by the switch.
        last = false;
    } else {
        m_failures = 0;
        ++m_nextUnzipIndex;
    }
    float fraction = static_cast<float>(m_unzipFinishCnt) / static_cast<float>(count);
    CrossCtxEvtManager::PubEvt(CommonConst::KEEP_UNZIP, Ratio(m_unzipFinishCnt, count));
    if (fromUnzip) {
        Console::Warning(fmt::format("{}", fraction));
    }
    CrossCtxEvtManager::PubEvt(CommonConst::UNZIP_SINGLE_PROGRESS, fraction);
    if (error && GiveUp(error, m_nextUnzipContent)) {
        return;
    }
    if (!last) {
        StartNextUnzip();
        return;
    }
    bool moved = MoveMeta();
    Console::Warning(std::string("最终") + TrueFalse(moved));
    if (!moved) {
        // Not switched in whole: saying "unzipFinish" would report the
        // failure as success.
        PublishSwitchFailed();
        return;
    }
    std::error_code code;
    // The downloads go only after a successful switch, since a repeated copy or unpack reads from
    // them. Errors are ignored because the update is already live.
    fs::remove_all(PathHelper::DownloadPath(), code);
    CrossCtxEvtManager::PubNoArgEvt(CommonConst::UNZIP_FINISH);
}

// Reported directly, without GiveUp, so it uses up none of the attempts counted there.
void UpdateCenter::PublishSwitchFailed() {
    auto failure = std::make_shared<Error>();
    failure->Domain = ErrorDomain::Update;
    failure->Code = kSwitchFailed;
    failure->Description = std::string(kManifestName) + ": the update could not be switched in";
    CrossCtxEvtManager::PubEvt(kUpdateFailedEvent, failure);
}

bool UpdateCenter::MoveMeta() {
    // Used for the log only: the manifest moves to the stage first and reaches this path in
    // CompleteInstallation.
    std::string target = PathHelper::DataPath() + kManifestName;
    Console::Warning(std::string("exist:") + TrueFalse(FileHelper::IsFileExist(m_metaDownloadPath)) +
                     " 移动meta: " + m_metaDownloadPath + " -> " + target);
    // The manifest joins the stage and goes live last, with the switch.
    if (!FileHelper::MoveFileSync(m_metaDownloadPath, StagedFiles() + kManifestName)) {
        CompleteInstallation();  // no plan yet: the stage is dropped
        return false;
    }
    return SwitchStaged();
}

// Commits the stage. The plan lists the removals one per line, for example "a.txt\nui/b.zip\n",
// because the process may end before they are carried out and m_removed would be lost.
bool UpdateCenter::SwitchStaged() {
    std::string text;
    for (const std::string& path : m_removed) {
        text += path + "\n";
    }
    std::string stage = StagePath();
    // Written under a temporary name and then renamed, so a file named "plan" is always a finished
    // one.
    if (!WriteDurably(stage + kPlanPartName, text)) {
        Console::Error("update: the plan could not be written in " + stage);
        // Without a plan in place this call discards the stage, and the live files stay as they
        // were.
        CompleteInstallation();
        return false;
    }
    std::error_code code;
    fs::rename(stage + kPlanPartName, stage + kPlanName, code);  // from here on the update is installed
    if (code) {
        CompleteInstallation();
        return false;
    }
    return CompleteInstallation();
}

// Other code appends names to this as plain text, so kStageFolder must end with a slash.
std::string UpdateCenter::StagePath() {
    return PathHelper::DataPath() + kStageFolder;
}

// Brings the stage to an end from whatever state it is in. True means nothing is left to switch
// in, either because there was no stage, because one without a plan was dropped, or because the
// switch is done. False means a plan is still pending.
bool UpdateCenter::CompleteInstallation() {
    fs::path stage = StagePath();
    std::error_code code;
    if (!fs::exists(stage, code)) {
        return true;
    }
    fs::path plan = stage / kPlanName;
    if (!fs::is_regular_file(plan, code)) {
        fs::remove_all(stage, code);  // cut off before the switch: the old version stays
        return true;
    }
    // Every step can be taken again: a file still staged is not live yet, a
    // removal of a missing file does nothing. The manifest goes last, so the
    // data folder only ever describes a whole version.
    fs::path data = PathHelper::DataPath();
    fs::path files = stage / kStagedFiles;
    bool whole = true;
    // The paths are collected first because renaming files out of a tree while iterating over it
    // gives unspecified results. If the folder is missing, the list is simply empty.
    std::vector<fs::path> staged;
    for (auto it = fs::recursive_directory_iterator(files, code);
         !code && it != fs::recursive_directory_iterator(); it.increment(code)) {
        if (it->is_regular_file(code)) {
            // Relative to the staged files, so the same path fits under the data folder:
            // "ui/a.png" in the stage becomes "ui/a.png" there.
            staged.push_back(it->path().lexically_relative(files));
        }
    }
    for (const fs::path& relative : staged) {
        if (relative != kManifestName) {
            // The call stands left of && so that the remaining files are still moved after one has
            // failed.
            whole = PutInPlace(files / relative, data / relative) && whole;
        }
    }
    std::istringstream removed(ReadSmallFile(plan.string()));
    for (std::string path; std::getline(removed, path);) {
        // Joining with an absolute path would replace the data folder altogether, and ".." would
        // climb out of it, so each line read back is checked again.
        if (!path.empty() && ResManifest::IsSafeRelativePath(path)) {
            fs::remove(data / path, code);
        }
    }
    // The plan stays until every file is in place: the next start goes on
    // with it. The old manifest stands until then.
    if (!whole || (fs::exists(files / kManifestName, code) &&
                   !PutInPlace(files / kManifestName, data / kManifestName))) {
        Console::Error("update: the switch stopped part way; its plan in " + stage.string() +
                       " is kept and the next start completes it");
        return false;
    }
    // This takes the plan away too. If it is cut short while the plan remains, the next call finds
    // the moved files gone from the stage and merely repeats the removals.
    fs::remove_all(stage, code);
    return true;
}

// Repeats the operation of the current step with the indices as they stand, so finished items are
// not redone. The comparison step has no action here.
void UpdateCenter::Retry() {
    switch (m_curStep) {
        case EnumUpdateStep::kCheckStep:
            StartCheckUpdate();
            break;
        case EnumUpdateStep::kDownloadStep:
            StartNextDownload();
            break;
        case EnumUpdateStep::kUnzipStep:
            StartNextUnzip();
            break;
        default:
            break;
    }
}

// --- first-run release

ResRelease* UpdateCenter::InitResManifest(const std::string& oriPath) {
    ResRelease* release = Release();
    std::string packagedManifest = oriPath + kManifestName;
    ResManifest packaged;
    try {
        packaged.Parse(packagedManifest);
    } catch (const ManifestError& refused) {
        Console::Error(std::string("release refused: ") + refused.what());
        return release;
    }
    auto prepare = [&] {
        // Captures by reference, so the lambda is valid only within this method.
        release->InitFileMD5(packagedManifest);
        release->AddReleaseDic(packaged.AllResMd5());
        release->InitFileReleasePath(oriPath);
    };
    std::string dataManifest = PathHelper::DataPath() + kManifestName;
    if (!FileHelper::IsFileExist(dataManifest)) {
        prepare();
        return release;
    }
    ResManifest local;
    try {
        local.Parse(dataManifest);
    } catch (const ManifestError& refused) {
        Console::Warning(std::string("the data folder's manifest is refused: ") + refused.what());
        // One below the packaged version makes the comparison further down choose a release
        // whatever the number is: packaged 12 gives local 11.
        local.SetAppVersionCode(packaged.AppVersionCode() - 1);  // released again
    }
    Console::Warning("AppCodeVersion: " + std::to_string(packaged.AppVersionCode()));
    Console::Warning("AppWriteCodeVersion: " + std::to_string(local.AppVersionCode()));
    // An installed update is newer than the package: releasing the package
    // over it would undo the update at every start.
    if (packaged.AppVersionCode() <= local.AppVersionCode()) {
        // Equal versions also stop here: with packaged 12, a local 12 or 15 is left alone and 11
        // is released over.
        return release;
    }
    // Until a manifest is back in the data folder, another call takes the first-run branch and
    // prepares the release again.
    FileHelper::DeleteFileSync(dataManifest);
    prepare();
    return release;
}

void UpdateCenter::ReleasePackaged() {
    ResRelease* release = Instance().InitResManifest(PathHelper::AppContentPath());
    // Both delegates are set before StartRelease so that even its earliest reports reach them.
    release->progressDelegate = [](int cur, int max) {
        // With nothing to release the progress is 1, which also avoids dividing by zero; 3 of 4
        // gives 0.75.
        float done = max > 0 ? static_cast<float>(cur) / static_cast<float>(max) : 1.0f;
        CrossCtxEvtManager::PubEvt(CommonConst::RELEASEING, done);
    };
    release->finishDelegate = [] { MainCtxEvtManager::PubEvt(CommonConst::FINISH_RELEASE); };
    release->StartRelease();
}

void UpdateDataEntity::Describe(Engine::TypeBuilder<UpdateDataEntity>& type) {
    type.Field("data", &UpdateDataEntity::data).Field("error", &UpdateDataEntity::error);
}

// The centre is made and dropped by the type, so scripts reach its operations
// through the type; `Instance` makes the centre and answers whether it exists.
void UpdateCenter::Describe(Engine::TypeBuilder<UpdateCenter>& type) {
    // The unary plus turns each captureless lambda into a plain function pointer. Each wrapper
    // calls Instance() anew, so scripts hold no reference that DestroyInstance could leave
    // dangling.
    type.Static(
            "Instance",
            +[] {
                Instance();
                return true;
            })
        .Static(
            "InitUpdateCheckData", +[](const std::string& url) { Instance().InitUpdateCheckData(url); })
        .Static(
            "StartCheckUpdate", +[] { Instance().StartCheckUpdate(); })
        .Static(
            "DownloadMeta", +[] { Instance().DownloadMeta(); })
        .Static(
            "PendingCount", +[] { return Instance().PendingCount(); })
        .Static(
            "StartNextDownload", +[] { Instance().StartNextDownload(); })
        .Static(
            "Retry", +[] { Instance().Retry(); })
        .Static("DestroyInstance", &UpdateCenter::DestroyInstance)
        .Static("ReleasePackaged", &UpdateCenter::ReleasePackaged);
}

}  // namespace Oru
