/*
 * Gives each derived test a real open report: SetUp writes the sample to a temporary folder, opens
 * it in a document and keeps an IReport pointer beside it. Tests act through report and check the
 * result through definition() and manager(), which look into the same document. Teardown sits in
 * the destructor, and it lets go of the interface, then the document, then puts the former formula
 * services back.
 */
#pragma once
// The orders-by-country sample opened from a private folder over the
// bundled database, reached as a host reaches it (IReport), for the tests
// of the field definitions' automation objects that need real tables,
// groups and special fields.
#include "automation/fielddefinitions/FieldDefinitionAutomation.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/services/FormulaLanguageServices.h"
#include "objects/RDReportObjectsInstallation.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/AfxState.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FormulaServices.h"
#include "resources/ModuleResources.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/automation/fielddefinitions/FieldDefinitionsFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "typelib/Lumora/IReport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fielddefinitionstest {

class FieldDefinitionsSample : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetInstanceHandle(ModuleInstanceHandle());
        installReportObjects();
        InstallFieldDefinitionAutomation();
        // The setter hands back the services it replaces. They are kept because services is a
        // member of this fixture, and the pointer to it must be withdrawn before it dies.
        previousServices = SetFormulaServices(&services);
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        const std::filesystem::path path = folder.path() / "orders.rpt";
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(path.string())), 0u);
        document = new RDReportDocument;
        // OnCloseDocument deletes a document whose auto-delete flag is set, and the destructor
        // deletes this one itself.
        document->m_bAutoDelete = FALSE;
        ASSERT_TRUE(document->OnOpenDocument(CString::FromUtf8(path.string())));
        ASSERT_NE(document->getReportDefinition(), nullptr);
        IReport* face = nullptr;
        ASSERT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
        report = ComPtr<IReport>::adopt(face);
    }
    // After the derived tests' members, which may hold the report's objects.
    ~FieldDefinitionsSample() override
    {
        report.reset();
        // A failed ASSERT leaves SetUp early but the destructor still runs, so document may be
        // null here.
        if (document) {
            document->setDesignerHost(nullptr);
            document->OnCloseDocument();
            delete document;
        }
        SetFormulaServices(previousServices);
        ClearCurrentError();
    }

    RDReportDefinition& definition() { return *document->getReportDefinition(); }
    // Usable only after SetUp has passed, as neither the document nor the cast is checked.
    RDFieldManager& manager() { return *static_cast<RDFieldManager*>(definition().getFieldManager()); }

    FieldDefinitionsModule module;
    AutomationTestReports reports;
    TemporaryFolder folder;
    FormulaLanguageServices services;
    FormulaServices* previousServices = nullptr;
    RDReportDocument* document = nullptr;
    ComPtr<IReport> report;
};

} // namespace fielddefinitionstest
