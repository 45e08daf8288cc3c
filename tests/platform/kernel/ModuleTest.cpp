/*
 * Exercises the module calls on real shared libraries from the test resource folder and on an
 * image registered in-process with a made string table. Both kinds give an HMODULE that string
 * lookups accept. Loads are counted per library, so each successful load in these tests is matched
 * by one free, and a handle stays usable until the last of them.
 */
#include "platform/kernel/Module.h"

#include "platform/base/Utf.h"

#include "tests/support/MadeStringTable.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

std::u16string fixturePath(const char* name)
{
    return FromUtf8((testpaths::resourceLibraryFolder() / name).string());
}

TEST(ModuleTest, DllNamesLoadTheSharedObjectOfTheSameBaseName)
{
    // The extension is upper case here and lower case in the other tests; both spellings must
    // load.
    HMODULE library = LoadLibraryW(fixturePath("lumdesign_res_xx.DLL").c_str());
    ASSERT_NE(library, nullptr);
    auto version = reinterpret_cast<uint32_t (*)()>(GetProcAddress(library, "GetResDllVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version(), 0x0A000000u);
    EXPECT_EQ(GetProcAddress(library, "NoSuchEntryPoint"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_TRUE(FreeLibrary(library));
}

TEST(ModuleTest, MissingLibraryFailsWithModuleNotFound)
{
    // Clearing the last error first ensures that the code read below was set by this failed load
    // and not by an earlier call.
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(fixturePath("lumdesign_res_none.dll").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(LoadLibraryW(u""), nullptr);
}

TEST(ModuleTest, LoadsAreCountedUntilTheLastFree)
{
    std::u16string path = fixturePath("lumdesign_res_deu.dll");
    HMODULE first = LoadLibraryW(path.c_str());
    HMODULE second = LoadLibraryW(path.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_NE(FindStringResource(second, 14594), nullptr); // still loaded
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST(ModuleTest, LibraryStringsComeFromItsExportedTable)
{
    HMODULE library = LoadLibraryW(fixturePath("lumdesign_res_deu.dll").c_str());
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(std::u16string(FindStringResource(library, 14594)), u"Speicher voll.");
    EXPECT_EQ(FindStringResource(library, 14593), nullptr);
    FreeLibrary(library);
}

TEST(ModuleTest, RegisteredImageLooksUpAndCutsStrings)
{
    // The image is not unregistered in this test, so the table is static and stays valid for as
    // long as the registration might refer to it.
    static const MadeStringTable table{{10, u"ten"}, {20, u"twenty"}, {65535, u"last"}};
    HMODULE image = RegisterModuleImage(u"/opt/lumora/liblumdesign.so", table.get());

    // The size counts the terminator: a size of 4 leaves room for "twe" and returns 3. Id 15 falls
    // between two entries and 70000 lies above the largest, 65535, so both return 0.
    struct Case {
        UINT id;
        int size;
        const char16_t* expected;
        int length;
    };
    const Case cases[] = {
        {20, 64, u"twenty", 6},
        {20, 4, u"twe", 3}, // cut to size - 1 and terminated
        {65535, 64, u"last", 4},
        {15, 64, nullptr, 0},
        {70000, 64, nullptr, 0},
    };
    for (const Case& c : cases) {
        char16_t buffer[64] = {u'#'};
        int length = LoadStringW(image, c.id, buffer, c.size);
        EXPECT_EQ(length, c.length) << c.id;
        if (c.expected) {
            EXPECT_EQ(std::u16string(buffer), c.expected) << c.id;
        }
    }

    char16_t path[8];
    // Eight units hold seven characters and the terminator, and the result counts only the
    // characters. GetModulePath takes no buffer and returns the whole path.
    EXPECT_EQ(GetModuleFileNameW(image, path, 8), 7u);
    EXPECT_EQ(std::u16string(path), u"/opt/lu");
    EXPECT_EQ(GetModulePath(image), u"/opt/lumora/liblumdesign.so");
}

TEST(ModuleTest, PathOfAnAddressIsTheFileHoldingIt)
{
    std::u16string path = ModulePathOfAddress(reinterpret_cast<const void*>(&LoadLibraryW));
    EXPECT_FALSE(path.empty());
    EXPECT_TRUE(ModulePathOfAddress(nullptr).empty());
}

} // namespace
