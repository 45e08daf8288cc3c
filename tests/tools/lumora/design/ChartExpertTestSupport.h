#pragma once
// What the chart expert tests share: a sample report opened with the
// engine as the host installs it, groups and summaries added to it, and the
// sheet run on the steps of a driver script.
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/document/CSDoc.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace chartexperttest {

// Where a person clicks the sheet's tabs while the page set is Type, Data, Text.
inline const char* const DataTab = "click 67,22\n";

class ChartExpertReportTest : public ::testing::Test {
protected:
    void open(const char* sampleName)
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport(sampleName);
        ASSERT_NE(sample, nullptr);
        m_path = (m_folder.path() / sampleName).string();
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_path)), 0u);
        ReleaseHostEngine();
        const int status = RunCommandLineCaptured({"lumora", "fields", m_path}).status;
        ReleaseHostEngine();
        InstallSqliteQueryEngine();
        ASSERT_EQ(status, 0);
        m_document = std::make_unique<RDReportDocument>();
        ASSERT_EQ(m_document->openDocument(CString::FromUtf8(m_path), CSDoc::OpenReadOnlyDenyWrite, FALSE), 0u);
        m_manager = dynamic_cast<RDFieldManager*>(definition().getFieldManager());
        ASSERT_NE(m_manager, nullptr);
    }

    RDReportDefinition& definition() { return *m_document->getReportDefinition(); }

    RDFieldDefinition* field(const char* name)
    {
        RDFieldDefinition* found = nullptr;
        EXPECT_EQ(m_manager->findOrCreateDatabaseFieldByName(CString::FromUtf8(name), found), 0u) << name;
        return found;
    }
    // A new innermost group on the field.
    RDGroupAreaPair* addGroup(const char* name)
    {
        const auto index = static_cast<uint16_t>(definition().getNGroups());
        auto pair = std::make_unique<RDGroupAreaPair>(index, &definition());
        pair->setGroupOptions(RDGroupOptions(field(name), 0, 0));
        EXPECT_TRUE(definition().insertGroupAreaPair(pair.get()));
        return pair.release();
    }
    // The sum of the field at the group, in use when `inUse`.
    RDSummaryFieldDefinition* addSum(RDGroupAreaPair* group, const char* name, bool inUse = true)
    {
        RDSummaryFieldDefinition* sum = nullptr;
        EXPECT_EQ(m_manager->createSummaryField(group, field(name), RDSummaryFieldDefinition::SumOperation, nullptr,
                      0, sum, 0, 0, 0),
            0u);
        if (sum && inUse && sum->getUseCount() == 0)
            sum->addUse();
        return sum;
    }

    TemporaryFolder m_folder;
    formatdialogtest::FormatDialogResources m_resources;
    std::string m_path;
    std::unique_ptr<RDReportDocument> m_document;
    RDFieldManager* m_manager = nullptr;
};

} // namespace chartexperttest
