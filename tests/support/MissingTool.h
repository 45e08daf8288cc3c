#pragma once
// A check that needs a tool of the machine (a program, a Python package, the
// private PostgreSQL server) is skipped where the tool is missing, so that a
// developer's build runs without every test package. A run that must prove
// every check, CI (CI=true) or one asked for it (LUMORA_REQUIRE_ALL_CHECKS=1),
// fails the check instead and names the tool: a skip there would pass a check
// that never ran.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace missingtool {

// Whether this run fails a check whose tool is missing.
inline bool everyCheckRequired()
{
    const char* ci = std::getenv("CI");
    const char* required = std::getenv("LUMORA_REQUIRE_ALL_CHECKS");
    return (ci && (std::strcmp(ci, "true") == 0 || std::strcmp(ci, "1") == 0))
        || (required && std::strcmp(required, "1") == 0);
}

// What the test reports: that the tool is missing and, where the run
// fails for it, how to give it.
inline std::string outcomeText(const std::string& tool)
{
    if (!everyCheckRequired())
        return tool + " is missing";
    return tool + " is missing, and this run requires every check (CI=true or LUMORA_REQUIRE_ALL_CHECKS=1): "
        + "install it (scripts/lib.sh lists the test packages)";
}

inline ::testing::TestPartResult::Type outcome()
{
    return everyCheckRequired() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
}

} // namespace missingtool

// Skips the running test, or fails it when every check is required, for the
// missing TOOL (a text naming it as a user would install it). Like
// GTEST_SKIP and FAIL, which expand the same way, it returns from the
// function it is used in, and more text may be streamed into it.
#define SKIP_OR_FAIL_FOR_MISSING_TOOL(tool)                                                                            \
    return GTEST_MESSAGE_AT_(__FILE__, __LINE__, missingtool::outcomeText(tool).c_str(), missingtool::outcome())
