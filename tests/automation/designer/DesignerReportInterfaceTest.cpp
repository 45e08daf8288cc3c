// The designer report interface as a host reaches it: every report answers
// IDReport with one part that shares the report's identity, and a document
// without a report definition answers E_POINTER, its out-parameters
// untouched.
#include "tests/automation/designer/DesignerReportFixture.h"

#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IDReport.h"
#include "typelib/Lumora/IReport.h"

#include <gtest/gtest.h>

namespace {

using DesignerReportInterfaceTest = DesignerReportFixture;

TEST_F(DesignerReportInterfaceTest, AnOpenedReportAnswersOneDesignerPartWithTheReportsIdentity)
{
    // QueryInterface hands out a counted reference, so each pointer got here is adopted: the
    // ComPtr releases it without adding one of its own.
    IDReport* again = nullptr;
    ASSERT_EQ(report->QueryInterface(IID_IDReport, reinterpret_cast<void**>(&again)), S_OK);
    const auto second = ComPtr<IDReport>::adopt(again);
    EXPECT_EQ(second.get(), designerReport.get());
    IUnknown* identity = nullptr;
    ASSERT_EQ(designerReport->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    const auto held = ComPtr<IUnknown>::adopt(identity);
    IUnknown* reportIdentity = nullptr;
    ASSERT_EQ(report->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&reportIdentity)), S_OK);
    const auto reportHeld = ComPtr<IUnknown>::adopt(reportIdentity);
    EXPECT_EQ(held.get(), reportHeld.get());
    IReport* back = nullptr;
    ASSERT_EQ(designerReport->QueryInterface(IID_IReport, reinterpret_cast<void**>(&back)), S_OK);
    EXPECT_EQ(ComPtr<IReport>::adopt(back).get(), report.get());
}

TEST_F(DesignerReportInterfaceTest, ANewReportHasNothingToUndo)
{
    VARIANT_BOOL can = -1;
    BSTR description = SysAllocString(u"left over");
    // canUndo writes null over the pointer and does not free the string it held. This second copy
    // is what the test frees afterwards.
    BSTR held = description;
    ASSERT_EQ(designerReport->canUndo(&can, &description), S_OK);
    EXPECT_EQ(can, 0);
    EXPECT_EQ(description, nullptr);
    SysFreeString(held);
    EXPECT_EQ(designerReport->canUndo(nullptr, &description), E_POINTER);
}

TEST_F(DesignerReportInterfaceTest, ADocumentWithoutADefinitionAnswersEPointerAndTouchesNoOutParameter)
{
    // Made on the heap and let go through ExternalRelease, never through delete. The designer part
    // is released first, while its document still stands.
    auto* bare = new RDReportDocument;
    ASSERT_EQ(bare->getReportDefinition(), nullptr);
    IDReport* designer = nullptr;
    ASSERT_EQ(bare->queryInterfaceAndActivate(IID_IDReport, reinterpret_cast<void**>(&designer)), S_OK);
    // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a write of either answer would
    // show. The null description could not reveal a null being written, so the flag carries the
    // check for untouched parameters.
    VARIANT_BOOL can = 7;
    BSTR description = nullptr;
    EXPECT_EQ(designer->canUndo(&can, &description), E_POINTER);
    EXPECT_EQ(can, 7);
    EXPECT_EQ(designer->performUndo(), E_POINTER);
    designer->Release();
    bare->ExternalRelease();
}

} // namespace
