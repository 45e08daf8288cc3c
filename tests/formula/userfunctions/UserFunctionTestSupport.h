#pragma once
// What the user function tests share: the manager module loaded afresh
// for each test from the build's folder (or one the test names), and a
// private user data folder whose library folder holds the test library and
// a broken one.
#include "formula/userfunctions/FLUserFunctionManager.h"
#include "formula/userfunctions/FLUserFunctionManagerDLL.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/TestPaths.h"

#include <filesystem>
#include <initializer_list>

namespace userfunctiontest {

// A library a report records with the functions it used from it.
struct RecordedLibrary {
    const char16_t* name;
    std::initializer_list<const char16_t*> functions;
};

// Appends one entry per library to `list`.
inline void AddRecordedLibraries(UFUsedFunctionsInUFLArray& list, std::initializer_list<RecordedLibrary> libraries)
{
    for (const RecordedLibrary& library : libraries) {
        CSStringArray names;
        for (const char16_t* function : library.functions)
            ASSERT_TRUE(names.add(function));
        ASSERT_TRUE(list.add(new UFUsedFunctionsInUFL(library.name, names)));
    }
}

class UserFunctionTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        UnloadUserFunctionManagerDLL();
        SetUserFunctionManagerSearchFolders(CString());
        const std::filesystem::path libraries = userLibraryFolder();
        std::filesystem::create_directories(libraries);
        for (const char* name : {"xpltest.so", "xplbroken.so"})
            std::filesystem::copy_file(fixtureFolder() / name, libraries / name);
    }

    void TearDown() override
    {
        UnloadUserFunctionManagerDLL();
        SetUserFunctionManagerSearchFolders(CString());
        ReportTest::TearDown();
    }

    static std::filesystem::path fixtureFolder() { return testpaths::programFolder() / "testufl"; }
    std::filesystem::path dataFolder() const { return m_folder.path() / "data"; }
    std::filesystem::path userLibraryFolder() const { return dataFolder() / "lumora" / "ufl"; }

    // The index of a function the manager knows; fails the test otherwise.
    static uint16_t indexOf(const FLUserFunctionManager& manager, const char16_t* name)
    {
        uint16_t index = 0;
        EXPECT_TRUE(manager.lookUpFunction(name, index)) << CString(name).ToUtf8();
        return index;
    }

private:
    ScopedEnvironment m_data{"XDG_DATA_HOME", (m_folder.path() / "data").c_str()};
};

} // namespace userfunctiontest
