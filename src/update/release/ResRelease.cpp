/*
 * Copies the listed files out of the package through ApkReader and tidies up afterwards.
 * StartRelease either starts the OnExtractResource routine or, with nothing to copy, publishes the
 * finish event. The copying reports through two callbacks: one feeds progressDelegate, the other
 * enters OnCopyFinish, which calls finishDelegate, puts the manifest in place if there was no
 * error, and starts UnzipFinish. The file list, the release path and the manifest path have to be
 * set before StartRelease.
 */
#include "update/release/ResRelease.h"

#include <filesystem>

#include "core/events/EventBuses.h"
#include "core/events/EventNames.h"
#include "core/log/Console.h"
#include "data/files/FileHelper.h"
#include "data/files/PathHelper.h"
#include "engine/os/Application.h"
#include "engine/os/Package.h"
#include "engine/reflect/TypeBuilder.h"
#include "update/release/ApkReader.h"
#include "update/zip/Unzip.h"

namespace Oru {
namespace fs = std::filesystem;

void ResRelease::StartRelease() {
    bool packaged = FileHelper::IsFileExist(PathHelper::AppContentPath() + kInitArchive) ||
                    Engine::Application::GetPlatform() == Engine::Platform::Android;
    if (!m_releaseDic.Empty() && packaged) {
        StartRoutine(OnExtractResource(m_releaseDic, m_fileReleasePath));
        return;
    }
    // This path only publishes the event and does not call finishDelegate; OnCopyFinish does the
    // reverse. A listener that must hear of both outcomes needs both.
    MainCtxEvtManager::PubEvt(CommonConst::FINISH_RELEASE);
}

// Both parameters are taken by value because the coroutine frame must own them: a reference could
// dangle once the routine has suspended at co_await.
Engine::Routine ResRelease::OnExtractResource(OrderedMap<MetaInfo::Header> files, std::string fromPath) {
    ++m_curCnt;
    std::string dataPath = PathHelper::DataPath();
    FileHelper::CreateNewFolder(dataPath);
    ApkReader::Instance().Setup(fromPath, Engine::Application::PackageArchive(),
                                Engine::Application::DataFolder());
    co_await Engine::EndOfFrame{};
    std::vector<std::string> paths;
    paths.reserve(files.Size());
    for (const auto& [path, header] : files) {
        paths.push_back(path);
    }
    // The callbacks can run after this routine has ended, so they carry their own reference and
    // test it before each use.
    Engine::Ref<ResRelease> self(this);
    ApkReader::Instance().AsynCopyFiles(
        std::move(paths), dataPath,
        [self](int cur, int max) {
            if (self && self->progressDelegate) {
                self->progressDelegate(cur, max);
            }
        },
        [self](const ErrorPtr& error) {
            if (self) {
                self->OnCopyFinish(error);
            }
        });
}

// Runs after success and failure alike. finishDelegate takes no argument, so a failure shows only
// in the log and in the manifest not being copied.
void ResRelease::OnCopyFinish(const ErrorPtr& error) {
    if (error) {
        Console::Error("release failed: " + error->Description.value_or(""));
    }
    if (finishDelegate) {
        finishDelegate();
    }
    // Only a complete release may be recorded as one.
    if (!error && !CopyPackagedManifest()) {
        Console::Error("release: the packaged manifest could not be put in place");
    }
    StartRoutine(UnzipFinish());
}

// An exception becomes false here, so OnCopyFinish still goes on to start UnzipFinish.
bool ResRelease::CopyPackagedManifest() {
    try {
        return ApkReader::Instance().CopyFile(m_md5Path, PathHelper::DataPath() + kManifestName);
    } catch (const std::exception& failure) {
        Console::Error(failure.what());
        return false;
    }
}

Engine::Routine ResRelease::UnzipFinish() {
    if (m_unzip) {
        m_unzip->Close();
        m_unzip = nullptr;
    }
    // With the list empty, another StartRelease takes the publish-at-once path until AddReleaseDic
    // supplies a new list.
    m_releaseDic.Clear();
    std::string initArchive = Engine::Application::DataFolder() + "/" + kInitArchive;
    if (FileHelper::IsFileExist(initArchive)) {
        FileHelper::DeleteFileSync(initArchive);
    }
    co_await Engine::Seconds{kCloseWaitSeconds};
}

Engine::Routine ResRelease::ReleaseFinish() {
    std::string target = PathHelper::DataPath() + kManifestName;
    if (m_md5Path.empty()) {
        co_await Engine::Seconds{kManifestWaitSeconds};
        co_return;
    }
    if (Engine::Application::GetPlatform() == Engine::Platform::Android) {
        // On Android the manifest lies inside the package, not at an ordinary file path, so its
        // bytes are read and written out. If the read yields nothing, the target is left as it
        // was.
        if (std::optional<Engine::Bytes> bytes = Engine::PackageFiles::Read(m_md5Path)) {
            FileHelper::WriteFile(*bytes, target);
        }
        co_await Engine::NextFrame{};
    } else {
        try {
            FileHelper::CopyFile(m_md5Path, target);
        } catch (const std::exception& failure) {
            Console::Error(failure.what());
        }
    }
    co_await Engine::EndOfFrame{};
    co_await Engine::Seconds{kManifestWaitSeconds};
}

void ResRelease::Describe(Engine::TypeBuilder<ResRelease>&) {}

}  // namespace Oru
