#pragma once
// A fixture of the history steps' tests: a copy of the orders-by-country
// sample in a folder of its own, and `lumora history` run on it with a
// script.
#include "platform/mfc/core/CString.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

class HistorySampleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
    }

    // `lumora history` of the copy with `text` as its script, saving to
    // `saved`: the output, and with `withErrors` the errors after it.
    ProgramRun runHistoryScript(const std::string& text, const std::filesystem::path& saved, bool withErrors = true)
    {
        const std::filesystem::path file = m_folder.path() / ("steps" + std::to_string(m_scripts++) + ".txt");
        std::ofstream(file, std::ios::binary) << text;
        const std::string arguments = "history " + storagetest::Quoted(m_report.string()) + " --script "
            + storagetest::Quoted(file.string()) + " --save " + storagetest::Quoted(saved.string());
        return withErrors ? RunLumora(arguments) : RunLumoraOutputOnly(arguments);
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    const std::filesystem::path m_report = m_folder.path() / "orders-by-country.rpt";

private:
    int m_scripts = 0;
};
