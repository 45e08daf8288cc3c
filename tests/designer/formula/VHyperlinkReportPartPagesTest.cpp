// The Hyperlink page's two report-part types clicked through as a person
// would: the drill-down child's fields chosen with its buttons, the
// report object child's texts typed, a copied link pasted with Ctrl+V and
// a formula button's workshop; then the link the sheet's sample holds.
#include "automation/shared/PasteReportPartOptions.h"
#include "designer/format/ReportObjectSample.h"
#include "designer/format/VHyperlinkFormatPage.h"
#include "designer/format/VObjectPropertySheet.h"
#include "designer/formula/ReportPartLinkChildren.h"
#include "designer/formula/VHyperLinkReportPartDlgModel.h"
#include "report/objects/RDReportPartBookmark.h"
#include "tests/designer/format/FieldSheetTestSupport.h"

#include <string>
#include <vector>

namespace {

using namespace formateditortest;

// A copied report-part link for the test's length; none again after it.
class CopiedReportPart {
public:
    CopiedReportPart(const char16_t* uri, const char16_t* objectName, const char16_t* dataContext,
        const char16_t* previewDataContext)
        : m_options(PasteReportPartOptions::getInstance())
    {
        m_options->reportURI = uri;
        m_options->objectName = objectName;
        m_options->dataContext = dataContext;
        m_options->previewDataContext = previewDataContext;
    }
    ~CopiedReportPart() { m_options->prepareShutdown(); }
    CopiedReportPart(const CopiedReportPart&) = delete;
    CopiedReportPart& operator=(const CopiedReportPart&) = delete;

private:
    PasteReportPartOptions* m_options;
};

class VHyperlinkReportPartPagesTest : public FormatEditorTest {
protected:
    // A field of the outer group whose drill-down may show the inner group
    // header's fields Region, Country and City.
    RDFieldObject* groupField()
    {
        RDSection* outer = report.section(RDAreaPairCode::GroupKind, true, 0);
        RDSection* inner = report.section(RDAreaPairCode::GroupKind, true, 1);
        placeField(inner, RECT{0, 0, 1440, 240}, report.report.addFormula(u"Region", u"1"));
        placeField(inner, RECT{1600, 0, 3040, 240}, report.report.addFormula(u"Country", u"1"));
        placeField(inner, RECT{3200, 0, 4640, 240}, report.report.addFormula(u"City", u"1"));
        return placeField(outer, RECT{0, 0, 1440, 240}, report.report.addFormula(u"Area", u"1"));
    }

    // The sheet on the Hyperlink page run on `steps`: the kind the format
    // then holds and the sample's bookmark texts.
    INT_PTR run(RDReportObject* object, const std::string& steps)
    {
        VObjectPropertySheet sheet(VObjectPropertySheet::CaptionId, nullptr, object,
            VObjectPropertySheet::HyperlinkStartPage, true);
        const INT_PTR result = runModal(sheet, steps.c_str());
        ReportObjectSample* sample = sheet.getSample();
        EXPECT_NE(sample, nullptr);
        if (sample) {
            kind = sample->getObjectFormat()->getHyperlinkKindValue();
            changed = sample->isBookmarkChanged();
            if (const RDReportPartBookmark* bookmark = sample->getBookmark()) {
                uri = bookmark->getReportURI();
                objectName = bookmark->getReportObjectName();
                dataContext = bookmark->getDataContext();
            }
        }
        return result;
    }

    const ReportPartLinkChildrenInstallation children;
    uint32_t kind = 99;
    bool changed = false;
    CString uri;
    CString objectName;
    CString dataContext;
};

// The available tree: Home on the inner header's node, Right opens it,
// Down walks to its fields.
constexpr const char* firstField = "click 17124\nkey Home\nkey Right\nkey Down\n";

TEST_F(VHyperlinkReportPartPagesTest, TheDrillDownShowsTheFieldsChosenInTheirOrder)
{
    RDFieldObject* field = groupField();
    // Region added (the selection moves on to Country), Country added, then
    // moved above Region; ">" twice more on City adds it once.
    const std::string steps = std::string("click 17860\n") + firstField
        + "click 17127\nclick 17127\nclick 17069\nclick 17127\nclick 17127\nclick 1\n";
    ASSERT_EQ(run(field, steps), IDOK);
    EXPECT_EQ(kind, HyperlinkFormatValues::ReportPartDrillDown);
    EXPECT_TRUE(changed);
    EXPECT_EQ(objectName.ToUtf8(), "Country1;Region1;City1");
    EXPECT_TRUE(uri.IsEmpty());
    EXPECT_TRUE(dataContext.IsEmpty());
}

TEST_F(VHyperlinkReportPartPagesTest, RemovingFieldsLeavesTheRestAndRemoveAllLeavesNone)
{
    RDFieldObject* field = groupField();
    const std::string start = std::string("click 17860\n") + firstField;
    ASSERT_EQ(run(field, start + "click 17128\nclick 1\n"), IDOK);
    EXPECT_EQ(objectName.ToUtf8(), "Region1;Country1;City1") << ">> adds the whole node";
    // City, the last added, stays selected as it moves up, and "<" takes it out.
    ASSERT_EQ(run(field, start + "click 17127\nclick 17127\nclick 17127\nclick 17069\nclick 17129\nclick 1\n"),
        IDOK);
    EXPECT_EQ(objectName.ToUtf8(), "Region1;Country1");
    ASSERT_EQ(run(field, start + "click 17128\nclick 17130\nclick 1\n"), IDOK);
    EXPECT_TRUE(objectName.IsEmpty());
    EXPECT_EQ(kind, HyperlinkFormatValues::ReportPartDrillDown);
}

TEST_F(VHyperlinkReportPartPagesTest, CancelAfterChoosingFieldsKeepsTheObjectUnlinked)
{
    RDFieldObject* field = groupField();
    ASSERT_EQ(run(field, std::string("click 17860\n") + firstField + "click 17127\nclick 2\n"), IDCANCEL);
    EXPECT_EQ(field->getHyperlinkKind(), RDHyperlinkUndefined);
    EXPECT_EQ(field->getReportPartBookmark(), nullptr);
}

TEST_F(VHyperlinkReportPartPagesTest, ATypedObjectNameLinksAnObjectOfThisReport)
{
    RDFieldObject* field = groupField();
    ASSERT_EQ(run(field, "click 17854\nclick 17851\ntype Chart1\nclick 17852\ntype /x\nclick 1\n"), IDOK);
    EXPECT_EQ(kind, RDHyperlinkReportObject);
    EXPECT_TRUE(changed);
    EXPECT_EQ(objectName.ToUtf8(), "Chart1");
    EXPECT_EQ(dataContext.ToUtf8(), "/x");
    EXPECT_TRUE(uri.IsEmpty());
    // No object name: no link, whatever the data context says.
    ASSERT_EQ(run(field, "click 17854\nclick 17852\ntype /x\nclick 1\n"), IDOK);
    EXPECT_EQ(kind, RDHyperlinkUndefined);
    EXPECT_TRUE(objectName.IsEmpty());
    EXPECT_TRUE(dataContext.IsEmpty());
}

TEST_F(VHyperlinkReportPartPagesTest, ControlVPastesTheCopiedLinkOfAServerReport)
{
    RDFieldObject* field = groupField();
    const CopiedReportPart copied(u"LXCUID:///AbC", u"Graph1", u"", u"/\"East\"");
    ASSERT_EQ(run(field, "click 17854\nclick 17851\nkey Control+V\nclick 1\n"), IDOK);
    EXPECT_EQ(objectName.ToUtf8(), "Graph1");
    EXPECT_EQ(uri.ToUtf8(), "LXCUID:///AbC");
    EXPECT_EQ(kind, RDHyperlinkReportObjectAbsolute) << "the scheme is compared ignoring case";
}

TEST_F(VHyperlinkReportPartPagesTest, ALinkOfAnotherReportHasItsContextsFieldsMappedOntoThisReportsOwn)
{
    RDFieldObject* field = groupField();
    numberField(report.detail(), RECT{0, 0, 1440, 240}, u"quantity");
    const std::vector<ReportPartField> fields =
        VHyperLinkReportPartDlgModel::collectReportFields(*report.report.definition);
    ASSERT_FALSE(fields.empty()) << "the detail's database field is one of the report's";
    const CopiedReportPart copied(u"other.rpt", u"Graph1", u"\"/\"+{Customer.Name}", u"");
    // Paste Link clicked (the context report part) keeps the focus; Down
    // opens its menu, Down twice and Enter choose "Design View Report Part",
    // and the map dialog maps the context's field onto the first report
    // field; OK, which then has the focus, ends it.
    const std::string steps =
        "click 17854\nclick 1093\nkey Down\nkey Down\nkey Down\nkey Enter\nclick 17826\nclick 1\nclick 1\n";
    ASSERT_EQ(run(field, steps), IDOK);
    EXPECT_EQ(objectName.ToUtf8(), "Graph1");
    EXPECT_EQ(uri.ToUtf8(), "other.rpt");
    EXPECT_EQ(dataContext.ToUtf8(), "\"/\"+CStr({" + fields.front().name.ToUtf8() + "})");
    EXPECT_EQ(kind, RDHyperlinkReportObject);
}

TEST_F(VHyperlinkReportPartPagesTest, TheDataContextFormulaButtonTakesTheWorkshopsStringWithoutQuotes)
{
    RDFieldObject* field = groupField();
    const fieldsheettest::FieldSheetWorkshopInstalled workshop(report.report.fields, u"\"/East\"");
    ASSERT_EQ(run(field, "click 17854\nclick 17851\ntype Chart1\nclick 17853\nclick 1\n"), IDOK);
    EXPECT_EQ(fieldsheettest::FieldSheetWorkshop::seen.valueKind, VHyperlinkFormatPage::FormulaValueKind);
    EXPECT_EQ(fieldsheettest::FieldSheetWorkshop::seen.attributeId, VHyperlinkFormatPage::HyperlinkAttributeId);
    EXPECT_EQ(dataContext.ToUtf8(), "/East");
    EXPECT_EQ(kind, RDHyperlinkReportObject);
}

} // namespace
