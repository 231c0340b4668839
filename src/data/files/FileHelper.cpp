#include "data/files/FileHelper.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>
#include <xxhash.h>

#include "core/crypto/Crypt.h"
#include "core/log/Log.h"
#include "core/settings/AppSettings.h"
#include "engine/os/Application.h"
#include "engine/os/Package.h"
#include "engine/os/WorkerPool.h"

namespace Oru {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPlainImage = "MZ";
constexpr const char* kPartialSuffix = ".copying";

bool IsPlainImage(const std::vector<std::uint8_t>& data) {
    return data.size() >= 2 && data[0] == kPlainImage[0] && data[1] == kPlainImage[1];
}

Bytes CipherKey() {
    const std::string& key = AppSettings::Current().scriptCipherKey;
    return Bytes(key.begin(), key.end());
}

std::string ToLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool Matches(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) {
        return name.empty();
    }
    if (pattern[0] == '*') {
        for (std::size_t skip = 0; skip <= name.size(); ++skip) {
            if (Matches(pattern.substr(1), name.substr(skip))) {
                return true;
            }
        }
        return false;
    }
    return !name.empty() && (pattern[0] == '?' || pattern[0] == name[0]) &&
           Matches(pattern.substr(1), name.substr(1));
}

std::uint32_t Hash32(const std::vector<std::uint8_t>& bytes) {
    return XXH32(bytes.data(), bytes.size(), 0);
}

}  // namespace

bool FileHelper::IsAndroidStreamingAssets(const std::string& path) {
    return Engine::PackagePath::IsInside(path);
}

bool FileHelper::IsFileExist(const std::string& fullDir) {
    return !fullDir.empty() && Engine::PackageFiles::FileExists(fullDir);
}

bool FileHelper::IsFolderExits(const std::string& path) {
    return !path.empty() && Engine::PackageFiles::FolderExists(path);
}

std::string FileHelper::GetSuffix(const std::string& filename) {
    std::size_t dot = filename.rfind('.');
    return dot == std::string::npos ? "" : ToLower(filename.substr(dot + 1));
}

std::string FileHelper::GetFilePath(const std::string& fileFullPath) {
    std::size_t slash = fileFullPath.rfind('/');
    return slash == std::string::npos ? "" : fileFullPath.substr(0, slash);
}

std::string FileHelper::GetFileName(const std::string& fileFullPath) {
    std::size_t slash = fileFullPath.rfind('/');
    return slash == std::string::npos ? fileFullPath : fileFullPath.substr(slash + 1);
}

bool FileHelper::CheckFolderInParent(const std::string& parentPath, const std::string& folderName) {
    return IsFolderExits(fmt::format("{}/{}", parentPath, folderName));
}

bool FileHelper::CreateNewFolder(const std::string& path) {
    std::error_code code;
    if (fs::is_directory(path, code)) {
        return false;
    }
    return fs::create_directories(path);
}

bool FileHelper::CreateNewFolder(const std::string& parentsPath, const std::string& newFolderName) {
    // Joined with '/', the separator of this platform's paths ('\\' would
    // become part of the folder's name here).
    return CreateNewFolder(fmt::format("{}/{}", parentsPath, newFolderName));
}

std::vector<std::string> FileHelper::GetFolders(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path)) {
        if (entry.is_directory()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> FileHelper::GetAllFileNames(const std::string& path,
                                                     const std::string& searchPattern) {
    std::vector<std::string> files;
    std::error_code code;
    if (!fs::is_directory(path, code)) {
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(path)) {
        if (entry.is_regular_file() && Matches(searchPattern, entry.path().filename().string())) {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::int64_t FileHelper::DirSize(const std::string& path) {
    std::int64_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(path)) {
        if (entry.is_regular_file()) {
            total += static_cast<std::int64_t>(entry.file_size());
        }
    }
    return total;
}

void FileHelper::CopyDir(const std::string& sourceDirectory, const std::string& targetDirectory) {
    CopyAll(sourceDirectory, targetDirectory);
}

void FileHelper::CopyAll(const std::string& source, const std::string& target) {
    fs::create_directories(target);
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.is_regular_file()) {
            fs::copy_file(entry.path(), fs::path(target) / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        } else if (entry.is_directory()) {
            folders.push_back(entry.path());
        }
    }
    for (const fs::path& folder : folders) {
        CopyAll(folder.string(), (fs::path(target) / folder.filename()).string());
    }
}

bool FileHelper::DelDir(const std::string& dir) {
    std::error_code code;
    if (!fs::is_directory(dir, code)) {
        return false;
    }
    fs::remove_all(dir, code);
    return !code;
}

bool FileHelper::ClearDirectory(const std::string& path) {
    const std::string& persistent = Engine::Application::DataFolder();
    std::string folder = path;
    std::error_code code;
    if (folder.find(persistent) == std::string::npos) {
        const std::string& installed = Engine::Application::ContentFolder();
        if (!installed.empty() && folder.find(installed) != std::string::npos) {
            return false;
        }
        if (!fs::is_directory(folder, code)) {
            folder = fmt::format("{}/{}", persistent, folder);
        }
    }
    if (!fs::is_directory(folder, code)) {
        return false;
    }
    std::vector<fs::path> folders;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        (entry.is_directory() ? folders : files).push_back(entry.path());
    }
    for (const fs::path& sub : folders) {
        fs::remove_all(sub);
    }
    for (const fs::path& file : files) {
        fs::remove(file);
    }
    return true;
}

std::vector<std::uint8_t> FileHelper::ReadFile(const std::string& fileName) {
    auto bytes = Engine::PackageFiles::Read(fileName);
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>{};
}

bool FileHelper::WriteFile(const std::vector<std::uint8_t>& pReadByte, const std::string& fileName) {
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    if (!file) {
        return false;
    }
    file.write(reinterpret_cast<const char*>(pReadByte.data()),
               static_cast<std::streamsize>(pReadByte.size()));
    file.close();
    return static_cast<bool>(file);
}

void FileHelper::WriteToFile(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
    file.close();
    if (!file) {
        throw fs::filesystem_error("cannot write", path, std::make_error_code(std::errc::io_error));
    }
}

void FileHelper::CopyFile(const std::string& sourceFile, const std::string& targetFileName) {
    if (!IsAndroidStreamingAssets(sourceFile)) {
        fs::copy_file(sourceFile, targetFileName, fs::copy_options::overwrite_existing);
        return;
    }
    auto bytes = Engine::PackageFiles::Read(sourceFile);
    if (!bytes) {
        throw fs::filesystem_error("not in the package", sourceFile,
                                   std::make_error_code(std::errc::no_such_file_or_directory));
    }
    Log::Info(fmt::format("安卓包内文件释放 {} {} len:{}", sourceFile, targetFileName, bytes->size()));
    if (!WriteFile(*bytes, targetFileName)) {
        throw fs::filesystem_error("cannot write", targetFileName, std::make_error_code(std::errc::io_error));
    }
}

bool FileHelper::MoveFileSync(const std::string& rawPath, const std::string& destPath) {
    std::error_code code;
    if (!fs::is_regular_file(rawPath, code)) {
        return false;
    }
    // A rename replaces the destination in one step; the old one stays until then.
    fs::rename(rawPath, destPath, code);
    return !code;
}

bool FileHelper::DeleteFileSync(const std::string& path) {
    std::error_code code;
    return fs::is_regular_file(path, code) && fs::remove(path, code);
}

bool FileHelper::DelFile(const std::string& file) {
    std::error_code code;
    if (!fs::is_regular_file(file, code)) {
        return false;
    }
    return fs::remove(file, code) && !code;
}

std::string FileHelper::XXHash(const std::string& file) {
    return fmt::format("{:08x}", Hash32(ReadFile(file)));
}

std::string FileHelper::XXHash(const std::vector<std::uint8_t>& file) {
    return std::to_string(Hash32(file));
}

std::vector<std::uint8_t> FileHelper::FileDecode(const std::vector<std::uint8_t>& source) {
    // Nothing shorter than two bytes can be an enciphered image, which is whole blocks of 8.
    if (IsPlainImage(source) || source.size() < 2) {
        return source;
    }
    Log::KT("===>>>解密dll");
    return Crypt::desdecode(CipherKey(), source);
}

std::vector<std::uint8_t> FileHelper::FileEncode(const std::vector<std::uint8_t>& source) {
    if (!IsPlainImage(source)) {
        return source;
    }
    Log::KT("===>>>加密dll方式1");
    return Crypt::desencode(CipherKey(), source);
}

void FileHelper::FileEncode(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    file.close();
    if (!IsPlainImage(bytes)) {
        return;
    }
    Log::KT("===>>>加密dll方式2");
    if (!WriteFile(Crypt::desencode(CipherKey(), bytes), path)) {
        throw fs::filesystem_error("cannot write", path, std::make_error_code(std::errc::io_error));
    }
}

// --- FileCoperEvent

void FileHelper::FileCoperEvent::Operate() {
    if (HandleFile) {
        HandleFile->Operate(*this);
    }
}

void FileHelper::FileCoperEvent::Reset() {
    EventType = 0;
    CurCount = 0;
    TotalCount = 0;
    HandleFile = nullptr;
    Error = nullptr;
}

// --- FileCoper

std::shared_ptr<FileHelper::FileCoper> FileHelper::FileCoper::Create(std::string rawPath,
                                                                     std::string destPath, int state) {
    return std::make_shared<FileCoper>(std::move(rawPath), std::move(destPath), state);
}

FileHelper::FileCoper::FileCoper(std::string rawPath, std::string destPath, int state)
    : _fileRawPath(std::move(rawPath)), _destPath(std::move(destPath)), _state(state) {}

void FileHelper::FileCoper::Start(const std::string& ignoreFileName, OnFileCoperFinish finishCallback,
                                  OnFileCoperProgress progressCallback) {
    // The worker holds the job until it finishes, so a job must be shared;
    // one made on its own is refused before anything is touched.
    if (weak_from_this().expired()) {
        throw std::logic_error("a FileCoper job must be made with FileCoper::Create to be started");
    }
    Runloop::Instance();  // the finish comes back through it
    AddIgnoreEntry(ignoreFileName);
    m_onFileCoperFinish = std::move(finishCallback);
    m_onFileCoperProgress = std::move(progressCallback);
    Open();
    AsynHandleFile();
}

void FileHelper::FileCoper::AddIgnoreEntry(const std::string& fileName) {
    std::string entry = fileName;
    std::replace(entry.begin(), entry.end(), '\\', '/');
    if (!entry.empty()) {
        _ignoreFile.insert(entry);
    }
}

bool FileHelper::FileCoper::Open() {
    std::error_code code;
    bool moves = _state != kDeleteDestination;
    if (moves) {
        m_hasSource = fs::is_regular_file(_fileRawPath, code);
        if (!m_hasSource) {
            RecordError(kFailureCode, _fileRawPath + " is not exist!");
            return false;
        }
    }
    // A move or copy replaces the destination only when the new file is
    // complete (MoveOrCopy); only the delete kinds remove it here.
    if (_state < 0 && fs::exists(_destPath, code)) {
        fs::remove(_destPath, code);
        if (code) {
            RecordError(kFailureCode, code.message());
            return false;
        }
    }
    return true;
}

void FileHelper::FileCoper::AsynHandleFile() {
    std::shared_ptr<FileCoper> self = shared_from_this();
    Engine::WorkerPool::Shared().RunIo([self](const std::stop_token& stop) {
        if (!stop.stop_requested()) {
            self->ThreadTask();
        }
    });
}

bool FileHelper::FileCoper::IsIgnored() const {
    std::string name = GetFileName(_fileRawPath);
    return std::any_of(_ignoreFile.begin(), _ignoreFile.end(),
                       [&](const std::string& prefix) { return name.rfind(prefix, 0) == 0; });
}

void FileHelper::FileCoper::MoveOrCopy() {
    std::string folder = GetFilePath(_destPath);
    if (!folder.empty()) {
        fs::create_directories(folder);
    }
    if (m_canMove) {
        std::error_code code;
        fs::rename(_fileRawPath, _destPath, code);
        if (!code) {
            return;
        }
        if (code != std::errc::cross_device_link) {
            throw fs::filesystem_error("move", _fileRawPath, _destPath, code);
        }
    }
    // Written beside the destination, then renamed over it.
    std::string partial = _destPath + kPartialSuffix;
    try {
        fs::copy_file(_fileRawPath, partial, fs::copy_options::overwrite_existing);
        fs::rename(partial, _destPath);
    } catch (...) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw;
    }
    if (m_canMove) {
        fs::remove(_fileRawPath);
    }
}

void FileHelper::FileCoper::ThreadTask() {
    if (m_hasSource && !IsIgnored()) {
        try {
            if (_state < 0) {
                fs::remove(_fileRawPath);
            } else {
                MoveOrCopy();
            }
        } catch (const std::exception& e) {
            Log::Warn(std::string("MoveFileError: ") + e.what());
            RecordError(kFailureCode, e.what());
        }
    }
    auto event = Runloop::Create<FileCoperEvent>();
    event->HandleFile = shared_from_this();
    event->EventType = FileCoperEvent::s_fileHandleFinish;
    event->Error = _error;
    Runloop::Add(std::move(event));
}

void FileHelper::FileCoper::Operate(const FileCoperEvent& mfEvt) {
    if (mfEvt.EventType == FileCoperEvent::s_fileHandleProgress && m_onFileCoperProgress) {
        m_onFileCoperProgress(*this, mfEvt.CurCount, mfEvt.TotalCount);
    } else if (mfEvt.EventType == FileCoperEvent::s_fileHandleFinish && m_onFileCoperFinish) {
        m_onFileCoperFinish(*this, mfEvt.Error);
    }
}

void FileHelper::FileCoper::RecordError(int code, const std::string& message) {
    _error = std::make_shared<Error>();
    _error->Code = code;
    _error->Description = message;
}

}  // namespace Oru
