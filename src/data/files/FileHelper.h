#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/time/Runloop.h"

namespace Oru {

/// The file toolbox. Paths that point inside the installed package (they
/// contain "!/assets/") are tested, read and copied through the package
/// reader; everything else goes to the file system. Main thread, except the
/// worker half of a FileCoper job.
class FileHelper {
public:
    class FileCoper;
    class FileCoperEvent;

    static bool IsAndroidStreamingAssets(const std::string& path);
    static bool IsFileExist(const std::string& fullDir);
    static bool IsFolderExits(const std::string& path);
    /// Lower-cased text after the last '.', "" when there is none.
    static std::string GetSuffix(const std::string& filename);
    /// Text before the last '/', "" when there is none.
    static std::string GetFilePath(const std::string& fileFullPath);
    /// Text after the last '/', the whole text when there is none.
    static std::string GetFileName(const std::string& fileFullPath);
    static bool CheckFolderInParent(const std::string& parentPath, const std::string& folderName);

    /// Creates the folder with missing parents; true only when it made one.
    static bool CreateNewFolder(const std::string& path);
    static bool CreateNewFolder(const std::string& parentsPath, const std::string& newFolderName);
    static std::vector<std::string> GetFolders(const std::string& path);
    /// Files matching a '*' and '?' pattern in the folder and below it, as full paths.
    static std::vector<std::string> GetAllFileNames(const std::string& path,
                                                    const std::string& searchPattern);
    static std::int64_t DirSize(const std::string& path);
    static void CopyDir(const std::string& sourceDirectory, const std::string& targetDirectory);
    static void CopyAll(const std::string& source, const std::string& target);
    static bool DelDir(const std::string& dir);
    /// Empties a folder of the writable data area; a relative name is taken in
    /// the data folder, and the installed application is never touched.
    static bool ClearDirectory(const std::string& path);

    /// The whole file; empty when it cannot be read.
    static std::vector<std::uint8_t> ReadFile(const std::string& fileName);
    /// Replaces the file's content with exactly the bytes; false on failure.
    static bool WriteFile(const std::vector<std::uint8_t>& pReadByte, const std::string& fileName);
    /// Throws std::filesystem::filesystem_error on failure.
    static void WriteToFile(const std::string& path, const std::string& content);
    /// Copies over the target; a packaged source is read whole and written.
    /// Throws std::filesystem::filesystem_error on failure.
    static void CopyFile(const std::string& sourceFile, const std::string& targetFileName);
    /// False (destination kept) when the source is missing or the move failed.
    static bool MoveFileSync(const std::string& rawPath, const std::string& destPath);
    static bool DeleteFileSync(const std::string& path);
    static bool DelFile(const std::string& file);

    /// xxHash32 (seed 0) of the file as 8 lowercase hexadecimal digits.
    static std::string XXHash(const std::string& file);
    /// xxHash32 (seed 0) of the bytes in decimal.
    static std::string XXHash(const std::vector<std::uint8_t>& file);

    /// The script package: a plain module image begins with "MZ"; anything
    /// else is deciphered with the script cipher key (a setting).
    static std::vector<std::uint8_t> FileDecode(const std::vector<std::uint8_t>& source);
    static std::vector<std::uint8_t> FileEncode(const std::vector<std::uint8_t>& source);
    static void FileEncode(const std::string& path);
};

/// One run-loop event of a FileCoper job: its progress or its finish.
class FileHelper::FileCoperEvent : public RunloopObserver {
public:
    static constexpr int s_fileHandleProgress = 1;
    static constexpr int s_fileHandleFinish = 2;

    std::shared_ptr<FileCoper> HandleFile;
    ErrorPtr Error;
    int CurCount = 0;
    int TotalCount = 0;
    int EventType = 0;

    void Operate() override;
    void Reset() override;
};

/// Moves, copies or deletes one file: the preparation on the calling thread,
/// the move or copy on the worker pool, and one finish callback on the main
/// thread. The destination is replaced only once the new file is complete: a
/// failed move or copy, or a source that the ignore set skips, leaves it as
/// it was, and a failure finishes with its error.
class FileHelper::FileCoper : public std::enable_shared_from_this<FileCoper> {
public:
    using OnFileCoperProgress = std::function<void(FileCoper& job, int curCount, int totalCount)>;
    using OnFileCoperFinish = std::function<void(FileCoper& job, const ErrorPtr& error)>;

    static constexpr int kDeleteDestination = -1;
    static constexpr int kFailureCode = -1;

    /// `state` as the update's diff gives it: -1 deletes the destination, 0
    /// or more moves (or copies) the source there, below -1 deletes an
    /// existing destination and then the source.
    static std::shared_ptr<FileCoper> Create(std::string rawPath, std::string destPath, int state);
    /// A job made this way cannot be started (Start throws std::logic_error
    /// before touching a file): the worker needs a shared one from Create.
    FileCoper(std::string rawPath, std::string destPath, int state);

    void SetCanMove(bool value) { m_canMove = value; }
    void SetOnHandleFileProgressCallback(OnFileCoperProgress callback) {
        m_onFileCoperProgress = std::move(callback);
    }
    void SetOnHandleFileFinishCallback(OnFileCoperFinish callback) {
        m_onFileCoperFinish = std::move(callback);
    }
    const ErrorPtr& GetError() const { return _error; }
    const std::string& RawPath() const { return _fileRawPath; }
    const std::string& DestPath() const { return _destPath; }

    void Start(const std::string& ignoreFileName, OnFileCoperFinish finishCallback,
               OnFileCoperProgress progressCallback = nullptr);
    void AddIgnoreEntry(const std::string& fileName);
    bool Open();
    void AsynHandleFile();
    void ThreadTask();
    void Operate(const FileCoperEvent& mfEvt);
    void RecordError(int code, const std::string& message);
    void Close() { m_hasSource = false; }

private:
    bool IsIgnored() const;
    void MoveOrCopy();

    std::string _fileRawPath;
    std::string _destPath;
    ErrorPtr _error;
    bool m_hasSource = false;
    int _state;
    bool m_canMove = true;
    std::set<std::string> _ignoreFile;
    OnFileCoperProgress m_onFileCoperProgress;
    OnFileCoperFinish m_onFileCoperFinish;
};

}  // namespace Oru
