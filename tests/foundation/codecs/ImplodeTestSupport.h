#pragma once
// Shared by the tests of the engine's implode callers: a fixture that loads
// the build's implode library from the program's folder (or from a folder a
// test chooses) and puts the default limits back afterwards.
#include "foundation/codecs/ImplodeLibrary.h"
#include "foundation/errors/ErrorReporting.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

class ImplodeLibraryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        searchIn(testpaths::programFolder());
    }
    void TearDown() override
    {
        UnloadImplodeLibrary();
        SetImplodeSearchFolders(CString());
        SetImplodeLimits(ImplodeLimits());
        ClearCurrentError();
    }

    // Forgets the loaded library and searches `folder` first from now on.
    static void searchIn(const std::filesystem::path& folder)
    {
        UnloadImplodeLibrary();
        SetImplodeSearchFolders(CString::FromUtf8(folder.string()));
    }

    static std::filesystem::path builtLibrary() { return testpaths::programFolder() / "implode.so"; }

    // The current error and the library list need the module.
    TestModule m_module;
};
