#pragma once
// What a test of the designer report interface needs: a real report (a
// sample of the bundled database, written in a test folder and opened as a
// document), its IReport and its IDReport, the designer part installed for
// the test's life and put back afterwards.
#include "automation/designer/CMDesignerReport.h"
#include "automation/report/CMReportFace.h"
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "formula/services/FormulaLanguageServices.h"
#include "objects/RDReportObjectsInstallation.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/AfxState.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FormulaServices.h"
#include "resources/ModuleResources.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "typelib/Lumora/IDReport.h"
#include "typelib/Lumora/IReport.h"

#include <gtest/gtest.h>

#include <filesystem>

class DesignerReportFixture : public ::testing::Test {
protected:
    // The sample report the test opens; orders-by-country unless a derived
    // fixture names another before SetUp.
    const char* sampleName = "orders-by-country.rpt";

    void SetUp() override
    {
        AfxSetInstanceHandle(ModuleInstanceHandle());
        installReportObjects();
        RDFieldDefinitionProxy::install();
        m_previousServices = SetFormulaServices(&m_services);
        m_previousDesignerMaker = CMDesignerReport::install();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport(sampleName);
        ASSERT_NE(sample, nullptr) << sampleName;
        reportPath = m_folder.path() / sampleName;
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(reportPath.string())), 0u);
        document = new RDReportDocument;
        document->m_bAutoDelete = FALSE;
        ASSERT_TRUE(document->OnOpenDocument(CString::FromUtf8(reportPath.string())));
        ASSERT_NE(document->getReportDefinition(), nullptr);
        IReport* face = nullptr;
        ASSERT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
        report = ComPtr<IReport>::adopt(face);
        IDReport* designer = nullptr;
        ASSERT_EQ(report->QueryInterface(IID_IDReport, reinterpret_cast<void**>(&designer)), S_OK);
        designerReport = ComPtr<IDReport>::adopt(designer);
    }
    void TearDown() override
    {
        designerReport = ComPtr<IDReport>();
        report = ComPtr<IReport>();
        if (document) {
            document->setDesignerHost(nullptr);
            document->OnCloseDocument();
            delete document;
            document = nullptr;
        }
        (void)CMReportFace::setDesignerReportMaker(m_previousDesignerMaker);
        SetFormulaServices(m_previousServices);
    }

    RDReportDefinition& definition() { return *document->getReportDefinition(); }

    const bool m_sampleLayer = (InstallSampleDatabaseLayer(), true);
    TestModule m_module;
    TemporaryFolder m_folder;
    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    CMReportFace::DesignerReportMaker m_previousDesignerMaker = nullptr;
    AutomationTestReports m_reports;
    std::filesystem::path reportPath;
    RDReportDocument* document = nullptr;
    ComPtr<IReport> report;
    ComPtr<IDReport> designerReport;
};
