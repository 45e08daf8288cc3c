#pragma once
// An OLAP sample report written into a test's folder beside copies of the
// sample cube and database it names from its own folder, then run once from
// the command line in this process, which installs the host's kinds and
// services.
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// `report` lies in `folder`; "registry" beside it is the settings home
// the test points LUMORA_REGISTRY_DIR at, empty, so no data folder is
// configured.
inline void WriteOlapSampleBesideItsCube(const char* sampleName, const std::filesystem::path& folder,
    const std::filesystem::path& report)
{
    namespace fs = std::filesystem;
    InstallSampleDatabaseLayer();
    SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
    const SampleReport* sample = FindSampleReport(sampleName);
    ASSERT_NE(sample, nullptr) << sampleName;
    ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report.string())), 0u);
    fs::create_directories(folder / "registry");
    fs::create_directories(folder / "cubes");
    fs::create_directories(folder / "database");
    fs::copy_file(fs::path(LUMORA_SAMPLE_CUBES) / "sales.xml", folder / "cubes" / "sales.xml");
    fs::copy_file(LUMORA_SAMPLE_DATABASE, folder / "database" / "sample.sqlite");
    std::string printed;
    ASSERT_EQ(RunCommandLineInProcess({"lumora", "run", report.string(), "--dummy"}, printed), 0) << printed;
}
