// The "Another Report Object" link: texts taken from the bookmark, the
// title of the report they name, the pasting of a copied link (its fields
// mapped onto the report's when it comes from another report) and the
// texts written back.
#include "designer/formula/VHyperLinkReportPartDlgModel.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "report/objects/RDReportPartBookmark.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <gtest/gtest.h>

namespace {

using PartDlgModel = VHyperLinkReportPartDlgModel;

// What the map dialog was asked and answers.
struct PartDlgMapper {
    // False plays a cancelled dialog; the mapped lists are filled in either case.
    bool confirm = true;
    std::vector<CString> from;
    std::vector<CString> to;
    int32_t calls = 0;
    std::vector<CString> askedContext;

    // The lambda holds this object's address and reads its members when it runs, so a test may set
    // the answers after building the model, and this object must outlive every use of the
    // function. The first argument is ignored, and the context names kept are those of the latest
    // call alone.
    PartDlgModel::FieldMapper function()
    {
        return [this](const std::vector<CString>&, const std::vector<CString>& context, std::vector<CString>& mappedFrom,
                   std::vector<CString>& mappedTo) {
            ++calls;
            askedContext = context;
            mappedFrom = from;
            mappedTo = to;
            return confirm;
        };
    }
};

class VHyperLinkReportPartDlgModelTest : public ::testing::Test {
protected:
    VHyperLinkReportPartDlgModelTest()
    {
        paste.link.reportURI = u"/reports/customers.rpt";
        paste.link.objectName = u"Chart1";
        // {Customer.Name} stands here twice, so a test can see that a field is listed once but
        // replaced at both places.
        paste.link.dataContext = u"\"/\"+{Customer.Name}+\"/\"+CStr({Orders.Year})+\"/\"+{Customer.Name}";
        paste.link.previewDataContext = u"/Sales[2004]";
        paste.contextDataContext = u"/Sales[*]";
    }
    // Shares Orders.Year with the copied context but has no Customer.Name, which therefore needs a
    // partner. Three fields are enough for the context's two.
    static std::vector<ReportPartField> clientFields()
    {
        return {{u"Client.Name", ReportPartStringValueType}, {u"Orders.Year", 7}, {u"Orders.Id", 7}};
    }

    ReportPartPasteRecord paste;
    RDReportPartBookmark bookmark{nullptr, nullptr};
    PartDlgMapper mapper;
};

// With setOtherReport() left uncalled the link counts as one of this report.
// ReportPartPasteRecord::of() derives the context text from the preview text by opening up the
// index: "/Sales[2004]" becomes "/Sales[*]".
TEST_F(VHyperLinkReportPartDlgModelTest, TheContextItemOffersTheGeneralisedPreviewContext)
{
    const ReportPartPasteRecord record = ReportPartPasteRecord::of(paste.link);
    EXPECT_EQ(record.contextDataContext, CString(u"/Sales[*]"));
    // Item -1 gives the same text as the context item.
    const struct {
        int32_t item;
        const char16_t* context;
    } cases[] = {{PartDlgModel::ContextReportPartItem, u"/Sales[*]"}, {-1, u"/Sales[*]"},
        {PartDlgModel::PreviewReportPartItem, u"/Sales[2004]"}};
    for (const auto& c : cases) {
        PartDlgModel model(&record, clientFields(), true);
        model.setPasteSwitch(true);
        model.setUp(ReportPartHyperlinkRecord{});
        ASSERT_TRUE(model.paste(c.item, mapper.function())) << c.item;
        EXPECT_EQ(model.dataContext(), CString(c.context)) << c.item;
        EXPECT_EQ(model.objectName(), CString(u"Chart1"));
        // A link of this very report: the URI is cleared.
        EXPECT_TRUE(model.uri().IsEmpty());
        EXPECT_EQ(model.title(), CString(u"<Current Report>"));
    }
    // The copied data context does name fields, but neither of these two items pastes it, so there
    // is nothing to map.
    EXPECT_EQ(mapper.calls, 0);
}

// The design view item pastes the link's own data context, whose fields belong to the other
// report, so paste() has the mapper pair them with this report's fields first. The URI is kept
// here, since the object lies in another report.
TEST_F(VHyperLinkReportPartDlgModelTest, APastedContextFromAnotherReportIsMappedAndRebuilt)
{
    PartDlgModel model(&paste, clientFields(), true);
    model.setPasteSwitch(true);
    model.setOtherReport(true);
    model.setUp(ReportPartHyperlinkRecord{});
    // Three references give two names, in the order of their first appearance.
    EXPECT_EQ(model.contextFields(), std::vector<CString>({u"Customer.Name", u"Orders.Year"}));
    EXPECT_TRUE(model.contextNeedsMapping());
    EXPECT_TRUE(model.isDesignViewItemEnabled());

    // The lists are paired by index: Customer.Name goes to Client.Name, Orders.Year to itself.
    mapper.from = {u"Customer.Name", u"Orders.Year"};
    mapper.to = {u"Client.Name", u"Orders.Year"};
    ASSERT_TRUE(model.paste(PartDlgModel::DesignViewReportPartItem, mapper.function()));
    EXPECT_EQ(mapper.calls, 1);
    EXPECT_EQ(mapper.askedContext, model.contextFields());
    // Just the names inside the braces change, at both places; the separators and the CStr() call
    // stay as they were.
    EXPECT_EQ(model.dataContext(),
        CString(u"\"/\"+{Client.Name}+\"/\"+CStr({Orders.Year})+\"/\"+{Client.Name}"));
    EXPECT_EQ(model.uri(), CString(u"/reports/customers.rpt"));
    // The file cannot be opened: no title.
    EXPECT_TRUE(model.title().IsEmpty());
}

// A refused paste returns false and leaves the texts taken from the bookmark standing. The first
// block has the mapper answer no; in the second the mapping is ruled out before the mapper is
// reached.
TEST_F(VHyperLinkReportPartDlgModelTest, ACancelledOrImpossibleMappingChangesNothing)
{
    bookmark.setReportObjectName(u"Old");
    bookmark.setDataContext(u"/Old");
    const ReportPartHyperlinkRecord record{8, &bookmark, false};
    {
        PartDlgModel model(&paste, clientFields(), true);
        model.setPasteSwitch(true);
        model.setOtherReport(true);
        model.setUp(record);
        mapper.confirm = false;
        EXPECT_FALSE(model.paste(PartDlgModel::DesignViewReportPartItem, mapper.function()));
        EXPECT_EQ(model.objectName(), CString(u"Old"));
        EXPECT_EQ(model.dataContext(), CString(u"/Old"));
    }
    {
        // One report field for a context of two.
        PartDlgModel model(&paste, {{u"Client.Name", ReportPartStringValueType}}, true);
        model.setPasteSwitch(true);
        model.setOtherReport(true);
        model.setUp(record);
        // The paste switch stays on because the preview context can still be pasted; just the
        // design view item goes off.
        EXPECT_TRUE(model.isPasteEnabled());
        EXPECT_FALSE(model.isDesignViewItemEnabled());
        EXPECT_TRUE(model.isPreviewItemEnabled());
        mapper.confirm = true;
        // The first block has already used this mapper, so the count is compared with its value
        // here, not with zero. One report field cannot serve two context fields, and paste() gives
        // up without asking.
        const int32_t callsBefore = mapper.calls;
        EXPECT_FALSE(model.paste(PartDlgModel::DesignViewReportPartItem, mapper.function()));
        EXPECT_EQ(mapper.calls, callsBefore);
        EXPECT_EQ(model.dataContext(), CString(u"/Old"));
        // The preview context needs no mapping.
        EXPECT_TRUE(model.paste(PartDlgModel::PreviewReportPartItem, mapper.function()));
        EXPECT_EQ(model.dataContext(), CString(u"/Sales[2004]"));
    }
}

// A context whose fields outnumber the report's blocks pasting unless a preview context offers
// another way: "x+{A}+{B}" needs two report fields, but one will do once "/P[1]" is there. This
// holds even though setOtherReport() is not called.
TEST_F(VHyperLinkReportPartDlgModelTest, ThePasteSwitchFollowsTheCopiedLink)
{
    const struct {
        const char16_t* dataContext;
        const char16_t* preview;
        size_t reportFields;
        bool pasteable;
    } cases[] = {
        {u"", u"", 0, true},
        {u"x+{A}+{B}", u"", 2, true},
        {u"x+{A}+{B}", u"", 1, false},
        {u"x+{A}+{B}", u"/P[1]", 1, true},
        {u"{A}", u"", 0, true},
    };
    for (const auto& c : cases) {
        ReportPartPasteRecord record;
        record.link.dataContext = c.dataContext;
        record.link.previewDataContext = c.preview;
        // The same field repeated, as it is the number of fields that the cases vary.
        std::vector<ReportPartField> fields(c.reportFields, ReportPartField{u"F", 7});
        PartDlgModel model(&record, fields, true);
        model.setPasteSwitch(true);
        model.setUp(ReportPartHyperlinkRecord{});
        EXPECT_EQ(model.isPasteEnabled(), c.pasteable) << CString(c.dataContext).ToUtf8() << " " << c.reportFields;
        // The preview item needs both the switch and a preview text; an empty literal begins with
        // its terminating zero, so *c.preview is 0 for it.
        EXPECT_EQ(model.isPreviewItemEnabled(), c.pasteable && *c.preview != 0);
    }
    // A null record means that no link was copied: the switch cannot turn pasting on, and paste()
    // returns false.
    PartDlgModel withoutLink(nullptr, clientFields(), true);
    withoutLink.setPasteSwitch(true);
    withoutLink.setUp(ReportPartHyperlinkRecord{});
    EXPECT_FALSE(withoutLink.isPasteEnabled());
    EXPECT_FALSE(withoutLink.paste(PartDlgModel::ContextReportPartItem, mapper.function()));
}

// The record's kind decides whether setUp() reads the bookmark: 6 and 7 leave the model empty,
// while 11 takes the texts of the same bookmark. applyToBookmark() returns 1 and sets the changed
// flag when it had something to write, and 0 when the texts already agree.
TEST_F(VHyperLinkReportPartDlgModelTest, SetUpTakesAReportPartBookmarkAndApplyWritesChanges)
{
    bookmark.setReportURI(u"LXCUID:///AbC12");
    bookmark.setReportObjectName(u"Chart1");
    bookmark.setDataContext(u"/Sales");
    for (uint32_t kind : {6u, 7u}) {
        PartDlgModel model(nullptr, {}, true);
        model.setUp(ReportPartHyperlinkRecord{kind, &bookmark, false});
        EXPECT_TRUE(model.objectName().IsEmpty()) << kind;
    }
    ReportPartHyperlinkRecord record{11, &bookmark, false};
    PartDlgModel model(nullptr, {}, true);
    model.setUp(record);
    EXPECT_EQ(model.uri(), CString(u"LXCUID:///AbC12"));
    EXPECT_EQ(model.objectName(), CString(u"Chart1"));
    EXPECT_EQ(model.dataContext(), CString(u"/Sales"));
    EXPECT_TRUE(model.title().IsEmpty());
    EXPECT_EQ(model.applyToBookmark(record), 0);
    EXPECT_FALSE(record.changed);

    model.setDataContext(u"/Sales[2004]");
    EXPECT_EQ(model.applyToBookmark(record), 1);
    EXPECT_TRUE(record.changed);
    EXPECT_EQ(bookmark.getDataContext(), CString(u"/Sales[2004]"));

    // No object name: the other two are emptied with it.
    model.setObjectName(u"");
    // The model was last given "/Sales[2004]" as its context, so this checks that a link without
    // an object name leaves no remains in the bookmark. The second call then finds nothing more to
    // write.
    EXPECT_EQ(model.applyToBookmark(record), 1);
    EXPECT_TRUE(bookmark.getReportURI().IsEmpty());
    EXPECT_TRUE(bookmark.getDataContext().IsEmpty());
    EXPECT_EQ(model.applyToBookmark(record), 0);
}

TEST_F(VHyperLinkReportPartDlgModelTest, TheReportFieldsAreTheRecurringFieldsInUse)
{
    // The groups' formulas are constant, so not listed.
    reporttest::EditedReport report(1);
    report.report.addDatabaseField(u"Customer", u"Name", ReportPartStringValueType)->addUse();
    report.report.addDatabaseField(u"Orders", u"Amount", 7)->addUse();
    // Has no addUse() call, unlike the two before it, and so stays out of the list.
    report.report.addDatabaseField(u"Orders", u"Unused", 7);
    const std::vector<ReportPartField> fields = PartDlgModel::collectReportFields(report.definition());
    std::vector<CString> names;
    std::vector<int32_t> types;
    for (const ReportPartField& field : fields) {
        names.push_back(field.name);
        types.push_back(field.valueType);
    }
    // Names are written as table, dot, field, in the order the fields were added; the types below
    // run parallel to them.
    EXPECT_EQ(names, std::vector<CString>({u"Customer.Name", u"Orders.Amount"}));
    EXPECT_EQ(types, std::vector<int32_t>({ReportPartStringValueType, 7}));
}

} // namespace
