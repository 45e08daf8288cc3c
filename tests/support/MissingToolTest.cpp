// The decision between skipping and failing a check whose tool is missing,
// as CI and a developer's run see it.
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A null pointer leaves the variable unset, while "" sets it to an empty text, so the two are
// separate cases. The last field is the answer expected of everyCheckRequired().
struct RunSettings {
    const char* ci;
    const char* requireAllChecks;
    bool required;
};

// The fixture is built anew for each test, so both variables hold the parameter's values before
// the body runs and get their former values back afterwards. A null parameter removes the
// variable, which keeps a CI=true of the surrounding run from deciding the result.
class MissingToolTest : public ::testing::TestWithParam<RunSettings> {
protected:
    ScopedEnvironment m_ci{"CI", GetParam().ci};
    ScopedEnvironment m_required{"LUMORA_REQUIRE_ALL_CHECKS", GetParam().requireAllChecks};
};

// Returns void because the macro expands to a return of a void expression.
void needsTheFrobnicator()
{
    SKIP_OR_FAIL_FOR_MISSING_TOOL("frobnicator (package frob)") << " for this check";
}

// The results a call reports, caught instead of reaching the running test.
std::vector<::testing::TestPartResult> resultsOf(void (*call)())
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        call();
    }
    // The inner block has ended here, so its reporter is gone and later assertions reach the
    // running test again.
    std::vector<::testing::TestPartResult> reported;
    for (int i = 0; i < results.size(); ++i)
        reported.push_back(results.GetTestPartResult(i));
    return reported;
}

TEST_P(MissingToolTest, SkipsOrFailsNamingTheTool)
{
    EXPECT_EQ(missingtool::everyCheckRequired(), GetParam().required);

    const auto results = resultsOf(needsTheFrobnicator);
    // Must be fatal: front() on an empty vector is undefined.
    ASSERT_EQ(results.size(), 1u);
    const ::testing::TestPartResult& result = results.front();
    EXPECT_EQ(result.fatally_failed(), GetParam().required);
    EXPECT_EQ(result.skipped(), !GetParam().required);
    const std::string message = result.message();
    EXPECT_NE(message.find("frobnicator (package frob) is missing"), std::string::npos) << message;
    EXPECT_NE(message.find(" for this check"), std::string::npos) << message;
    EXPECT_EQ(message.find("LUMORA_REQUIRE_ALL_CHECKS=1") != std::string::npos, GetParam().required) << message;
}

// Lives outside the function because resultsOf() takes a plain function pointer, which can carry
// no captured state.
bool reachedAfterTheCheck = false;

void checkThenGoOn()
{
    // Cleared on every call, since the flag outlives a single parameter's run.
    reachedAfterTheCheck = false;
    SKIP_OR_FAIL_FOR_MISSING_TOOL("frobnicator");
    reachedAfterTheCheck = true;
}

TEST_P(MissingToolTest, ReturnsFromTheFunctionItIsUsedIn)
{
    resultsOf(checkThenGoOn);
    EXPECT_FALSE(reachedAfterTheCheck);
}

// CI services set CI=true (some CI=1); any other value, or none, is a
// developer's run.
INSTANTIATE_TEST_SUITE_P(Runs, MissingToolTest,
    ::testing::Values(RunSettings{nullptr, nullptr, false}, RunSettings{"true", nullptr, true},
        RunSettings{"1", nullptr, true}, RunSettings{"false", nullptr, false}, RunSettings{"", nullptr, false},
        RunSettings{nullptr, "1", true}, RunSettings{nullptr, "0", false}, RunSettings{"false", "1", true},
        RunSettings{"true", "0", true}));

} // namespace
