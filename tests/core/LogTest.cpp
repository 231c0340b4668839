/*
 * Pins down the exact text that logging sends to the console and to the day's file, along with the
 * sink list of Logger and the tag rendering of Console. LogTest freezes the wall clock at one
 * instant and the zone at UTC, so headers and the file name can be compared literally, and points
 * the log at a temporary folder. Log::Init opens the file there; tests then read console output
 * through the fixture's Lines and file output through FileLines.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/log/Log.h"
#include "core/log/Logger.h"
#include "engine/base/Fault.h"
#include "engine/os/Application.h"

namespace {

namespace fs = std::filesystem;

// 2024-03-07 14:05:09.123 UTC; the tests run with TZ=UTC.
std::chrono::system_clock::time_point Afternoon() {
    using namespace std::chrono;
    return sys_days{year{2024} / March / 7} + hours{14} + minutes{5} + seconds{9} + milliseconds{123};
}

class LogTest : public CoreFixture {
protected:
    void SetUp() override {
        // Headers print local time, so the zone must be in force before a line is formatted;
        // otherwise the expected 02:05 would shift with the machine's zone.
        setenv("TZ", "UTC", 1);
        tzset();
        CoreFixture::SetUp();
        Log::SetWallClock(Afternoon);
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests within one process share the path, hence the removal both here and in TearDown.
        m_root = fs::temp_directory_path() / ("folio-log-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
    }
    void TearDown() override {
        // The clock hook and the mobile flag are static settings that outlive the fixture, so both
        // are put back for the tests that follow.
        Log::SetWallClock(nullptr);
        Engine::Application::SetMobile(false);
        fs::remove_all(m_root);
        CoreFixture::TearDown();
    }
    std::string Root() const { return m_root.string() + "/"; }
    // Opens the file afresh on each call while Log may still hold it, so a line shows up here once
    // it has been flushed. The tests therefore also rely on log lines reaching the file without
    // waiting for it to close.
    std::vector<std::string> FileLines() const {
        std::ifstream file(Log::FilePath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    fs::path m_root;
};

TEST_F(LogTest, HeaderUsesTwelveHourClockAndChannelName) {
    EXPECT_EQ(Log::GetLogInfo("INFO"), "[INFO 02:05:09.123]");
    Log::SetWallClock([] { return Afternoon() - std::chrono::hours(14); });  // 00:05 is 12:05
    EXPECT_EQ(Log::GetLogInfo("KT"), "[KT 12:05:09.123]");
    // Parts are joined by three spaces, with none before the first or after the last. An empty
    // list gives an empty string.
    EXPECT_EQ(Log::ConcatStrings({}), "");
    EXPECT_EQ(Log::ConcatStrings({"a", "b", "c"}), "a   b   c");
}

TEST_F(LogTest, ChannelsWriteConsoleAndFileLines) {
    Log::Init(true, true, Root());
    EXPECT_EQ(fs::path(Log::FilePath()).filename(), "KEX-2024-03-07.log");
    EXPECT_TRUE(Printed(Log::FilePath()));
    // Init prints the file's path itself, so that line is dropped before the cases below count
    // theirs.
    ClearLines();

    // One call with the console line and the file line it must give. The mobile flag changes the
    // console text, which loses its tags and line break, but not the file text. In the file, Info
    // and DAK put a colon after the header, while Error and Warn do not. Error is sent at Warning
    // level on the desktop but at Info level on mobile.
    struct Case {
        std::function<void()> call;
        bool mobile;
        Oru::Console::Level level;
        std::string console;
        std::string file;
    };
    using Level = Oru::Console::Level;
    const Case cases[] = {
        {[] { Log::Info("a", "b"); }, true, Level::Info, "[INFO 02:05:09.123] a   b",
         "[INFO 02:05:09.123] : a   b"},
        {[] { Log::Info("a", "b"); }, false, Level::Info,
         "<color=#000000>[INFO 02:05:09.123]</color> a   b\n", "[INFO 02:05:09.123] : a   b"},
        {[] { Log::DAK("x"); }, false, Level::Info, "<color=#1E90FF>[DAK 02:05:09.123]</color> x\n",
         "[DAK 02:05:09.123] : x"},
        {[] { Log::Error("oops"); }, false, Level::Warning,
         "<b><color=#F01919>[ERROR 02:05:09.123]</color> oops</b>\n", "[ERROR 02:05:09.123] oops"},
        {[] { Log::Error("oops"); }, true, Level::Info, "[ERROR 02:05:09.123] oops",
         "[ERROR 02:05:09.123] oops"},
        {[] { Log::Warn("w", 3); }, false, Level::Warning,
         "<i><color=#AF601A>[WARN 02:05:09.123]</color> w   3\n</i>", "[WARN 02:05:09.123] w   3"},
        {[] { Log::Warn("w"); }, true, Level::Warning, "[WARN 02:05:09.123] w", "[WARN 02:05:09.123] w"},
    };
    for (const Case& c : cases) {
        ClearLines();
        Engine::Application::SetMobile(c.mobile);  // the phone profile's switch
        c.call();
        auto lines = Lines();
        ASSERT_EQ(lines.size(), 1u) << c.console;
        EXPECT_EQ(lines[0].level, c.level) << c.console;
        EXPECT_EQ(lines[0].text, c.console);
        // The console record is emptied on each pass but the file keeps growing, so the newest
        // line is the one to compare.
        EXPECT_EQ(FileLines().back(), c.file);
    }
}

// Runs without Log::Init, so it also shows that these channels print with no file open. The colour
// tags need the mobile flag to be off, which is how TearDown leaves it.
TEST_F(LogTest, DeveloperChannelsCarryTheirColours) {
    struct Case {
        std::function<void()> call;
        std::string head;
    };
    const Case cases[] = {
        {[] { Log::KT("x"); }, "<color=#D206FF>[KT "},   {[] { Log::OLA("x"); }, "<color=#FFEE06>[OLA "},
        {[] { Log::MPQ("x"); }, "<color=#569CD6>[MPQ "}, {[] { Log::FRN("x"); }, "<color=#FF0072>[FRN "},
        {[] { Log::LVE("x"); }, "<color=#4700FF>[LVE "}, {[] { Log::TG("x"); }, "<color=#00EBFF>[TG "},
        {[] { Log::DAK("x"); }, "<color=#1E90FF>[DAK "},
    };
    for (const Case& c : cases) {
        ClearLines();
        c.call();
        ASSERT_EQ(Lines().size(), 1u);
        EXPECT_TRUE(Lines()[0].text.starts_with(c.head)) << Lines()[0].text;
    }
}

// Each of the first two format calls is followed by a plain call with the expected result, and the
// frozen clock makes the two file lines identical. {0:02X} turns 10 into 0A. In the last call the
// doubled braces give literal ones around the value, so 1 becomes {1}.
TEST_F(LogTest, FormatChannelsMatchPlainOnes) {
    Log::Init(true, true, Root());
    Log::ErrorFormat("Could not find ui layer {0}", 7);
    Log::Error("Could not find ui layer 7");
    Log::WarnFormat("{0:02X}-{1}", 10, "x");
    Log::Warn("0A-x");
    Log::InfoFormat("{{{0}}}", 1);
    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_EQ(lines[2], lines[3]);
    EXPECT_EQ(lines[4], "[INFO 02:05:09.123] : {1}");
}

TEST_F(LogTest, ExceptionGoesToTheFileOnlyAndNotBeforeInit) {
    // Made before a file is open, this call must leave no trace: the final comparison finds the
    // later line alone in the file.
    Log::Exception("early");
    EXPECT_TRUE(Lines().empty());
    Log::Init(true, true, Root());
    ClearLines();
    Log::Exception("late", "x");
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(FileLines(), (std::vector<std::string>{"[Exception 02:05:09.123] late   x"}));
}

TEST_F(LogTest, SecondStartOfTheDayContinuesTheFile) {
    fs::create_directories(m_root / "logs");
    {
        // The inner scope closes this stream, so its text is on disk before Init opens the file.
        // The seeded line is longer than the one logged afterwards; a writer that started again at
        // offset 0 would leave a mixture of both, which the comparison catches.
        std::ofstream older(m_root / "logs" / "KEX-2024-03-07.log");
        older << "an earlier run wrote this long line\n";
    }
    Log::Init(true, true, Root());
    Log::Info("x");
    EXPECT_EQ(FileLines(),
              (std::vector<std::string>{"an earlier run wrote this long line", "[INFO 02:05:09.123] : x"}));
}

// The test does not log through Log itself. Once Init has run, a report made to Engine::Fault
// arrives in the file under a FAULT header, with its place and message joined by a colon.
TEST_F(LogTest, FaultReportsReachTheFile) {
    Log::Init(true, true, Root());
    {
        TestSupport::ExpectFaults faults;
        Engine::Fault::Report("Probe on a/b", "boom");
    }
    EXPECT_EQ(FileLines().back(), "[FAULT 02:05:09.123] Probe on a/b: boom");
}

TEST_F(LogTest, AFileIsInUseWhileAnyoneHoldsItOpen) {
    fs::create_directories(m_root);
    std::string path = Root() + "probe.txt";
    // The temporary stream closes at the end of this statement, so nothing holds the file when the
    // next line asks.
    std::ofstream(path) << "x";
    EXPECT_FALSE(Log::IsFileInUse(path));
    {
        // A plain reader within the same process is enough to count as use.
        std::ifstream reader(path);
        EXPECT_TRUE(Log::IsFileInUse(path));
    }
    EXPECT_FALSE(Log::IsFileInUse(path));
    // A missing path answers true as well, so a true result does not prove that the file exists.
    EXPECT_TRUE(Log::IsFileInUse(Root() + "missing.txt"));
    Log::Init(true, true, Root());
    EXPECT_TRUE(Log::IsFileInUse(Log::FilePath()));  // the day's log stays open
}

TEST_F(LogTest, ColourTextsParseWithSpaces) {
    Engine::Color color = Log::ParseColorString("30, 144, 255");
    // Components are stored as fractions of 255, so 30 becomes about 0.118 and is scaled back up
    // for the comparison.
    EXPECT_FLOAT_EQ(color.x * 255, 30);
    EXPECT_FLOAT_EQ(color.y * 255, 144);
    EXPECT_FLOAT_EQ(color.z * 255, 255);
}

TEST_F(LogTest, ThreadsWriteWholeLinesInOneOrder) {
    Log::Init(true, true, Root());
    ClearLines();
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                Log::Info("thread", t, "line", i);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    auto file = FileLines();
    auto console = Lines();
    ASSERT_EQ(file.size(), static_cast<std::size_t>(kThreads * kLines));
    ASSERT_EQ(console.size(), file.size());
    // next[t] is the line number expected from thread t. Lines of different threads may interleave
    // freely, but within one thread they must count up from 0 without gaps.
    std::vector<int> next(kThreads, 0);
    for (std::size_t i = 0; i < file.size(); ++i) {
        int t = 0;
        int n = 0;
        ASSERT_EQ(std::sscanf(file[i].c_str(), "[INFO 02:05:09.123] : thread   %d   line   %d", &t, &n), 2)
            << file[i];
        EXPECT_EQ(n, next[t]++);  // each thread's lines in its order, none torn
        // Line i of the console must carry the same message as line i of the file, so both outputs
        // have to take lines in one common order. The clock's colons are followed by digits, so
        // the first match of colon and blank is the separator, and skipping two characters leaves
        // text such as "thread   2   line   17".
        EXPECT_NE(console[i].text.find(file[i].substr(file[i].find(": ") + 2)), std::string::npos);
    }
}

TEST(LoggerTest, SinksRunInOrderUntilCleared) {
    // Notes sink name, level text and message in one shared vector, which makes the order of the
    // sinks visible. It keeps a bare pointer, so the vector must outlive the logger; declaring it
    // first ensures that.
    struct Recorder : LogTarget {
        std::vector<std::string>* seen;
        std::string name;
        Recorder(std::vector<std::string>* s, std::string n) : seen(s), name(std::move(n)) {}
        void WriteLog(LogLevel level, const std::string& msg) override {
            seen->push_back(name + std::string(LevelToString(level)) + msg);
        }
    };
    std::vector<std::string> seen;
    Logger logger;
    logger.WarningLine("nobody {0}", 1);  // no sinks: nothing happens
    logger.AddTarget(std::make_shared<Recorder>(&seen, "a"));
    // Placed between the two recorders to show that the sinks after it still run.
    logger.AddTarget(std::make_shared<DebuggerTarget>());
    logger.AddTarget(std::make_shared<Recorder>(&seen, "b"));
    logger.ErrorLine("row {0} missing", 5);
    EXPECT_EQ(seen, (std::vector<std::string>{"a [Error] row 5 missing", "b [Error] row 5 missing"}));
    logger.ClearTargets();
    logger.InfoLine("gone");
    EXPECT_EQ(seen.size(), 2u);
    // The value 4 has no name of its own and falls back to a fixed text. The blanks at both ends
    // belong to the level text, which is why WriteLog adds none.
    EXPECT_EQ(LogTarget::LevelToString(static_cast<LogLevel>(4)), " [Unknown] ");
}

TEST(ConsoleTest, RenderTurnsTagsIntoEscapesOrDropsThem) {
    std::string line = "<b><color=#F01919>[ERROR]</color> x</b>";
    EXPECT_EQ(Oru::Console::Render(line, false), "[ERROR] x");
    // The hex pairs F0, 19 and 19 become 240, 25 and 25. Closing the colour resets the foreground
    // alone (39), so x stays bold until code 22 ends it.
    EXPECT_EQ(Oru::Console::Render(line, true), "\x1b[1m\x1b[38;2;240;25;25m[ERROR]\x1b[39m x\x1b[22m");
    // zz is not a hex colour, so the text stays as it is even when tags are being dropped.
    EXPECT_EQ(Oru::Console::Render("<color=#zz>not a tag", false), "<color=#zz>not a tag");
}

}  // namespace
