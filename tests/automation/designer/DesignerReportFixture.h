#pragma once
// What a test of the designer report interface needs: a real report (a
// sample of the bundled database, written in a test folder and opened as a
// document), its IReport and its IDReport, the designer part installed for
// the test's life and put back afterwards.
#include "automation/designer/CMDesignerReport.h"
#include "automation/report/CMReportFace.h"
#include "automation/areas/SectionNames.h"
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "foundation/automation/CSObjectWithProxy.h"
#include "formula/services/FormulaLanguageServices.h"
#include "objects/RDReportObjectsInstallation.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/mfc/core/AfxState.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FormulaServices.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "resources/ModuleResources.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "typelib/Lumora/IDReport.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/ISection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

// An object-list argument as a host passes one: a VARIANT holding a
// one-dimensional array of IDispatch from `lowerBound`, each element with a
// reference of the array's.
class ObjectListArgument {
public:
    explicit ObjectListArgument(const std::vector<IDispatch*>& objects, LONG lowerBound = 0)
    {
        VariantInit(&m_value);
        SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, lowerBound, static_cast<ULONG>(objects.size()));
        EXPECT_NE(array, nullptr);
        if (!array)
            return;
        for (size_t i = 0; i < objects.size(); ++i) {
            const LONG index = lowerBound + static_cast<LONG>(i);
            EXPECT_EQ(SafeArrayPutElement(array, &index, objects[i]), S_OK);
        }
        m_value.vt = VT_ARRAY | VT_DISPATCH;
        m_value.parray = array;
    }
    ~ObjectListArgument() { (void)VariantClear(&m_value); }
    ObjectListArgument(const ObjectListArgument&) = delete;
    ObjectListArgument& operator=(const ObjectListArgument&) = delete;

    const VARIANT& get() const { return m_value; }
    VARIANT& get() { return m_value; }

private:
    VARIANT m_value;
};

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
    // The section of the full name `name` ("D", "RH", "GH1" ...); null and
    // a failure when the report has none.
    RDSection* section(const char16_t* name)
    {
        const int32_t position = FindSectionByFullName(definition(), name);
        EXPECT_GT(position, 0) << CString(name).ToUtf8();
        return position > 0 ? definition().getSections().section(position - 1) : nullptr;
    }
    // Its automation object.
    ComPtr<ISection> sectionObject(const char16_t* name)
    {
        RDSection* found = section(name);
        return ComPtr<ISection>::adopt(
            found ? static_cast<ISection*>(found->getProxyInterface(IID_ISection, TRUE)) : nullptr);
    }
    // The automation object of a report object, with a reference.
    static ComPtr<IDispatch> objectDispatch(RDReportObject& object)
    {
        return ComPtr<IDispatch>::adopt(object.getProxyDispatch(TRUE));
    }
    // The model object behind a report object's automation object.
    static RDReportObject* modelOf(IDispatch* object)
    {
        CSObjectWithProxy* model = GetModelObject(object);
        return model && model->IsKindOf(RUNTIME_CLASS(RDReportObject)) ? static_cast<RDReportObject*>(model)
                                                                       : nullptr;
    }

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
