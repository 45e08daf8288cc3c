#pragma once
// What the group sheet tests share: the sample report orders-by-country.rpt
// opened with the engine as the host installs it, field items of a chosen
// value type made over new formulas, the indented text an entry of the
// group field combo box shows, and a dialog run on a driver script.
#include "designer/experts/RVGroupFieldCombo.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/document/CSDoc.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace groupsheettest {

struct GroupSheetItems : CSObArray {
    ~GroupSheetItems() override { deleteAll(); }
};

class GroupSheetReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        const std::string path = (m_folder.path() / "orders-by-country.rpt").string();
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(path)), 0u);
        // The engine as the host installs it, which the run leaves installed.
        ReleaseHostEngine();
        const int status = RunCommandLineCaptured({"lumora", "fields", path}).status;
        ReleaseHostEngine();
        InstallSqliteQueryEngine();
        ASSERT_EQ(status, 0);
        m_document = std::make_unique<RDReportDocument>();
        ASSERT_EQ(m_document->openDocument(CString::FromUtf8(path), CSDoc::OpenReadOnlyDenyWrite, FALSE), 0u);
        m_manager = dynamic_cast<RDFieldManager*>(definition().getFieldManager());
        ASSERT_NE(m_manager, nullptr);
    }

    RDReportDefinition& definition() { return *m_document->getReportDefinition(); }

    // A database field of the report by its formula name.
    RDFieldDefinition* databaseField(const char* formulaName)
    {
        for (int32_t i = 0; i < m_manager->getNDatabaseFields(); ++i) {
            RDFieldDefinition* field = m_manager->getDatabaseField(i);
            if (field && field->getFormulaName() == CString::FromUtf8(formulaName))
                return field;
        }
        return nullptr;
    }
    // A new formula of `valueType` and an item for it, owned by `items`.
    VFieldListItem* typedItem(GroupSheetItems& items, const char* name, int32_t valueType)
    {
        RDFormulaFieldDefinition* formula = nullptr;
        EXPECT_EQ(m_manager->createFormulaField(CString::FromUtf8(name), formula, 0), 0u);
        if (!formula)
            return nullptr;
        formula->setValueType(valueType);
        auto* item = new VReportFieldListItem(CString::FromUtf8(name), formula);
        items.add(item);
        return item;
    }

    TemporaryFolder m_folder;
    formatdialogtest::FormatDialogResources m_resources;
    std::unique_ptr<RDReportDocument> m_document;
    RDFieldManager* m_manager = nullptr;
};

// The text the group field combo box shows for the first field entry whose
// own text is `text`: its indentation, three spaces a level, then the text.
inline std::string GroupComboEntryText(const CSObArray& fields, const char* text)
{
    RVGroupFieldCombo combo;
    combo.fill(RVGroupFieldCombo::AllFields, fields, nullptr);
    for (int32_t i = 0; i < combo.getEntryCount(); ++i) {
        const RVGroupFieldCombo::Entry& entry = combo.getEntry(i);
        if (entry.item && !combo.isHeading(i) && entry.text == CString::FromUtf8(text))
            return std::string(static_cast<size_t>(entry.indentation) * 3, ' ') + entry.text.ToUtf8();
    }
    ADD_FAILURE() << "no entry " << text;
    return std::string();
}

} // namespace groupsheettest
