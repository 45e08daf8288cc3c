// The commands of the host end with "Memory full." when memory runs out,
// wherever in the command that happens: each is run in this process with
// allocation failing from the n-th allocation on, for n across the whole
// command, and must then either finish as it does with memory to spare or
// fail with the message, never abort. The report commands are run with the
// engine's own array blocks failing, so that the engine's statuses are what
// the host shows, and nothing a failed open or save took is kept (the
// sanitizer build checks for leaks).
#include "foundation/records/RecordArchiveLimits.h"
#include "foundation/utilities/CSHiResTimer.h"
#include "platform/mfc/collections/AfxBlockAllocator.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/FailingAllocations.h"
#include "tools/lumora/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct LimitedRun {
    int exitCode = -1;
    std::string output;
    std::string errors;
    int64_t allocations = 0;
};

// Runs `words` as the command line; `limit` is made around the command
// alone, so that the capture of its output is not limited.
template <typename Limit>
LimitedRun runLimited(const std::vector<std::string>& words, int64_t allowed)
{
    std::vector<std::string> arguments = {"lumora"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    LimitedRun run;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        FailingAllocations counting(-1);
        {
            const Limit limit(allowed);
            run.exitCode = RunCommandLine(static_cast<int>(arguments.size()), argv.data());
        }
        run.allocations = counting.attempted();
    }
    std::cout.flush();
    std::fflush(stdout);
    run.output = testing::internal::GetCapturedStdout();
    run.errors = testing::internal::GetCapturedStderr();
    return run;
}

// Every allocation of the command limited.
LimitedRun runCommand(const std::vector<std::string>& words, int64_t allowed)
{
    return runLimited<FailingAllocations>(words, allowed);
}

// The element blocks of the framework's arrays limited, through which the
// engine's own objects grow.
class ArrayBlockLimit {
public:
    explicit ArrayBlockLimit(int64_t allowed) : m_limit(static_cast<int32_t>(allowed)) {}

private:
    AfxBlockAllocationLimit m_limit;
};

// The counts of allowed allocations to try for a command that makes
// `total`: every one of the first `first`, then points spread over the rest.
std::vector<int64_t> failurePoints(int64_t total, int64_t first = 48)
{
    constexpr int64_t spread = 40;
    std::vector<int64_t> points;
    for (int64_t n = 0; n < std::min(total, first); ++n)
        points.push_back(n);
    for (int64_t i = 1; i <= spread && total > first; ++i)
        points.push_back(first + (total - first) * i / (spread + 1));
    return points;
}

// A clock that stands still, so that the timings `info` prints are the same
// in every run.
int64_t stoppedClockFrequency() { return 1000; }
int64_t stoppedClockReading() { return 0; }
const HiResCounterSource stoppedClock = {&stoppedClockFrequency, &stoppedClockReading, &stoppedClockReading};

class MemoryFullTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousClock = SetHiResCounterSource(&stoppedClock);
        ASSERT_FALSE(m_folder.path().empty());
        std::filesystem::create_directories(folder() / "Sub");
        std::ofstream(folder() / "Sub" / "Inner") << "inner bytes";
        std::ofstream(folder() / "Plain") << std::string(5000, 'p');
        const LimitedRun made = runCommand({"new", report()}, -1);
        ASSERT_EQ(made.exitCode, 0) << made.errors;
    }

    void TearDown() override { SetHiResCounterSource(m_previousClock); }

    std::filesystem::path folder() const { return m_folder.path() / "packed"; }
    std::string report() const { return (m_folder.path() / "report.lum").string(); }
    std::string output() const { return (m_folder.path() / "output").string(); }

    // `words` with every failure point (or failing at each allocation in
    // turn, with `everyAllocation`); `afterRun` checks and tidies up after
    // each run.
    void expectMemoryFullOrDone(const std::vector<std::string>& words,
        const std::function<void(const LimitedRun&)>& afterRun = {}, bool everyAllocation = false)
    {
        const LimitedRun done = runCommand(words, -1);
        ASSERT_EQ(done.exitCode, 0) << done.errors;
        if (afterRun)
            afterRun(done);
        ASSERT_GT(done.allocations, 0);
        const std::vector<int64_t> points =
            everyAllocation ? failurePoints(done.allocations, done.allocations) : failurePoints(done.allocations);
        for (int64_t allowed : points) {
            SCOPED_TRACE("allocations allowed: " + std::to_string(allowed) + " of " +
                         std::to_string(done.allocations));
            const LimitedRun run = runCommand(words, allowed);
            if (afterRun)
                afterRun(run);
            expectDoneOrMemoryFull(run, done);
        }
    }

    // `words` with the engine's array blocks failing from the n-th on, for
    // n = 0, 1, 2 … until the command no longer runs out.
    void expectEngineMemoryFullOrDone(const std::vector<std::string>& words,
        const std::function<void(const LimitedRun&)>& afterRun = {})
    {
        constexpr int64_t mostBlocks = 4000;
        const LimitedRun done = runCommand(words, -1);
        ASSERT_EQ(done.exitCode, 0) << done.errors;
        if (afterRun)
            afterRun(done);
        int64_t allowed = 0;
        for (; allowed < mostBlocks; ++allowed) {
            SCOPED_TRACE("array blocks allowed: " + std::to_string(allowed));
            const LimitedRun run = runLimited<ArrayBlockLimit>(words, allowed);
            if (afterRun)
                afterRun(run);
            expectDoneOrMemoryFull(run, done);
            if (run.exitCode == 0 || testing::Test::HasFailure())
                break;
        }
        EXPECT_GT(allowed, 0) << "the command allocates no array blocks";
        EXPECT_LT(allowed, mostBlocks);
    }

    static void expectDoneOrMemoryFull(const LimitedRun& run, const LimitedRun& done)
    {
        if (run.exitCode == 0) {
            EXPECT_EQ(run.output, done.output);
            return;
        }
        EXPECT_EQ(run.exitCode, 1) << run.errors;
        EXPECT_NE(run.errors.find("Memory full."), std::string::npos) << run.errors;
    }

    // A report that could not be made leaves no file behind, nor any
    // file it was being written to.
    void expectNoFileUnlessMade(const LimitedRun& run) const
    {
        EXPECT_EQ(std::filesystem::exists(output()), run.exitCode == 0);
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
            EXPECT_TRUE(entry.path() == folder() || entry.path() == report() || entry.path() == output())
                << entry.path();
        std::error_code ignored;
        std::filesystem::remove(output(), ignored);
    }

    TemporaryFolder m_folder;
    const HiResCounterSource* m_previousClock = nullptr;
};

TEST_F(MemoryFullTest, List)
{
    expectMemoryFullOrDone({"ls", report()});
}

TEST_F(MemoryFullTest, Cat)
{
    expectMemoryFullOrDone({"cat", report(), "Contents"});
}

TEST_F(MemoryFullTest, Pack)
{
    expectMemoryFullOrDone({"pack", folder().string(), output()}, [this](const LimitedRun&) {
        std::error_code ignored;
        std::filesystem::remove(output(), ignored);
    });
}

TEST_F(MemoryFullTest, Records)
{
    expectMemoryFullOrDone({"records", report(), "Contents"});
}

// Every allocation limited, failing at each of the command's allocations in
// turn until the report can be made: the new document makes its summary
// information, its temporary compound file and then the saved file, and
// each step that runs out must report its status.
TEST_F(MemoryFullTest, NewReportThatCannotBeMadeSaysMemoryFull)
{
    const LimitedRun done = runCommand({"new", output()}, -1);
    ASSERT_EQ(done.exitCode, 0) << done.errors;
    expectNoFileUnlessMade(done);
    int64_t allowed = 0;
    for (; allowed < done.allocations; ++allowed) {
        SCOPED_TRACE("allocations allowed: " + std::to_string(allowed));
        const LimitedRun run = runCommand({"new", output()}, allowed);
        expectNoFileUnlessMade(run);
        if (run.exitCode == 0 || testing::Test::HasFailure())
            break;
        // The engine's status, or the command line's own message when the
        // failure left the command as an exception.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errors == "lumora: new: " + output() + ": Memory full. (14594)\n" ||
                    run.errors == "lumora: new: Memory full. (14594)\n")
            << run.errors;
    }
    EXPECT_GT(allowed, 0);
}

// At each allocation: a stream opened as memory runs out is among what a
// failed read must not keep, and points spread over the command miss it.
TEST_F(MemoryFullTest, Info)
{
    expectMemoryFullOrDone({"info", report()}, {}, true);
}

TEST_F(MemoryFullTest, New)
{
    expectMemoryFullOrDone({"new", output()}, [this](const LimitedRun& run) { expectNoFileUnlessMade(run); });
}

TEST_F(MemoryFullTest, NewReport)
{
    expectEngineMemoryFullOrDone({"new", output()}, [this](const LimitedRun& run) { expectNoFileUnlessMade(run); });
}

TEST_F(MemoryFullTest, InfoWithArrayBlocksFailing)
{
    expectEngineMemoryFullOrDone({"info", report()});
}

TEST_F(MemoryFullTest, Fields)
{
    expectMemoryFullOrDone({"fields", report(), "includeParameters", "includeGroupNames"}, {}, true);
}

TEST_F(MemoryFullTest, FormulaCheck)
{
    expectMemoryFullOrDone({"formula", "check", "numbervar x := [1, 2][1]; if x > 0 then 'a' & x else 'b'"}, {}, true);
}

TEST_F(MemoryFullTest, ARecordBodyPastTheInflatedLengthLimitIsMemoryFull)
{
    RecordArchiveLimits limits;
    limits.maxInflatedLength = 100;
    const RecordArchiveLimits previous = SetRecordArchiveLimits(limits);
    const LimitedRun run = runCommand({"records", report(), "Contents"}, -1);
    SetRecordArchiveLimits(previous);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "lumora: records: " + report() + ": Contents: Memory full. (14594)\n");
}

} // namespace
