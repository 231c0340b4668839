/*
 * Passes a share to the installed handler or, with none, writes the picture into the shared
 * folder. Open chooses anew on each call and drops the written path, so there a failed write shows
 * only in the log.
 */
#include "data/saves/ShareSheet.h"

#include <filesystem>

#include "core/log/Log.h"
#include "data/files/PathHelper.h"
#include "engine/os/DataFile.h"

namespace Oru {
namespace {

ShareSheet::Handler& CurrentHandler() {
    // Made on first use, so a handler can be set even while static objects of other files are
    // being built.
    static ShareSheet::Handler handler;
    return handler;
}

/// The bytes to share and the name to give them.
bool Attachment(const ShareRequest& request, std::string& name, std::string& bytes) {
    // Attached bytes win over filePath. Only the last part of the name is kept: "a/b.png" becomes
    // "b.png", while "a/" leaves no name and fails.
    if (!request.imagePng.empty()) {
        name = std::filesystem::path(request.imageName).filename().string();
        bytes.assign(request.imagePng.begin(), request.imagePng.end());
        return !name.empty();
    }
    std::optional<std::string> stored = Engine::DataFile::Read(request.filePath);
    if (!stored) {
        return false;
    }
    name = std::filesystem::path(request.filePath).filename().string();
    bytes = std::move(*stored);
    return true;
}

}  // namespace

void ShareSheet::SetHandler(Handler handler) {
    CurrentHandler() = std::move(handler);
}

void ShareSheet::Open(const ShareRequest& request) {
    // An empty handler counts as none, so setting one brings back the folder.
    if (CurrentHandler()) {
        CurrentHandler()(request);
    } else {
        SaveToSharedFolder(request);
    }
}

std::string ShareSheet::SaveToSharedFolder(const ShareRequest& request) {
    std::string name;
    std::string bytes;
    if (!Attachment(request, name, bytes)) {
        Log::Warn("Nothing to share: " + (request.filePath.empty() ? request.imageName : request.filePath));
        return "";
    }
    std::string path = PathHelper::DataPath() + kSharedFolder + name;
    std::string error;
    if (!Engine::DataFile::Write(path, bytes, &error)) {
        Log::Warn("Could not share " + path + ": " + error);
        return "";
    }
    Log::Info("Shared " + path, request.title, request.text);
    return path;
}

}  // namespace Oru
