/*
 * Checks a wrapper that opens a shared library by name, resolves functions into typed pointers and
 * remembers the first thing that went wrong. A failure does not stop the caller at once: the
 * pointer becomes null and usable() turns false. The caller then either tests for that or ends the
 * process with status 127 and a stated reason. The table template applies the same choice to a
 * whole struct of pointers filled by a callback.
 */
#include "platform/kernel/SystemLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SystemLibraryTest, ResolvesTheLibrarysOwnFunctions)
{
    SystemLibrary library("libm.so.6");
    double (*cosine)(double) = nullptr;
    library.resolve(cosine, "cos");
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_TRUE(library.usable());
    EXPECT_EQ(library.failure(), "");
}

TEST(SystemLibraryTest, MissingLibraryIsUnusableAndNamedInTheFailure)
{
    SystemLibrary library("liblumora-absent.so.0");
    EXPECT_FALSE(library.usable());
    EXPECT_NE(library.failure().find("liblumora-absent.so.0"), std::string::npos) << library.failure();
    // Starting from a non-null value proves that resolve overwrites the pointer even when the
    // library could not be opened.
    int (*function)() = reinterpret_cast<int (*)()>(1);
    library.resolve(function, "anything");
    EXPECT_EQ(function, nullptr);
}

TEST(SystemLibraryTest, MissingFunctionMakesTheLibraryUnusableAndTheFirstIsReported)
{
    SystemLibrary library("libm.so.6");
    double (*absent)(double) = nullptr;
    library.resolve(absent, "lumora_absent_function");
    EXPECT_EQ(absent, nullptr);
    double (*later)(double) = nullptr;
    // This second missing name must not displace the first in the failure text, and the successful
    // lookup of sqrt after it must not make the library usable again.
    library.resolve(later, "lumora_later_absent_function");
    double (*present)(double) = nullptr;
    library.resolve(present, "sqrt");
    ASSERT_NE(present, nullptr);
    EXPECT_EQ(present(4.0), 2.0);
    EXPECT_FALSE(library.usable());
    EXPECT_EQ(library.failure(), "libm.so.6: no function lumora_absent_function");
}

TEST(SystemLibraryTest, ExitForFailureEndsWithStatus127AndSaysWhatNeededTheLibrary)
{
    SystemLibrary library("liblumora-absent.so.0");
    // The call ends the process, so the check runs it in a child process and matches the child's
    // error output against the pattern, where the dots and brackets are escaped.
    EXPECT_EXIT(library.exitForFailure("drawing needs it"), ::testing::ExitedWithCode(127),
                "liblumora-absent\\.so\\.0.*\\(drawing needs it\\)");
}

// Each pointer is assigned by resolveMathFunctions below, so a new member needs a line there too.
struct MathFunctions {
    double (*cos)(double);
    double (*sqrt)(double);
};

void resolveMathFunctions(SystemLibrary& library, MathFunctions& functions)
{
    library.resolve(functions.cos, "cos");
    library.resolve(functions.sqrt, "sqrt");
}

TEST(SystemLibraryTest, ATableOfPresentFunctionsIsHandedOutFilled)
{
    const SystemLibraryTable<MathFunctions> table("libm.so.6", resolveMathFunctions);
    const MathFunctions* functions = table.functions();
    ASSERT_NE(functions, nullptr);
    EXPECT_EQ(functions->cos(0.0), 1.0);
    EXPECT_EQ(table.required("arithmetic needs it").sqrt(9.0), 3.0);
}

TEST(SystemLibraryTest, ATableOfAMissingLibraryIsNullAndRequiringItEndsWithStatus127)
{
    const SystemLibraryTable<MathFunctions> table("liblumora-absent.so.0", resolveMathFunctions);
    EXPECT_EQ(table.functions(), nullptr);
    EXPECT_EXIT(table.required("arithmetic needs it"), ::testing::ExitedWithCode(127),
                "liblumora-absent\\.so\\.0.*\\(arithmetic needs it\\)");
}

} // namespace
