// What a report format style places and formats with the real kinds: the
// page header's report title and print date, the page number, the
// "Grand Total:" label, the group name fields, and the looks of the
// styled objects.
#include "tests/objects/styles/ReportStyleTestSupport.h"

#include "foundation/fonts/LogicalFont.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/objects/formats/fieldformats/EnglishDefaultFormats.h"
#include "tests/objects/formats/objectformats/NewObjectFormatsInstalled.h"

using namespace styletest;

namespace {

using Side = RDAdornmentTypeInterface::Side;

// The field objects of the section showing a special field of `kind`.
std::vector<RDReportObject*> specialFields(RDSection* section, uint32_t kind)
{
    std::vector<RDReportObject*> found;
    for (int32_t i = 0; i < section->getObjectCount(); ++i) {
        RDReportObject* object = section->getObject(i);
        RDFieldDefinitionInterface* field = object->isFieldObject() ? object->getFieldDefinition() : nullptr;
        if (field && field->getSpecialVarKind() == kind)
            found.push_back(object);
    }
    return found;
}

bool onGuideline(const RDReportObject& object, const RDGuideline* guideline)
{
    return object.findGuidelineConnection(guideline) != nullptr;
}

// The horizontal guideline the object rests on; none.
const RDGuideline* rowOf(const RDReportObject& object)
{
    for (int32_t i = 0; i < object.getConnections().getSize(); ++i) {
        const RDGuideline* guideline = object.getConnections().connection(i)->getGuideline();
        if (guideline && guideline->isHorizontal())
            return guideline;
    }
    return nullptr;
}

// Where the aligned columns start: the first vertical guideline's place;
// the left edge when the report has no columns.
int32_t columnsStart(const RDReportDefinition& definition)
{
    const RDGuideline* first = definition.getVerticalGuidelineAt(0);
    return first ? first->getPosition() : 0;
}

void giveTitle(EditedReport& report, const char16_t* title)
{
    RDReportDocument* document = report.report.document;
    ASSERT_TRUE(document->getSummaryInfo() || document->newSummaryInfo());
    ASSERT_TRUE(document->getSummaryInfo()->setTitle(CString(title)));
}

TEST_F(ReportStyleTest, TheTitleAndPrintDateGoOnThePageHeadersFirstTwoGuidelines)
{
    for (int32_t style : {RDReportStyle::Standard, RDReportStyle::Table, RDReportStyle::MaroonTealBox}) {
        SCOPED_TRACE(style);
        EditedReport report;
        giveTitle(report, u"Quarterly Sales");
        RDSection* pageHeader = report.section(RDAreaPairCode::PageKind, true);
        report.definition().setReportStyle(style);
        ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);

        std::vector<RDReportObject*> titles = specialFields(pageHeader, RDReportStyle::ReportTitleKind);
        ASSERT_EQ(titles.size(), 1u);
        RDReportObject* title = titles.front();
        EXPECT_TRUE(onGuideline(*title, pageHeader->getGuidelineAt(0)));
        // Alone on their guidelines, title and date go to the start of the
        // columns, which the group name fields make in these styles but
        // the table's; without columns they stay at the left edge, the
        // title moved right as far as a border would reach past it.
        const int32_t start = columnsStart(report.definition());
        EXPECT_EQ(start == 0, style == RDReportStyle::Table);
        if (start == 0) {
            EXPECT_EQ(title->getOuterBounds().left, 0);
        } else {
            EXPECT_EQ(title->getBounds().left, start);
        }
        ASSERT_NE(title->getTextFont(), nullptr);
        EXPECT_EQ(title->getTextFont()->getWeight(), RDReportStyle::StyledWeight);
        EXPECT_EQ(title->getTextFont()->getSize(), RDReportStyle::ReportTitleHeight);
        EXPECT_EQ(title->getTextFont()->getUnderline(), 0);
        EXPECT_EQ(title->getDesignObjectFormat()->getHorizontalAlignment(),
            style == RDReportStyle::Table ? RDReportStyle::CentredAlignment : RDReportStyle::DefaultAlignment);
        const RDAdornmentTypeInterface& border = borderOf(*title);
        bool boxed = style == RDReportStyle::MaroonTealBox;
        EXPECT_EQ(border.getLineStyle(Side::Left), boxed ? 1u : 0u);
        EXPECT_EQ(border.getLineStyle(Side::Bottom), boxed ? 1u : 0u);
        EXPECT_EQ(border.hasDropShadow(), boxed);
        if (boxed) {
            EXPECT_EQ(border.getBorderLineColour(), RDReportStyle::Teal);
        }

        std::vector<RDReportObject*> dates = specialFields(pageHeader, RDReportStyle::PrintDateKind);
        ASSERT_EQ(dates.size(), 1u);
        EXPECT_TRUE(onGuideline(*dates.front(), pageHeader->getGuidelineAt(1)));
        EXPECT_EQ(dates.front()->getBounds().left, start);
    }
}

TEST_F(ReportStyleTest, AReportWithoutATitleLosesItsTitleField)
{
    EditedReport report;
    giveTitle(report, u"Inventory");
    RDSection* pageHeader = report.section(RDAreaPairCode::PageKind, true);
    ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
    ASSERT_EQ(specialFields(pageHeader, RDReportStyle::ReportTitleKind).size(), 1u);
    // Applied again, the fields already there are reused, not doubled.
    ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
    EXPECT_EQ(specialFields(pageHeader, RDReportStyle::ReportTitleKind).size(), 1u);
    EXPECT_EQ(specialFields(pageHeader, RDReportStyle::PrintDateKind).size(), 1u);
    giveTitle(report, u"");
    ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
    EXPECT_TRUE(specialFields(pageHeader, RDReportStyle::ReportTitleKind).empty());
    EXPECT_EQ(specialFields(pageHeader, RDReportStyle::PrintDateKind).size(), 1u);
}

// The fields a style places start as a new field object does: the new
// object and border format and the default field format of their type.
TEST_F(ReportStyleTest, AStylesNewFieldsTakeTheNewObjectFormatsOfTheirType)
{
    const EnglishDefaultFormats english;
    const NewObjectFormatsInstalled installed(RDFieldDefinitionInterface::DateType);
    VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    ASSERT_NE(settings, nullptr);
    RDFieldFormat stored;
    stored.getCommonFormat().setUseSystemDefaults(0);
    stored.getCommonFormat().setSuppressIfDuplicated(1);
    settings->storeDefaults(stored, RDFieldDefinitionInterface::DateType);
    EditedReport report;
    giveTitle(report, u"Inventory");
    RDSection* pageHeader = report.section(RDAreaPairCode::PageKind, true);
    ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
    const std::vector<RDReportObject*> dates = specialFields(pageHeader, RDReportStyle::PrintDateKind);
    ASSERT_EQ(dates.size(), 1u);
    ASSERT_EQ(dates.front()->getFieldDefinition()->getValueType(), RDFieldDefinitionInterface::DateType);
    NewObjectFormatsInstalled::expectFormatsOf(*dates.front(), true);
    const auto* date = dynamic_cast<const RDFieldObject*>(dates.front());
    ASSERT_NE(date, nullptr);
    const auto* format = dynamic_cast<const RDFieldFormat*>(date->getDesignFieldFormat());
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->getCommonFormat().getSuppressIfDuplicated(), 1);
    const std::vector<RDReportObject*> titles = specialFields(pageHeader, RDReportStyle::ReportTitleKind);
    ASSERT_EQ(titles.size(), 1u);
    NewObjectFormatsInstalled::expectFormatsOf(*titles.front(), false);
}

TEST_F(ReportStyleTest, ThePageNumberRestsOnThePageFootersLastGuidelineInItsColour)
{
    for (int32_t style : {RDReportStyle::Standard, RDReportStyle::RedBlueBorder}) {
        SCOPED_TRACE(style);
        EditedReport report;
        RDSection* pageFooter = report.section(RDAreaPairCode::PageKind, false);
        snapToGuidelines(pageFooter);
        report.definition().changeSectionHeight(pageFooter, 900, true);
        ASSERT_NE(pageFooter->addGuideline(300), nullptr);
        RDGuideline* last = pageFooter->addGuideline(600);
        report.definition().setReportStyle(style);
        ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
        std::vector<RDReportObject*> numbers = specialFields(pageFooter, RDReportStyle::PageNumberKind);
        ASSERT_EQ(numbers.size(), 1u);
        EXPECT_TRUE(onGuideline(*numbers.front(), last));
        auto* field = dynamic_cast<RDFieldObject*>(numbers.front());
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->getFontColour()->getColour(),
            style == RDReportStyle::RedBlueBorder ? RDReportStyle::Navy : RDReportStyle::Black);
    }
}

// The label stays only beside summaries, and only in the styles that show it.
TEST_F(ReportStyleTest, TheGrandTotalLabelGoesWhereTheStyleHasNone)
{
    for (int32_t style = 0; style <= RDReportStyle::LastStyle; ++style) {
        for (bool withSummary : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "style " << style << (withSummary ? ", summary" : ""));
            EditedReport report;
            RDSummaryFieldDefinition* summary = addSummary(report);
            RDSection* footer = report.section(RDAreaPairCode::ReportKind, false);
            CString text;
            ASSERT_TRUE(text.LoadString(RDReportStyle::GrandTotalLabelId));
            RDTextObject* label = placeText(footer, RECT{0, 0, 900, 200}, text);
            placeText(footer, RECT{0, 300, 900, 500}, u"Grand Total");
            if (withSummary)
                placeField(footer, RECT{1200, 0, 2100, 200}, summary);
            report.definition().setReportStyle(style);
            ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
            bool kept = withSummary && style != 2 && style != 3 && style != 4 && style != 6;
            EXPECT_EQ(footer->getReportObjectIndex(label) >= 0, kept);
            // The footer gets its guidelines from its objects before the
            // separators are drawn: the summary rests on one, and the
            // breaking styles draw their line under it.
            bool separated = withSummary && style != 0 && style != 3 && style != 4;
            EXPECT_EQ(footer->getObjectCount(), (kept ? 2 : 1) + (withSummary ? 1 : 0) + (separated ? 1 : 0));
        }
    }
}

// Beside summaries on a guideline, the label is made when missing, in bold
// with the style's border; a style without it takes it away again.
TEST_F(ReportStyleTest, TheGrandTotalLabelIsMadeBesideTheSummariesAndGoesAgain)
{
    EditedReport report;
    RDSummaryFieldDefinition* summary = addSummary(report);
    RDSection* footer = report.section(RDAreaPairCode::ReportKind, false);
    report.definition().changeSectionHeight(footer, 900, true);
    ASSERT_NE(footer->addGuideline(250), nullptr);
    RDGuideline* totals = footer->addGuideline(500);
    RDReportObject* total = placeField(footer, RECT{2400, 300, 3600, 500}, summary, totals);
    CString text;
    ASSERT_TRUE(text.LoadString(RDReportStyle::GrandTotalLabelId));
    auto findLabel = [&]() -> RDReportObject* {
        for (int32_t i = 0; i < footer->getObjectCount(); ++i) {
            CString shown;
            if (footer->getObject(i)->getPlainText(shown) && shown == text)
                return footer->getObject(i);
        }
        return nullptr;
    };

    report.definition().setReportStyle(RDReportStyle::Standard);
    ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
    RDReportObject* label = findLabel();
    ASSERT_NE(label, nullptr);
    // Beside the summary, on the guideline the footer's rebuilt guidelines
    // give the two.
    ASSERT_NE(rowOf(*label), nullptr);
    EXPECT_EQ(rowOf(*label), rowOf(*total));
    // The group name fields, 4800 wide, make the report's one column. The
    // first alignment stretches it to 7200, centred at 2040, and gives it
    // the label, the row's object of the smaller centre; the second
    // stretches it to 8970 at 1155 and gives it the summary, whose centre
    // is the smaller now, and the label stays where the first put it.
    EXPECT_EQ(label->getBounds().left, 2040);
    EXPECT_EQ(total->getBounds().left, 1155);
    EXPECT_EQ(columnsStart(report.definition()), 1155);
    ASSERT_NE(label->getTextFont(), nullptr);
    EXPECT_EQ(label->getTextFont()->getWeight(), RDReportStyle::StyledWeight);
    EXPECT_EQ(borderOf(*label).getLineStyle(Side::Bottom), RDAdornmentTypeInterface::DoubleLine);
    // The report footer's summary takes the double line under it too.
    EXPECT_EQ(borderOf(*footer->getObject(0)).getLineStyle(Side::Bottom), RDAdornmentTypeInterface::DoubleLine);

    report.definition().setReportStyle(RDReportStyle::TrailingBreak);
    ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
    EXPECT_EQ(findLabel(), nullptr);
}

// The styles that name their groups put the group's field on the second
// guideline of the group header and footer (the lower of the two the style
// gives a section without any); the table styles do not. The header's
// field, alone in the fullest group row, makes the report's one column,
// and the column alignment puts the footer's in it too.
TEST_F(ReportStyleTest, GroupNameFieldsGoOnTheSecondGuidelineOfEachGroupSection)
{
    for (int32_t style : {RDReportStyle::Standard, RDReportStyle::Shading, RDReportStyle::Table}) {
        SCOPED_TRACE(style);
        EditedReport report(1);
        RDSection* header = report.section(RDAreaPairCode::GroupKind, true, 0);
        RDSection* footer = report.section(RDAreaPairCode::GroupKind, false, 0);
        const RDGroupOptions& options = report.definition().getGroupAreaPair(0)->getGroupOptions();
        // The group's name field, or its condition field without one.
        RDFieldDefinitionInterface* named =
            options.getGroupNameField() ? options.getGroupNameField() : options.getConditionField();
        report.definition().setReportStyle(style);
        ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
        for (RDSection* section : {header, footer}) {
            std::vector<RDReportObject*> names;
            for (int32_t i = 0; i < section->getObjectCount(); ++i) {
                if (section->getObject(i)->getFieldDefinition() == named)
                    names.push_back(section->getObject(i));
            }
            if (style == RDReportStyle::Table) {
                EXPECT_TRUE(names.empty());
                continue;
            }
            ASSERT_EQ(names.size(), 1u);
            EXPECT_TRUE(onGuideline(*names.front(), section->getMaxGuideline()));
            EXPECT_EQ(names.front()->getBounds().left, columnsStart(report.definition()));
            EXPECT_TRUE(names.front()->findGuidelineConnection(report.definition().getVerticalGuidelineAt(0)));
            ASSERT_NE(names.front()->getTextFont(), nullptr);
            EXPECT_EQ(names.front()->getTextFont()->getWeight(), RDReportStyle::StyledWeight);
        }
    }
}

// A summary in the first group's footer and one in the second's, as each
// style draws them.
TEST_F(ReportStyleTest, SummariesTakeTheBordersAndColoursOfTheirStyleAndGroup)
{
    struct Case {
        int32_t style;
        int32_t group;
        uint32_t top;
        uint32_t bottom;
        bool shadow;
        uint32_t textColour;
    };
    using namespace RDReportStyle;
    for (const Case& entry : {Case{Standard, 0, 1, 1, false, Black}, Case{Standard, 1, 1, 0, false, Black},
             Case{LeadingBreak, 0, 0, 1, false, Black}, Case{LeadingBreak, 1, 1, 0, false, Black},
             Case{ExecutiveLeadingBreak, 1, 1, 1, true, Black}, Case{RedBlueBorder, 0, 0, 1, false, Navy},
             Case{MaroonTealBox, 0, 1, 1, true, Navy}, Case{MaroonTealBox, 1, 1, 1, true, Teal},
             Case{Table, 1, 0, 0, false, Black}}) {
        SCOPED_TRACE(::testing::Message() << "style " << entry.style << ", group " << entry.group);
        EditedReport report;
        RDSummaryFieldDefinition* summary = addSummary(report);
        RDSection* footer = report.section(RDAreaPairCode::GroupKind, false, entry.group);
        report.definition().changeSectionHeight(footer, 900, true);
        RDGuideline* totals = footer->addGuideline(250);
        ASSERT_NE(footer->addGuideline(600), nullptr);
        RDFieldObject* object = placeField(footer, RECT{3000, 50, 4200, 250}, summary, totals);
        report.definition().setReportStyle(entry.style);
        ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
        const RDAdornmentTypeInterface& border = borderOf(*object);
        EXPECT_EQ(border.getLineStyle(Side::Top), entry.top);
        EXPECT_EQ(border.getLineStyle(Side::Bottom), entry.bottom);
        EXPECT_EQ(border.hasDropShadow(), entry.shadow);
        EXPECT_EQ(object->getFontColour()->getColour(), entry.textColour);
        EXPECT_EQ(object->getTextFont()->getWeight(), StyledWeight);
        // The summary joined the group name's guideline, the section's
        // second, in the styles that name their groups (the footer's
        // guidelines are rebuilt from its objects since, with the two on
        // one of them).
        const RDGroupOptions& options = report.definition().getGroupAreaPair(entry.group)->getGroupOptions();
        const RDFieldDefinitionInterface* named =
            options.getGroupNameField() ? options.getGroupNameField() : options.getConditionField();
        const RDReportObject* name = nullptr;
        for (int32_t i = 0; i < footer->getObjectCount(); ++i) {
            if (footer->getObject(i)->getFieldDefinition() == named)
                name = footer->getObject(i);
        }
        EXPECT_EQ(name != nullptr, entry.style != Table);
        if (name) {
            EXPECT_EQ(rowOf(*object), rowOf(*name));
            EXPECT_NE(rowOf(*object), nullptr);
        }
    }
}

TEST_F(ReportStyleTest, TheShadingStyleShadesItsObjectsSilver)
{
    EditedReport report(1);
    RDSection* header = report.section(RDAreaPairCode::GroupKind, true, 0);
    report.definition().setReportStyle(RDReportStyle::Shading);
    ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
    ASSERT_GT(header->getObjectCount(), 0);
    for (int32_t i = 0; i < header->getObjectCount(); ++i) {
        const RDAdornmentTypeInterface& border = borderOf(*header->getObject(i));
        EXPECT_EQ(border.getBackgroundColour(), RDReportStyle::Silver);
        EXPECT_TRUE(border.hasDropShadow());
    }
}

// A static picture beside the page header's text pushes the text's
// guideline down: below the picture by the guideline's own spacing and a
// line, two lines but in the standard and drop-table styles.
TEST_F(ReportStyleTest, PageHeaderPicturesPushTheTextGuidelineBelowThem)
{
    for (int32_t style : {RDReportStyle::Standard, RDReportStyle::LeadingBreak, RDReportStyle::DropTable}) {
        SCOPED_TRACE(style);
        EditedReport report;
        RDSection* pageHeader = report.section(RDAreaPairCode::PageKind, true);
        report.definition().changeSectionHeight(pageHeader, 1200, true);
        RDGuideline* text = pageHeader->addGuideline(300);
        RDTextObject* heading = placeText(pageHeader, RECT{0, 100, 1500, 300}, u"Heading", text);
        auto* item = new RDOleItem(report.report.document);
        item->setItemType(OT_STATIC);
        auto* picture = new RDOleObject(pageHeader, item);
        pageHeader->addObject(picture);
        picture->setBounds(RECT{2000, 0, 3000, 900});
        int32_t lines = style == RDReportStyle::LeadingBreak ? 2 : 1;
        int32_t target = picture->getOuterBounds().bottom + 300 + lines * RDReportStyle::DefaultLineHeight;
        report.definition().setReportStyle(style);
        ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
        // The heading, resting on the guideline by its bottom, went with
        // it; the page header's guidelines, rebuilt from its objects since,
        // hold it by its baseline.
        EXPECT_EQ(heading->getBounds().bottom, target);
        ASSERT_NE(rowOf(*heading), nullptr);
        EXPECT_EQ(rowOf(*heading)->getPosition(), heading->getBounds().top + heading->getLineOffset());
        EXPECT_EQ(picture->getBounds().top, 0);
    }
}

// A report of the wizard whose groups keep their own layout: its group
// footers print exactly when they hold objects, and no group name is
// placed.
TEST_F(ReportStyleTest, TheGroupLayoutWizardsFootersPrintWhenTheyHoldObjects)
{
    EditedReport report;
    report.definition().setCreationWizardKind(RDReportStyle::GroupLayoutWizardKind);
    RDSection* empty = report.section(RDAreaPairCode::GroupKind, false, 0);
    RDSection* filled = report.section(RDAreaPairCode::GroupKind, false, 1);
    placeText(filled, RECT{0, 0, 900, 200}, u"Subtotal");
    RDSectionOptions hidden = filled->getSectionOptions();
    hidden.setVisible(0);
    ASSERT_EQ(filled->setSectionOptions(hidden), Status::Ok);
    ASSERT_TRUE(empty->isShown());
    report.definition().setReportStyle(RDReportStyle::Standard);
    ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
    EXPECT_FALSE(empty->isShown());
    EXPECT_TRUE(filled->isShown());
    EXPECT_EQ(empty->getObjectCount(), 0);
    EXPECT_EQ(filled->getObjectCount(), 1);
}

} // namespace
