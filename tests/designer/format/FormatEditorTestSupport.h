#pragma once
// What the format editor tests share: a report as the designer makes it,
// with the real kinds of object and formats, the module's dialog templates
// and strings as the framework's resources, and the standard controls; a
// sheet runs modally on the steps of a driver script.
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObjectKinds.h"
#include "objects/text/RDTextObjectsInstallation.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "resources/ModuleResources.h"
#include "tests/objects/styles/ReportStyleTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace formateditortest {

using namespace styletest;

class FormatEditorTest : public ::testing::Test {
protected:
    // The kinds' records, so that a report's records can be written.
    FormatEditorTest()
    {
        installTextObjectKinds();
        installFieldObjectKinds();
    }
    void SetUp() override
    {
        InstallStandardControls();
        m_previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        GetHeadlessMessageSink().clear();
    }
    void TearDown() override
    {
        CWnd::DeleteTempMap();
        AfxSetResourceHandle(m_previousResources);
    }

    // Runs the sheet modally on the steps of a driver script.
    template <typename Sheet>
    static INT_PTR runModal(Sheet& sheet, const char* steps)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        const INT_PTR result = sheet.DoModal();
        SetEventSource(previous);
        return result;
    }

    RDFieldObject* numberField(RDSection* section, const RECT& bounds, const char16_t* name)
    {
        return placeField(section, bounds,
            report.report.addDatabaseField(u"order_lines", name, RDFieldDefinition::NumberType));
    }
    RDFieldObject* currencyField(RDSection* section, const RECT& bounds, const char16_t* name)
    {
        return placeField(section, bounds,
            report.report.addDatabaseField(u"order_lines", name, RDFieldDefinition::CurrencyType));
    }
    RDSection* groupHeader() { return report.section(RDAreaPairCode::GroupKind, true, 0); }

    EditedReport report;
    RDReportDocument* document = report.report.document;

private:
    HINSTANCE m_previousResources = nullptr;
};

} // namespace formateditortest
