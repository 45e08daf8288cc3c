// The Hyperlink page of an object's Format Editor clicked through as a
// person would, and the hyperlink it leaves in the format the sheet turns
// into its command.
#include "designer/format/VHyperlinkFormatPage.h"

#include "designer/format/ReportObjectSample.h"
#include "designer/format/VObjectPropertySheet.h"
#include "tests/designer/format/FormatEditorTestSupport.h"

namespace {

using namespace formateditortest;

class VHyperlinkFormatPageTest : public FormatEditorTest {
protected:
    // The sheet on the Hyperlink page run on `steps`; the kind and text the
    // page wrote.
    INT_PTR runHyperlinkSheet(RDReportObject* object, const char* steps)
    {
        VObjectPropertySheet sheet(VObjectPropertySheet::CaptionId, nullptr, object,
            VObjectPropertySheet::HyperlinkStartPage, true);
        const INT_PTR result = runModal(sheet, steps);
        const RDReportObjectFormat* format = sheet.getSample() ? sheet.getSample()->getObjectFormat() : nullptr;
        EXPECT_NE(format, nullptr);
        if (format) {
            kind = format->getHyperlinkKindValue();
            text = format->getHyperlinkTextValue();
            linked = format->carries(RDReportObjectFormatInstance::HyperlinkBit);
        }
        return result;
    }

    uint32_t kind = 99;
    CString text;
    bool linked = false;
};

TEST_F(VHyperlinkFormatPageTest, AWebsiteWithoutMoreTypedStoresAnEmptyWebsiteLink)
{
    RDFieldObject* field = numberField(report.detail(), RECT{0, 0, 1440, 240}, u"Linked");
    ASSERT_EQ(runHyperlinkSheet(field, "click 1005\nclick 1\n"), IDOK);
    EXPECT_TRUE(linked);
    EXPECT_EQ(kind, HyperlinkFormatValues::Website);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(VHyperlinkFormatPageTest, ATypedAddressIsStoredAndCancelStoresNothing)
{
    RDFieldObject* field = numberField(report.detail(), RECT{0, 0, 1440, 240}, u"Linked");
    ASSERT_EQ(runHyperlinkSheet(field, "click 1005\nclick 1010\nkey End\ntype example.com\nclick 1\n"), IDOK);
    EXPECT_EQ(kind, HyperlinkFormatValues::Website);
    EXPECT_EQ(text, u"http://example.com");
    ASSERT_EQ(runHyperlinkSheet(field, "click 1006\nclick 2\n"), IDCANCEL);
    EXPECT_EQ(kind, HyperlinkFormatValues::NoHyperlink);
}

} // namespace
