/*
 * Downloads one file through a partial file that records its own progress in a tail behind the
 * body bytes. Start reads what an earlier run left and asks for the rest from m_writedBytes; on
 * the worker thread ThreadTask has each answer checked and its chunks written, then EndDownload
 * cuts the tail off, checks the hash and renames the file into place. Finish and progress messages
 * go to the main thread, where a host error starts the next candidate host with the counts kept.
 * DownloadManager sets up one task for each download.
 */
#include "update/http/HttpDownloadTask.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>
#include <unistd.h>
#include <xxhash.h>

#include "core/time/Runloop.h"
#include "engine/os/WorkerPool.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "update/http/HttpRunLoopParam.h"
#include "update/http/HttpUtil.h"

namespace Oru {
namespace fs = std::filesystem;
namespace {

constexpr int kStatusOk = 200;
constexpr int kStatusPartial = 206;
constexpr int kStatusRangeNotSatisfiable = 416;
// The tail is 20 bytes: VerifyCode at the front, the total size in bytes 4 to 11 and the written
// count in bytes 12 to 19.
constexpr int kTotalOffset = 4;
constexpr int kWrittenOffset = 12;
constexpr double kPercent = 100.0;
constexpr std::size_t kHashBlockBytes = 1 << 16;
constexpr const char* kIdentity = "identity";

// Lowest byte first whatever the machine's own order, so 258 is stored as 02 01 and six zero
// bytes. The shifts work on the unsigned value.
void PutInt64(std::uint8_t* at, std::int64_t value) {
    auto bits = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

// Reverses PutInt64. Damaged bytes can give a negative number, which ReadTail refuses.
std::int64_t GetInt64(const std::uint8_t* at) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        bits |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    }
    return static_cast<std::int64_t>(bits);
}

/// A whole decimal number, nothing else.
std::optional<std::int64_t> ParseDecimal(const std::string& text) {
    std::int64_t value = 0;
    auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "12 "; empty text and values beyond int64 fail
    // in from_chars, which also accepts a minus sign, hence the test for negatives.
    if (code != std::errc() || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

// The lambda takes unsigned char because tolower is undefined for negative char values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// Deletes a file, read-only ones too.
void ForceRemove(const std::string& path) {
    std::error_code code;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, code);
    fs::remove(path, code);
}

}  // namespace

// --- names and the partial file

bool HttpDownloadTask::InitNamesAndPaths() {
    if (m_filePath.empty()) {
        RecordHttpError(kFailureCode, "File path is empty");
        return false;
    }
    // Done before the search for the last slash, so "a\b.zip" becomes "a/b.zip" and the name is
    // "b.zip". The partial file lies in the same folder, which lets the final rename stay within
    // it.
    std::replace(m_filePath.begin(), m_filePath.end(), '\\', '/');
    if (std::size_t slash = m_filePath.rfind('/'); slash != std::string::npos) {
        m_fileName = m_filePath.substr(slash + 1);
    }
    m_midFileName = m_fileName + kPartialSuffix;
    m_midFilePath = m_filePath + kPartialSuffix;
    return true;
}

void HttpDownloadTask::ClearInterferenceFile() {
    std::error_code code;
    if (fs::exists(m_filePath, code)) {
        ForceRemove(m_filePath);
    }
    // A partial file of another size than the one expected belongs to other content.
    if (fs::exists(m_midFilePath, code) &&
        (!IsMidFile(m_midFilePath) || (m_expected && m_totalBytes != m_expected->size))) {
        ForceRemove(m_midFilePath);
        m_totalBytes = 0;
        m_writedBytes = 0;
    }
}

// Besides answering, this loads m_totalBytes and m_writedBytes from the tail. Both are zeroed
// first, so a refused file leaves a download that begins at byte 0. ClearInterferenceFile relies
// on this when it compares the total right after the call.
bool HttpDownloadTask::IsMidFile(const std::string& path) {
    m_totalBytes = 0;
    m_writedBytes = 0;
    std::error_code code;
    std::uintmax_t length = fs::file_size(path, code);
    if (code || length < static_cast<std::uintmax_t>(FileTailLength)) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    std::uint8_t tail[FileTailLength];
    bool read = fseeko(file, static_cast<off_t>(length - FileTailLength), SEEK_SET) == 0 &&
                std::fread(tail, 1, FileTailLength, file) == FileTailLength;
    std::fclose(file);
    std::optional<TailCounts> counts = read ? ReadTail(tail, length) : std::nullopt;
    if (!counts) {
        return false;
    }
    m_totalBytes = counts->total;
    m_writedBytes = counts->written;
    return true;
}

// Accepts a tail only if the file's length agrees with it: 1020 bytes with a written count of 1000
// and a total of 5000 pass, 1019 bytes do not. A written count equal to the total is refused too,
// since no byte would be left to ask for.
std::optional<HttpDownloadTask::TailCounts> HttpDownloadTask::ReadTail(const std::uint8_t* tail,
                                                                       std::uintmax_t fileLength) {
    if (fileLength < static_cast<std::uintmax_t>(FileTailLength) || !HasVerifyCode(tail)) {
        return std::nullopt;
    }
    TailCounts counts{GetTotalBytes(tail), GetWritedBytes(tail)};
    // Compared on the length side: written + 20 overflows for a written count near the int64 limit.
    if (counts.written < 0 || counts.written >= counts.total ||
        fileLength - FileTailLength != static_cast<std::uintmax_t>(counts.written)) {
        return std::nullopt;
    }
    return counts;
}

bool HttpDownloadTask::HasVerifyCode(const std::uint8_t* tail) {
    return std::memcmp(tail, VerifyCode, sizeof(VerifyCode)) == 0;
}

std::int64_t HttpDownloadTask::GetTotalBytes(const std::uint8_t* tail) {
    return GetInt64(tail + kTotalOffset);
}

std::int64_t HttpDownloadTask::GetWritedBytes(const std::uint8_t* tail) {
    return GetInt64(tail + kWrittenOffset);
}

// Stores the counts as they stand, so the caller must have added the chunk to m_writedBytes
// already and must leave FileTailLength bytes free after startPos.
void HttpDownloadTask::AppendTail(std::uint8_t* buffer, std::size_t startPos) const {
    std::memcpy(buffer + startPos, VerifyCode, sizeof(VerifyCode));
    PutInt64(buffer + startPos + kTotalOffset, m_totalBytes);
    PutInt64(buffer + startPos + kWrittenOffset, m_writedBytes);
}

// The written count goes back to 0 with the file, so the next request starts at byte 0.
// m_totalBytes is left alone; an accepted answer sets it anew.
void HttpDownloadTask::DeleteMidFile() {
    if (m_midFile) {
        std::fclose(m_midFile);
        m_midFile = nullptr;
    }
    std::error_code code;
    if (fs::exists(m_midFilePath, code)) {
        ForceRemove(m_midFilePath);
    }
    m_writedBytes = 0;
}

// --- starting

void HttpDownloadTask::Start(std::shared_ptr<HttpRequest> request) {
    m_rawRequest = std::move(request);
    Runloop::Instance();  // finishes need a run loop on the main thread
    if (!InitNamesAndPaths()) {
        Clean();
        SendFinishMsg();
        return;
    }
    // Must come before the request goes out: it loads the written count from which the range
    // starts.
    ClearInterferenceFile();
    m_webRequest = HttpUtil::GenHttpWebRequest(*m_rawRequest, m_error);
    if (!m_webRequest) {
        SendFinishMsg();
        return;
    }
    StartWithHttpURL(m_rawRequest->GetFinalURL());
}

void HttpDownloadTask::StartUseCandidate() {
    // ThreadTask takes any m_error for a refusal of the current answer, so the previous host's
    // error has to go before the next attempt.
    m_error = nullptr;
    m_webRequest = HttpUtil::GenCandidateHttpWebRequest(*m_rawRequest, m_error);
    if (!m_webRequest) {
        SendFinishMsg();
        return;
    }
    StartWithHttpURL(*m_rawRequest->CurCandidateURL());
}

void HttpDownloadTask::StartWithHttpURL(const HttpURL&) {
    m_webRequest->SetMethod("GET");
    m_webRequest->SetRangeFrom(m_writedBytes);
    // An encoded body is not the file: ask for the file itself.
    m_webRequest->AddHeader(std::string("Accept-Encoding: ") + kIdentity);
    std::shared_ptr<HttpDownloadTask> self = shared_from_this();
    bool queued = Engine::WorkerPool::Shared().RunIo(
        [self](std::stop_token stop) { self->ThreadTask(std::move(stop)); });
    if (!queued) {
        SendWebExceptionMsg({HttpFailureKind::RequestCanceled, 0, "The request was aborted."});
    }
}

// --- the exchange (worker thread)

void HttpDownloadTask::ThreadTask(std::stop_token stop) {
    std::optional<HttpFailure> failure;
    for (;;) {
        // m_rangeEnd returns to -1 for each exchange because a 200 answer does not set it. With a
        // total of 1000, an answer of bytes 0-399 ends with 400 written and a range end of 400, so
        // the loop asks again from 400. The comparison with the earlier count ends the loop when
        // an exchange brings nothing new.
        std::int64_t before = m_writedBytes;
        m_rangeEnd = -1;
        failure = m_webRequest->Perform(
            [this](const HttpResponse& response) { return AdjustFilesizeFromResponse(response); },
            [this](const std::uint8_t* data, std::size_t size) { return ReadData(data, size); }, stop);
        // A server may answer a range with a part of it: when the part came
        // whole, the rest is asked for in the same try.
        bool partDone = !m_error && !failure && m_rangeEnd >= 0 && m_writedBytes == m_rangeEnd &&
                        m_writedBytes > before && m_writedBytes < m_totalBytes;
        // A stop between two parts leads to EndDownload, which reports the short count and leaves
        // the partial file for a later start.
        if (!partDone || stop.stop_requested()) {
            break;
        }
        m_webRequest->SetRangeFrom(m_writedBytes);
    }
    // Looked at before the transport's failure, so the callback gets the precise reason recorded
    // here.
    if (m_error) {  // set by the answer or a chunk, which stopped the exchange
        Clean();
        SendFinishMsg();
        return;
    }
    // A body cut short is told by its count, as one that ended early.
    if (failure && !failure->cutShort) {
        // The server has no bytes at the offset asked for, so the partial file cannot be continued
        // and is dropped; the next attempt starts at 0.
        if (failure->kind == HttpFailureKind::ProtocolError &&
            failure->status == kStatusRangeNotSatisfiable) {
            DeleteMidFile();
        }
        Clean();
        SendWebExceptionMsg(*failure);
        return;
    }
    // EndDownload needs the partial file still open. Clean has to be done before the finish is
    // posted, because the main thread may then start another attempt that sets m_webRequest again.
    EndDownload();
    Clean();
    SendFinishMsg();
}

bool HttpDownloadTask::AdjustFilesizeFromResponse(const HttpResponse& response) {
    // Sizes, offsets and the hash all count the file's own bytes, which an encoded body would not
    // match. Other statuses pass this test, so that they are reported by their status below.
    if (const std::string* encoding = response.Header("content-encoding");
        encoding && !encoding->empty() && Lower(*encoding) != kIdentity &&
        (response.status == kStatusOk || response.status == kStatusPartial)) {
        RecordHttpError(kFailureCode, "Content-Encoding " + *encoding + " is refused");
        return false;
    }
    const std::string* lengthText = nullptr;
    if (response.status == kStatusOk) {
        lengthText = response.Header("content-length");
        bool known = lengthText && !lengthText->empty();
        // With neither a length nor an expected size, nothing could tell a whole body from one cut
        // short.
        if (!known && !m_expected) {
            RecordHttpError(kFailureCode, "Content-Length is null");
            return false;
        }
        DeleteMidFile();  // a 200 body is the whole file from byte 0
        if (!known) {
            // Chunked, or to the end of the connection: the expected size says when it is whole.
            m_totalBytes = m_expected->size;
            return true;
        }
    } else if (response.status == kStatusPartial) {
        const std::string* range = response.Header("content-range");
        std::size_t slash = range ? range->find('/') : std::string::npos;
        if (!range || slash == std::string::npos || range->find('/', slash + 1) != std::string::npos) {
            RecordHttpError(kFailureCode, "Content-Range is null");
            return false;
        }
        auto total = ParseDecimal(range->substr(slash + 1));
        auto dash = range->find('-');
        std::size_t unitEnd = range->find(' ');
        bool shaped =
            unitEnd != std::string::npos && dash != std::string::npos && unitEnd < dash && dash < slash;
        auto first = shaped ? ParseDecimal(range->substr(unitEnd + 1, dash - unitEnd - 1)) : std::nullopt;
        auto last = shaped ? ParseDecimal(range->substr(dash + 1, slash - dash - 1)) : std::nullopt;
        if (!total || !first || !last || *last < *first || *last >= *total) {
            RecordHttpError(kFailureCode, "Content-Range is not a byte range: " + *range);
            return false;
        }
        // If 400 of 1000 bytes are held and the answer reads "bytes 400-1199/1200", the old part
        // is dropped and the attempt fails, since this body lacks the first 400 bytes. A part that
        // starts at 0 can be used at once. A fresh download also passes through here, its total
        // still being 0.
        if (*total != m_totalBytes || *first != m_writedBytes) {
            // Another file now, or not the part asked for: start again from
            // byte 0 on the next try.
            DeleteMidFile();
            if (*first != 0) {
                RecordHttpError(kFailureCode, "Content-Range changed: " + *range);
                return false;
            }
        }
        if (m_expected && *total != m_expected->size) {
            DeleteMidFile();
            RecordHttpError(kFailureCode, fmt::format("{}: the server has {} bytes, not {}", m_fileName,
                                                      *total, m_expected->size));
            return false;
        }
        m_totalBytes = *total;
        // One past the last byte, so it compares directly with m_writedBytes: "bytes 0-399/1000"
        // gives 400.
        m_rangeEnd = *last + 1;
        return true;
    } else {
        RecordHttpError(response.status, response.statusText);
        return false;
    }
    // Reached only by a 200 answer that has a Content-Length.
    auto total = ParseDecimal(*lengthText);
    if (!total) {
        RecordHttpError(kFailureCode, "Content-Length is not a number: " + *lengthText);
        return false;
    }
    if (m_expected && *total != m_expected->size) {
        RecordHttpError(kFailureCode, fmt::format("{}: the server has {} bytes, not {}", m_fileName, *total,
                                                  m_expected->size));
        return false;
    }
    m_totalBytes = *total;
    return true;
}

bool HttpDownloadTask::ReadData(const std::uint8_t* data, std::size_t size) {
    // Holds a chunk and the tail behind it, so both go out in one write. A chunk must not be
    // longer than MaxRead.
    if (m_byteBuffer.empty()) {
        m_byteBuffer.resize(MaxRead + FileTailLength);
    }
    // During a partial answer the limit is the end of that part, otherwise the end of the file. A
    // chunk that would pass it is refused before anything is written.
    std::int64_t end = m_rangeEnd >= 0 ? m_rangeEnd : m_totalBytes;
    if (m_writedBytes + static_cast<std::int64_t>(size) > end) {
        RecordHttpError(kFailureCode, "Server disconnect");  // more than the announced length
        return false;
    }
    if (!m_midFile) {
        // "r+b" keeps the bytes being resumed, where "w+b" would empty the file; that mode serves
        // only when there is no file to open.
        m_midFile = std::fopen(m_midFilePath.c_str(), "r+b");
        if (!m_midFile) {
            m_midFile = std::fopen(m_midFilePath.c_str(), "w+b");
        }
        if (!m_midFile) {
            RecordHttpError(kFailureCode, std::error_code(errno, std::generic_category()).message());
            return false;
        }
    }
    std::memcpy(m_byteBuffer.data(), data, size);
    // The offset is taken before the count grows, so each chunk overwrites the previous tail and
    // puts a new one behind itself. After 100 bytes the file is 120 long; a chunk of 50 then goes
    // to offset 100 and makes it 170, which is 150 plus the tail. The flush hands it all to the
    // system, so a process killed later leaves a file that can be resumed.
    off_t at = static_cast<off_t>(m_writedBytes);
    m_writedBytes += static_cast<std::int64_t>(size);
    AppendTail(m_byteBuffer.data(), size);
    std::size_t bytes = size + FileTailLength;
    if (fseeko(m_midFile, at, SEEK_SET) != 0 ||
        std::fwrite(m_byteBuffer.data(), 1, bytes, m_midFile) != bytes || std::fflush(m_midFile) != 0) {
        RecordHttpError(kFailureCode, std::error_code(errno, std::generic_category()).message());
        return false;
    }
    CaculProcess();
    return true;
}

void HttpDownloadTask::EndDownload() {
    // The partial file and its tail stay on disk here, ready to be continued.
    if (m_writedBytes != m_totalBytes) {
        RecordHttpError(kFailureCode, "Server disconnect");
        return;
    }
    std::error_code code;
    if (m_midFile) {
        // Cuts off the tail, from 1020 bytes to 1000 for example, so that only the body is hashed
        // and installed. The flush comes first, as buffered bytes written later could lengthen the
        // file again.
        bool cut = std::fflush(m_midFile) == 0 &&
                   ftruncate(fileno(m_midFile), static_cast<off_t>(m_totalBytes)) == 0;
        std::fclose(m_midFile);
        m_midFile = nullptr;
        if (!cut) {
            RecordHttpError(kFailureCode, std::error_code(errno, std::generic_category()).message());
            return;
        }
    } else {
        // No chunk opened the partial file, as with a file of zero bytes; an empty one is made so
        // that the rename has something to move.
        std::FILE* empty = std::fopen(m_midFilePath.c_str(), "wb");
        if (!empty) {
            RecordHttpError(kFailureCode, std::error_code(errno, std::generic_category()).message());
            return;
        }
        std::fclose(empty);
    }
    // Checked before the rename, so content with the wrong hash does not get the final name.
    if (!MatchesExpected()) {
        return;
    }
    fs::rename(m_midFilePath, m_filePath, code);
    if (code) {
        RecordHttpError(kFailureCode, code.message());
    }
}

// XXH32 with seed 0 over blocks of 64 KiB, written as eight lowercase hex digits with leading
// zeros: 0x2a gives "0000002a".
std::optional<std::string> HttpDownloadTask::FileHash(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return std::nullopt;
    }
    XXH32_state_t* state = XXH32_createState();
    XXH32_reset(state, 0);
    std::vector<std::uint8_t> block(kHashBlockBytes);
    std::size_t read = 0;
    while ((read = std::fread(block.data(), 1, block.size(), file)) > 0) {
        XXH32_update(state, block.data(), read);
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart, and the hash
    // of a half-read file must not count.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    XXH32_hash_t hash = XXH32_digest(state);
    XXH32_freeState(state);
    if (failed) {
        return std::nullopt;
    }
    return fmt::format("{:08x}", hash);
}

bool HttpDownloadTask::MatchesExpected() {
    // Without an expected hash the size checks alone decide. The expected hash is lowered below
    // because FileHash writes lowercase digits.
    if (!m_expected || m_expected->hash.empty()) {
        return true;
    }
    std::optional<std::string> hash = FileHash(m_midFilePath);
    if (hash && *hash == Lower(m_expected->hash)) {
        return true;
    }
    // Never installed, and fetched again from the start.
    DeleteMidFile();
    RecordHttpError(kFailureCode, fmt::format("{}: the download does not match its hash ({}, not {})",
                                              m_fileName, hash.value_or("unreadable"), m_expected->hash));
    return false;
}

void HttpDownloadTask::CaculProcess() {
    // An empty or still unknown total would mean dividing by zero.
    if (m_totalBytes <= 0) {
        return;
    }
    // Rounded down, so 999 of 1000 bytes is 99 and 100 appears only when all bytes are written. A
    // message goes out only when the whole percent changes, which spares the main thread one for
    // every chunk.
    int percent = static_cast<int>(
        std::floor(static_cast<double>(m_writedBytes) / static_cast<double>(m_totalBytes) * kPercent));
    if (percent != m_curProcess) {
        m_curProcess = percent;
        HttpRunLoopParam::SendProgressMsg(shared_from_this(), m_writedBytes, m_totalBytes);
    }
}

void HttpDownloadTask::RecordHttpError(int code, const std::string& text) {
    m_error = std::make_shared<Error>();
    m_error->Code = code;
    m_error->Description = text;
}

// Leaves m_error, the counts and the partial file on disk alone: the finish still has to report
// the error, and the next host continues from the count.
void HttpDownloadTask::Clean() {
    if (m_midFile) {
        std::fclose(m_midFile);
        m_midFile = nullptr;
    }
    m_webRequest.reset();
}

void HttpDownloadTask::SendFinishMsg() {
    HttpRunLoopParam::SendFinishMsg(shared_from_this());
}

void HttpDownloadTask::SendWebExceptionMsg(const HttpFailure& failure) {
    HttpUtil::GenHttpError(failure, m_error);
    SendFinishMsg();
}

// --- main thread

void HttpDownloadTask::OnDownloadTaskFinish() {
    // The move comes before the test, so CurCandidateURL is the host to try next. While hosts are
    // being changed the callbacks stay set, and the caller hears only of the last attempt.
    if (m_rawRequest) {
        m_rawRequest->MoveNextCandidateHost();
        if (m_rawRequest->CurCandidateURL() && HttpUtil::IsHostError(m_error)) {
            StartUseCandidate();
            return;
        }
    }
    if (m_onTaskFinish) {
        OnTaskFinish callback = std::move(m_onTaskFinish);  // exactly once
        callback(*this, m_error);
    }
    // Frees what the callback captured; a progress message that arrives after the finish then
    // finds nothing to call.
    m_onTaskProgress = nullptr;
}

void HttpDownloadTask::OnDowloadTaskProgress(std::int64_t current, std::int64_t total) {
    if (m_onTaskProgress) {
        m_onTaskProgress(*this, current, total);
    }
}

// --- DownloadManager

void DownloadManager::Init() {
    // The run loop joins this manager's node (at start-up the shared
    // persistent root), unless one already runs elsewhere.
    if (Engine::FindComponents<Runloop>().empty()) {
        // The node is renamed only when this manager adds the run loop itself; with a loop
        // elsewhere the node keeps its name.
        GetNode().AddComponent<Runloop>();
        GetNode().SetName(kRunLoopNodeName);
    }
    Runloop::Instance();
}

void DownloadManager::StartDownLoad(const std::string& url, const std::string& localSavePath,
                                    HttpDownloadTask::OnTaskFinish finishCallback,
                                    HttpDownloadTask::OnTaskProgress progressCallback,
                                    std::optional<HttpDownloadTask::Expected> expected) {
    auto request = std::make_shared<HttpRequest>(url);
    request->SetGetMethod();
    request->SetTimeout(kTimeoutSeconds);
    auto task = std::make_shared<HttpDownloadTask>();
    task->SetSavePath(localSavePath);
    task->SetOnTaskFinishCallback(std::move(finishCallback));
    task->SetOnTaskProgressCallback(std::move(progressCallback));
    task->SetExpected(std::move(expected));
    // Comes last because Start already compares the partial file with the expected size and can
    // post a finish itself. The local pointer ends with this call; from then on the queued work
    // and its messages keep the task alive.
    task->Start(std::move(request));
}

// Adds nothing to the type's description; the class is registered by its name alone.
void DownloadManager::Describe(Engine::TypeBuilder<DownloadManager>&) {}

}  // namespace Oru
