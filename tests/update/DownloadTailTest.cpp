// The 20-byte tail of a partial download, read beside the file's length; the
// inputs include those the fuzzer of this reader turned up.
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "update/http/HttpDownloadTask.h"

using Oru::HttpDownloadTask;

namespace {

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

std::string Tail(const char* tag, std::int64_t total, std::int64_t written) {
    std::string tail(tag, 4);
    for (std::int64_t value : {total, written}) {
        for (int i = 0; i < 8; ++i) {
            tail += static_cast<char>(static_cast<std::uint64_t>(value) >> (8 * i));
        }
    }
    return tail;
}

std::optional<HttpDownloadTask::TailCounts> Read(const std::string& tail, std::uintmax_t length) {
    return HttpDownloadTask::ReadTail(reinterpret_cast<const std::uint8_t*>(tail.data()), length);
}

TEST(DownloadTailTest, OnlyATailAResumeCanContinueIsTaken) {
    struct Case {
        const char* what;
        std::string tail;
        std::uintmax_t length;
        bool resumable;
    };
    const Case cases[] = {
        {"8192 of 10000 bytes", Tail("tunk", 10000, 8192), 8192 + 20, true},
        {"nothing written yet", Tail("tunk", 10000, 0), 20, true},
        {"another tag", Tail("kunt", 10000, 8192), 8192 + 20, false},
        {"the file longer than its tail says", Tail("tunk", 10000, 8192), 8193 + 20, false},
        {"the file shorter than a tail", Tail("tunk", 10000, 0), 19, false},
        {"all of it written", Tail("tunk", 10000, 10000), 10000 + 20, false},
        {"more written than the total", Tail("tunk", 100, 8192), 8192 + 20, false},
        {"a negative count", Tail("tunk", 10000, -20), 0, false},
        // Used to overflow the signed written + 20 before comparing it with the length.
        {"a count near the int64 limit", Tail("tunk", kInt64Max, kInt64Max - 5), 20, false},
        // The range asks from a 64-bit offset: files past 2 GiB go on too.
        {"past 2 GiB", Tail("tunk", kInt64Max, kInt32Max + 1LL),
         static_cast<std::uintmax_t>(kInt32Max) + 1 + 20, true},
    };
    for (const Case& c : cases) {
        auto counts = Read(c.tail, c.length);
        EXPECT_EQ(counts.has_value(), c.resumable) << c.what;
        if (counts) {
            EXPECT_EQ(static_cast<std::uintmax_t>(counts->written) + 20, c.length) << c.what;
            EXPECT_LT(counts->written, counts->total) << c.what;
        }
    }
}

}  // namespace
