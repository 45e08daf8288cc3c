#pragma once
// A chart engine folder of its own for one test: the modules the build made
// (our engine and dialog modules, or the recording fixture) copied in under
// the file names the loader looks for. The loader is pointed at the folder
// and everything is unloaded again afterwards.
#include "chartbridge/exports/ChartEntries.h"
#include "chartbridge/exports/ChartLibraryLoading.h"
#include "tests/fixtures/chart/ChartFixtureState.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <filesystem>

namespace charttest {

inline std::filesystem::path builtModule(const char* folder, const char* name)
{
    return testpaths::programFolder() / folder / name;
}

class ChartModuleFolder {
public:
    ChartModuleFolder() { SetChartEngineFolder(std::u16string(m_folder.path().u16string())); }
    ~ChartModuleFolder()
    {
        UnloadChartLibraries();
        SetChartEngineFolder(u"");
    }
    ChartModuleFolder(const ChartModuleFolder&) = delete;
    ChartModuleFolder& operator=(const ChartModuleFolder&) = delete;

    void install(const std::filesystem::path& source, const char16_t* fileName) const
    {
        std::filesystem::copy_file(source, m_folder.path() / fileName, std::filesystem::copy_options::overwrite_existing);
    }
    // Our own engine and dialog modules.
    void installEngine() const
    {
        install(builtModule("chartengine", "chartengine.so"), ChartEngineFileName);
        install(builtModule("chartengine", "chartdialogs.so"), ChartDialogFileName);
    }
    // The recording fixture as engine, as dialog module, or as both.
    void installFixture(bool engine, bool dialogs) const
    {
        if (engine)
            install(builtModule("chartfixtures", "chartfixture.so"), ChartEngineFileName);
        if (dialogs)
            install(builtModule("chartfixtures", "chartfixture.so"), ChartDialogFileName);
    }
    const std::filesystem::path& path() const { return m_folder.path(); }

private:
    TemporaryFolder m_folder;
};

inline chartfixture::State* fixtureState(HMODULE module)
{
    auto function = reinterpret_cast<chartfixture::StateFunction>(module ? GetProcAddress(module, "FixtureState") : nullptr);
    return function ? function() : nullptr;
}

} // namespace charttest
