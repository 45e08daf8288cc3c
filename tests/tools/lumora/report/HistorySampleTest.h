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
#include <sstream>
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

    // A script the history refuses: exit 1 with `message` after
    // "lumora: history: ", and nothing saved.
    void expectScriptRefused(const std::string& script, const std::string& message)
    {
        const std::filesystem::path saved = m_folder.path() / "refused.rpt";
        const ProgramRun run = runHistoryScript(script, saved);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("lumora: history: " + message), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(saved));
    }

    // `lumora info` without the file's name, the times it took and the
    // streams' sizes: a stream's compressed size may differ by a few bytes
    // between two saves of the same report.
    static std::string layoutOf(const std::filesystem::path& report)
    {
        const ProgramRun run = RunLumoraOutputOnly("info " + storagetest::Quoted(report.string()));
        EXPECT_EQ(run.status, 0) << run.output;
        std::istringstream lines(run.output);
        std::string kept;
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            if (line.find(" ms") != std::string::npos)
                continue;
            const size_t size = line.rfind(" bytes)");
            if (size != std::string::npos && size + 7 == line.size())
                line.erase(line.rfind(" (", size));
            kept += line + "\n";
        }
        return kept;
    }

    // `lumora pages` of the report's first page.
    static std::string firstPageOf(const std::filesystem::path& report)
    {
        const ProgramRun run = RunLumoraOutputOnly("pages " + storagetest::Quoted(report.string()) + " --page 1");
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    const std::filesystem::path m_report = m_folder.path() / "orders-by-country.rpt";

private:
    int m_scripts = 0;
};
