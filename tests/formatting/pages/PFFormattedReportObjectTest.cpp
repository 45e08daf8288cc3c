// The formatted object base: counted formats, insets and the continuation's
// place, the split at the page end and its state, reading order, and the
// border drawn with open edges where a split object continues.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFHyperlinks.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "objects/formats/RDObjectFormatsInstallation.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "tests/formatting/pages/FormattedObjectProbe.h"
#include "tests/foundation/drawing/PortTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using pagestest::ObjectProbe;

// All four sides get the same style. The border comes back with no use counted; setBorder takes
// the first one, so an object given the border also frees it when it goes.
RDAdornmentTypeInstance* makeBorder(int32_t style, int32_t mode, uint16_t shadow)
{
    auto* border = new RDAdornmentTypeInstance;
    border->setLeftLineStyle(style);
    border->setRightLineStyle(style);
    border->setTopLineStyle(style);
    border->setBottomLineStyle(style);
    border->setBorderMode(mode);
    border->setHasDropShadow(shadow);
    return border;
}

// One row is a border and the state of a split. The last member is passed to setCloseAtPageBreak,
// where 1 means that the edges at a page break stay open.
struct InsetCase {
    const char* name;
    int32_t style;
    int32_t mode;
    uint16_t shadow;
    uint16_t continued;
    uint16_t continues;
    uint16_t openAtBreak;
};

class ObjectInsetTest : public ::testing::TestWithParam<InsetCase> {};

TEST_P(ObjectInsetTest, InsetsFollowTheBorderAndOpenSides)
{
    const InsetCase& c = GetParam();
    // Neither a report object nor a section is needed: the insets come from the border, the object
    // format and the two continuation flags alone.
    ObjectProbe object(nullptr, nullptr, RECT{100, 200, 1100, 700});
    RDAdornmentTypeInstance* border = makeBorder(c.style, c.mode, c.shadow);
    object.setBorder(border);
    object.getObjectFormat()->setCloseAtPageBreak(c.openAtBreak);
    object.continuedFromPreviousPage = c.continued;
    object.continuesOnNextPage = c.continues;
    // Outside the object: the gap and the line's extent; inside it the
    // border takes nothing of the bounds; a shadow adds 60 at the bottom.
    const bool lined = c.style != RDAdornmentTypeInstance::NoLine;
    // A line takes up its gap and its extent outside the bounds. In the other mode, or without a
    // line, this part is 0.
    const int32_t outside = c.mode == RDAdornmentTypeInstance::OutsideMode && lined
        ? border->getGap() + border->getLineExtent(c.style)
        : 0;
    // A shadow without a line still keeps the border's gap, but only at the bottom; the top inset
    // stays 0 in that case.
    const int32_t shadowGap = c.mode == RDAdornmentTypeInstance::OutsideMode && !lined && c.shadow ? border->getGap() : 0;
    // An edge is open only when both hold: the object was cut there and the format leaves cut
    // edges open. Either one alone changes nothing, as the rows "continuedClosed" and
    // "openButWhole" show.
    const int32_t expectedTop = c.continued && c.openAtBreak ? 0 : outside;
    // An open bottom drops everything, the 60 twips of the shadow included.
    const int32_t expectedBottom = c.continues && c.openAtBreak ? 0 : outside + shadowGap + (c.shadow ? 60 : 0);
    EXPECT_EQ(object.topInset(), expectedTop);
    EXPECT_EQ(object.bottomInset(), expectedBottom);

    // Starts at 1 so that format is seen to clear it.
    uint16_t discard = 1;
    ASSERT_EQ(object.format(discard, 5000, 5000, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, 0), 0u);
    EXPECT_EQ(discard, 0);
    EXPECT_EQ(object.formatted, 1);
    // An object continued from the page before begins at the top of its section, just below its
    // top inset. Otherwise it keeps its own y of 200.
    EXPECT_EQ(object.y, c.continued ? expectedTop : 200);
}

INSTANTIATE_TEST_SUITE_P(Borders, ObjectInsetTest,
    ::testing::Values(InsetCase{"none", RDAdornmentTypeInstance::NoLine, 0, 0, 0, 0, 0},
        InsetCase{"single", RDAdornmentTypeInstance::SingleLine, 0, 0, 0, 0, 0},
        InsetCase{"double", RDAdornmentTypeInstance::DoubleLine, 0, 0, 0, 0, 0},
        InsetCase{"shadow", RDAdornmentTypeInstance::SingleLine, 0, 1, 0, 0, 0},
        InsetCase{"shadowOnly", RDAdornmentTypeInstance::NoLine, 0, 1, 0, 0, 0},
        InsetCase{"inside", RDAdornmentTypeInstance::SingleLine, 1, 0, 0, 0, 0},
        InsetCase{"continuedOpen", RDAdornmentTypeInstance::SingleLine, 0, 0, 1, 1, 1},
        InsetCase{"continuedClosed", RDAdornmentTypeInstance::DoubleLine, 0, 0, 1, 1, 0},
        InsetCase{"openButWhole", RDAdornmentTypeInstance::SingleLine, 0, 0, 0, 0, 1}),
    [](const ::testing::TestParamInfo<InsetCase>& info) { return std::string(info.param.name); });

TEST(ObjectFormatsTest, CopiesTakeUsesAndDestructionReleasesThem)
{
    auto* border = makeBorder(RDAdornmentTypeInstance::SingleLine, 0, 0);
    // The test's own use. It lets the count still be read after both objects are gone.
    border->addUse();
    auto original = std::make_unique<ObjectProbe>(nullptr, nullptr, RECT{0, 0, 10, 10});
    original->setBorder(border);
    RDReportObjectFormatInstance* format = original->getObjectFormat();
    format->addUse();
    // One use is the test's and one the object's. The format is counted in the same way: the
    // object had it from the start and the test added a use.
    EXPECT_EQ(border->getUseCount(), 2);
    EXPECT_EQ(format->getUseCount(), 2);
    // A copy shares the border and the format and takes a use of each, so both counts go from 2 to
    // 3. A change made through one object is then seen through the other.
    std::unique_ptr<PFFormattedReportObjectBase> copy(original->clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getBorder(), border);
    EXPECT_EQ(border->getUseCount(), 3);
    EXPECT_EQ(format->getUseCount(), 3);
    // The same pointer again changes nothing.
    copy->setBorder(border);
    EXPECT_EQ(border->getUseCount(), 3);
    original.reset();
    copy.reset();
    // Back to the test's own use: each object gave back exactly what it took. The two releases
    // below are the last ones.
    EXPECT_EQ(border->getUseCount(), 1);
    EXPECT_EQ(format->getUseCount(), 1);
    format->releaseUse();
    border->releaseUse();
}

TEST(ObjectFormatsTest, EffectiveFormatsComeFromTheReportObject)
{
    // Called before the report object is made, because the test then needs its design format to be
    // an RDReportObjectFormat.
    installObjectFormatMakers();
    RDReportObject reportObject(nullptr);
    ASSERT_NE(reportObject.getDesignObjectFormat(), nullptr);
    auto* design = dynamic_cast<RDReportObjectFormat*>(reportObject.getDesignObjectFormat());
    ASSERT_NE(design, nullptr);
    // These two design values are what the formatted object must show later: 0 here lets it be
    // split, and 1 below leaves its border open at a page break.
    design->setKeepObjectTogether(0);
    design->setCloseAtPageBreak(1);
    reportObject.setTopLeft(POINT{300, 450});
    reportObject.setWidth(900);
    reportObject.setHeight(240);

    // The bounds start as a single twip at the origin, so the values checked later can only come
    // from the design geometry.
    ObjectProbe object(&reportObject, nullptr, RECT{0, 0, 1, 1});
    // The probe starts with a format of its own. It is taken away because a format already present
    // is kept and not worked out from the design.
    object.setObjectFormat(nullptr);
    ASSERT_EQ(object.placeAtDesignGeometry(nullptr), 0u);
    ASSERT_NE(object.getObjectFormat(), nullptr);
    EXPECT_TRUE(object.isBorderOpenAtPageBreak());
    EXPECT_TRUE(object.canSplit());
    EXPECT_NE(object.getBorder(), nullptr);
    EXPECT_EQ(object.getBounds().left, 300);
    EXPECT_EQ(object.getBounds().top, 450);
    // The right edge is left plus width, 300 + 900, and the bottom is top plus height, 450 + 240.
    EXPECT_EQ(object.getBounds().right, 1200);
    EXPECT_EQ(object.getBounds().bottom, 690);
    // A format already resolved is kept; the border is resolved again.
    auto* kept = new RDReportObjectFormatInstance;
    object.setObjectFormat(kept);
    ASSERT_EQ(object.computeEffectiveFormats(nullptr, 0, 0), 0u);
    EXPECT_EQ(object.getObjectFormat(), kept);
    object.setObjectFormat(nullptr);
    object.setBorder(nullptr);
}

// A row says whether the next page has a record to write to, how much was shown on earlier pages,
// and the two settings that each forbid a split.
struct SplitCase {
    const char* name;
    bool nextPage;
    int32_t shownBefore; // -1: no record for this page
    uint16_t keepTogether;
    uint16_t noSplit;
};

class ObjectSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ObjectSplitTest, TheCutLeavesItsStateForTheNextPage)
{
    const SplitCase& c = GetParam();
    RDReportObject reportObject;
    // The object reaches from 400 to 2400. With the space ending at 1500, 1500 - 400 = 1100 twips
    // of it stay on this page in each row.
    ObjectProbe object(&reportObject, nullptr, RECT{0, 400, 500, 2400});
    object.getObjectFormat()->setKeepObjectTogether(c.keepTogether);
    object.noSplit = c.noSplit;
    // Either setting is enough to forbid a split. Fitting does not ask for this answer: the rows
    // "keptTogether" and "noSplit" are cut just like the others, so a caller has to ask first.
    EXPECT_EQ(object.canSplit(), c.keepTogether == 0 && c.noSplit == 0);

    PFPageStartInfo thisPage;
    PFPageStartInfo nextPage;
    if (c.shownBefore >= 0) {
        ASSERT_EQ(thisPage.addObjectState(new PFFormattedReportObjectState(&reportObject, c.shownBefore)), 0u);
    }
    uint16_t fits = 0;
    ASSERT_EQ(object.fitIntoSpaceLeft(fits, POINT{9000, 1500}, c.shownBefore >= 0 ? &thisPage : nullptr,
                  c.nextPage ? &nextPage : nullptr, 0, nullptr),
        0u);
    EXPECT_EQ(fits, 1);
    EXPECT_EQ(object.height, 1100);
    // Without a record for the next page the height is still cut, but the object is not marked as
    // continuing and no state is written.
    EXPECT_EQ(object.continuesOnNextPage, c.nextPage ? 1 : 0);
    PFFormattedReportObjectState* state = nextPage.findObjectState(&reportObject);
    if (!c.nextPage) {
        EXPECT_EQ(state, nullptr);
        return;
    }
    ASSERT_NE(state, nullptr);
    // The state adds up what all pages have shown so far: with 800 shown before it is 800 + 1100 =
    // 1900. No record for this page, -1 in the table, counts as 0.
    EXPECT_EQ(state->heightShown, std::max(c.shownBefore, 0) + 1100);
}

INSTANTIATE_TEST_SUITE_P(Cuts, ObjectSplitTest,
    ::testing::Values(SplitCase{"firstPage", true, -1, 0, 0}, SplitCase{"continued", true, 800, 0, 0},
        SplitCase{"noNextRecord", false, 300, 0, 0}, SplitCase{"keptTogether", true, -1, 1, 0},
        SplitCase{"noSplit", true, 0, 0, 1}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(ObjectSplitStateTest, ASecondSplitReplacesTheFirstState)
{
    RDReportObject reportObject;
    RDReportObject other;
    ObjectProbe object(&reportObject, nullptr, RECT{0, 100, 500, 3000});
    ObjectProbe neighbour(&other, nullptr, RECT{600, 100, 900, 3000});
    PFPageStartInfo nextPage;
    uint16_t fits = 0;
    ASSERT_EQ(neighbour.fitIntoSpaceLeft(fits, POINT{9000, 1000}, nullptr, &nextPage, 0, nullptr), 0u);
    // The first cut leaves 2000 - 100 = 1900 twips, the second 1200 - 100 = 1100. The state holds
    // the last value, not the sum of both cuts.
    ASSERT_EQ(object.fitIntoSpaceLeft(fits, POINT{9000, 2000}, nullptr, &nextPage, 0, nullptr), 0u);
    ASSERT_EQ(object.fitIntoSpaceLeft(fits, POINT{9000, 1200}, nullptr, &nextPage, 0, nullptr), 0u);
    // One state per report object: cutting the same object again adds none, and the neighbour's
    // state stays as it was.
    EXPECT_EQ(nextPage.getObjectStateCount(), 2);
    EXPECT_EQ(nextPage.findObjectState(&reportObject)->heightShown, 1100);
    EXPECT_EQ(nextPage.findObjectState(&other)->heightShown, 900);
}

struct ObjectOrderCase {
    const char* name;
    POINT first;
    POINT second;
    bool firstBefore;
};

class ObjectReadingOrderTest : public ::testing::TestWithParam<ObjectOrderCase> {};

// A smaller y comes first, a smaller x decides within one row, and for two objects at the same
// place the one added first comes first.
TEST_P(ObjectReadingOrderTest, ByRowThenColumnThenAdding)
{
    const ObjectOrderCase& c = GetParam();
    // Both objects must be in the same section, because the order of adding, which settles a tie,
    // comes from there.
    PFFormattedSection section(nullptr, 0);
    auto* first = new ObjectProbe(nullptr, &section, RECT{c.first.x, c.first.y, c.first.x + 10, c.first.y + 10});
    auto* second
        = new ObjectProbe(nullptr, &section, RECT{c.second.x, c.second.y, c.second.x + 10, c.second.y + 10});
    ASSERT_EQ(section.addObject(first), 0u);
    ASSERT_EQ(section.addObject(second), 0u);
    EXPECT_EQ(first->isBefore(*second), c.firstBefore);
    EXPECT_EQ(second->isAfter(*first), c.firstBefore);
    // Exactly one of the two is before the other, even at the same place, so the order never
    // leaves a pair undecided.
    EXPECT_EQ(second->isBefore(*first), !c.firstBefore);
}

INSTANTIATE_TEST_SUITE_P(Positions, ObjectReadingOrderTest,
    ::testing::Values(ObjectOrderCase{"higher", {500, 100}, {0, 200}, true}, ObjectOrderCase{"lower", {0, 300}, {900, 200}, false},
        ObjectOrderCase{"leftOnOneRow", {100, 200}, {400, 200}, true}, ObjectOrderCase{"rightOnOneRow", {700, 200}, {400, 200}, false},
        ObjectOrderCase{"samePlace", {100, 200}, {100, 200}, true}),
    [](const ::testing::TestParamInfo<ObjectOrderCase>& info) { return std::string(info.param.name); });

TEST(ObjectHitTest, TheContentRectangleIncludesTheBorder)
{
    ObjectProbe object(nullptr, nullptr, RECT{1000, 1000, 2000, 1500});
    object.setBorder(makeBorder(RDAdornmentTypeInstance::SingleLine, 0, 0));
    const RECT content = object.computeContentRect();
    // The border's gap and line lie outside the bounds, so the content rectangle starts left of
    // 1000.
    EXPECT_LT(content.left, 1000);
    // Left belongs to the rectangle and bottom does not: the point on the left edge hits, one twip
    // further left misses, and a point exactly on the bottom misses too.
    EXPECT_TRUE(object.hitTest(POINT{content.left, 1200}));
    EXPECT_FALSE(object.hitTest(POINT{content.left - 1, 1200}));
    EXPECT_FALSE(object.hitTest(POINT{1500, content.bottom}));
}

TEST(ObjectHyperlinkTest, TheBaseRecordIsEmptyWithNoCentre)
{
    ObjectProbe object(nullptr, nullptr, RECT{0, 0, 10, 10});
    PFHyperlinkInfo info;
    // The record is filled with leftovers first, so the checks show that the base clears it and
    // does not merely leave it alone.
    info.text = u"left over";
    info.kind = 3;
    info.centreX = 12;
    ASSERT_EQ(object.getHyperlinkText(0, 0, 0, info), 0u);
    EXPECT_TRUE(info.text.IsEmpty());
    EXPECT_EQ(info.kind, 0u);
    // The lowest 32-bit value stands for "no centre"; 0 could not, as it is a possible position.
    EXPECT_EQ(info.centreX, static_cast<int32_t>(0x80000000));
    EXPECT_EQ(info.centreY, static_cast<int32_t>(0x80000000));
    uint32_t level = 9;
    CString path(u"x");
    // The level and the path are reset in the same way, with status 0: having nothing to drill
    // into is not a failure.
    ASSERT_EQ(object.getDrillDownInfo(0, 0, level, path, 0), 0u);
    EXPECT_EQ(level, 0u);
    EXPECT_TRUE(path.IsEmpty());
}

// 96 dpi: 15 twips a pixel. The object spans pixels 20..80 across and
// 20..60 down; a single line of width 30 lies outside the gap.
struct OpenEdgeCase {
    // A row gives the split state and says which of the two horizontal lines must then be drawn.
    const char* name;
    uint16_t continued;
    uint16_t continues;
    uint16_t openAtBreak;
    bool topLine;
    bool bottomLine;
};

class ObjectBorderDrawingTest : public ::testing::TestWithParam<OpenEdgeCase> {};

TEST_P(ObjectBorderDrawingTest, SplitObjectsLeaveTheirCutEdgesOpen)
{
    const OpenEdgeCase& c = GetParam();
    porttest::Canvas canvas(100, 80);
    ASSERT_TRUE(canvas.ready());
    CSPort port(&canvas.dc());
    // Divided by 15, the bounds 300 to 1200 and 300 to 900 give the pixels named above.
    ObjectProbe object(nullptr, nullptr, RECT{300, 300, 1200, 900});
    object.fill = RGB(0, 0, 255);
    RDAdornmentTypeInstance* border = makeBorder(RDAdornmentTypeInstance::SingleLine, 0, 0);
    // 30 twips are 2 pixels. With the gap of 2 pixels the line begins 4 pixels outside the object:
    // at 16 on the left and top, and up to 64 at the bottom.
    border->setLineWidth(30);
    border->setBorderColor(RGB(255, 0, 0));
    object.setBorder(border);
    object.getObjectFormat()->setCloseAtPageBreak(c.openAtBreak);
    object.continuedFromPreviousPage = c.continued;
    object.continuesOnNextPage = c.continues;
    ASSERT_EQ(object.drawWithBorder(port, nullptr, 0, 0, 0), 0u);
    const RECT ink = canvas.inkBounds({0, 0, 100, 80});
    // The line is 2 pixels beyond a gap of 2 pixels on a lined side; the
    // fill reaches the object's edge on an open one.
    EXPECT_EQ(ink.top, c.topLine ? 16 : 20) << c.name;
    EXPECT_EQ(ink.bottom, c.bottomLine ? 64 : 60) << c.name;
    // The left side is lined in each row: only the top and bottom edges can be open.
    EXPECT_EQ(ink.left, 16);
    EXPECT_EQ(canvas.pixel(50, 40), RGB(0, 0, 255));
    // Pixel row 17 lies within the line, which covers rows 16 and 17.
    if (c.topLine) {
        EXPECT_EQ(canvas.pixel(50, 17), RGB(255, 0, 0));
    }
    // The border is as it was after the draw.
    EXPECT_EQ(border->getTopLineStyle(), RDAdornmentTypeInstance::SingleLine);
    EXPECT_EQ(border->getBottomLineStyle(), RDAdornmentTypeInstance::SingleLine);
    // The object itself is drawn once, whichever edges are open.
    ASSERT_EQ(object.drawnAt.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Splits, ObjectBorderDrawingTest,
    ::testing::Values(OpenEdgeCase{"whole", 0, 0, 1, true, true}, OpenEdgeCase{"continued", 1, 0, 1, false, true},
        OpenEdgeCase{"continues", 0, 1, 1, true, false}, OpenEdgeCase{"middle", 1, 1, 1, false, false},
        OpenEdgeCase{"closedAtBreaks", 1, 1, 0, true, true}),
    [](const ::testing::TestParamInfo<OpenEdgeCase>& info) { return std::string(info.param.name); });

TEST(ObjectVisibilityTest, AnInvisibleObjectDrawsNothing)
{
    porttest::Canvas canvas(100, 80);
    ASSERT_TRUE(canvas.ready());
    CSPort port(&canvas.dc());
    ObjectProbe object(nullptr, nullptr, RECT{300, 300, 1200, 900});
    object.setBorder(makeBorder(RDAdornmentTypeInstance::SingleLine, 0, 0));
    object.getObjectFormat()->setVisible(0);
    EXPECT_TRUE(object.isSuppressed());
    // Skipping an invisible object counts as success, and its border is left out together with its
    // content.
    ASSERT_EQ(object.drawWithBorder(port, nullptr, 0, 0, 0), 0u);
    EXPECT_TRUE(object.drawnAt.empty());
    const RECT ink = canvas.inkBounds({0, 0, 100, 80});
    // With nothing painted the ink rectangle is empty, that is, its left is not less than its
    // right.
    EXPECT_GE(ink.left, ink.right);
}

TEST(ObjectLinkTextsTest, TheHyperlinkComesFromTheEffectiveFormatResolvedInTheReportFolder)
{
    struct Case {
        bool hasFormat;
        uint32_t kind;
        const char* link;
        const char* reportPath;
        const char* expected;
    };
    // Only a link of kind 2 that starts with "./" is resolved, against the folder of the report:
    // "./help.html" beside "/srv/reports/sales.lxr" becomes "/srv/reports/help.html". A link with
    // "../", another kind or an empty report path leaves the text as it is, and an object without
    // a format gives an empty text.
    const Case cases[] = {
        {true, 2, "./help.html", "/srv/reports/sales.lxr", "/srv/reports/help.html"},
        {true, 2, "../keys.html", "/srv/reports/sales.lxr", "../keys.html"},
        {true, 0, "./help.html", "/srv/reports/sales.lxr", "./help.html"},
        {true, 2, "./help.html", "", "./help.html"},
        {false, 2, "./help.html", "/srv/reports/sales.lxr", ""},
    };
    for (const Case& c : cases) {
        ObjectProbe object(nullptr, nullptr, RECT{0, 0, 10, 10});
        if (c.hasFormat) {
            object.getObjectFormat()->setHyperlinkKindValue(c.kind);
            object.getObjectFormat()->setHyperlinkTextValue(CString::FromUtf8(c.link));
        } else {
            // The probe starts with a format, so the case without one has to remove it.
            object.setObjectFormat(nullptr);
        }
        EXPECT_EQ(object.resolveHyperlinkText(CString::FromUtf8(c.reportPath)).ToUtf8(), c.expected)
            << c.link << " " << c.kind;
    }
}

TEST(ObjectLinkTextsTest, TheToolTipIsWrittenOnlyWhenAFormulaGivesIt)
{
    installObjectFormatMakers();
    struct Case {
        const char* formulaText; // none: no formula attached
        const char* value;
        const char* expected;
    };
    // Without a formula, or with an empty one, the value is not written even though it is "Shown".
    // With a formula the value is written; an empty value gives way to the formula's text, and a
    // value equal to the object's name gives nothing.
    const Case cases[] = {
        {nullptr, "Shown", ""},
        {"", "Shown", ""},
        {"{Orders.Note}", "Shown", "Shown"},
        {"{Orders.Note}", "", "{Orders.Note}"},
        {"{Orders.Note}", "Tip1", ""}, // the object's own name
    };
    for (const Case& c : cases) {
        RDReportObject reportObject(nullptr);
        ASSERT_TRUE(reportObject.setName(u"Tip1"));
        auto* design = dynamic_cast<RDReportObjectFormat*>(reportObject.getDesignObjectFormat());
        ASSERT_NE(design, nullptr);
        // A formula of no field manager: the test owns it.
        std::unique_ptr<RDFormulaFieldDefinition> owned;
        RDFormulaFieldDefinition* formula = nullptr;
        if (c.formulaText) {
            owned = std::make_unique<RDFormulaFieldDefinition>();
            formula = owned.get();
            formula->setFormulaText(CString::FromUtf8(c.formulaText), 0);
            // The formula is attached to the design format, while the value below is set on the
            // effective format. The answer needs both.
            design->attachFormula(RDReportObjectFormat::ToolTipSlot, formula);
        }
        ObjectProbe object(&reportObject, nullptr, RECT{0, 0, 10, 10});
        object.getObjectFormat()->setToolTipValue(CString::FromUtf8(c.value));
        EXPECT_EQ(object.getToolTipTextForArchive().ToUtf8(), c.expected) << (c.formulaText ? c.formulaText : "-");
        if (formula) {
            // The formula is destroyed before the report object at the end of the loop body, so it
            // is detached here; otherwise the design format would keep a pointer to a formula that
            // is gone.
            design->attachFormula(RDReportObjectFormat::ToolTipSlot, nullptr);
        }
    }
    // Without a report object there is nothing to ask.
    ObjectProbe loose(nullptr, nullptr, RECT{0, 0, 10, 10});
    EXPECT_TRUE(loose.getToolTipTextForArchive().IsEmpty());
}

} // namespace

namespace {

// The first five members after the name are not all inputs: grid, subreport, visibility and the
// counted-only flag are set, and the last three are the expected answers.
struct SectionFormatterAnswerCase {
    const char* name;
    bool grid;
    bool subreportObject;
    uint16_t visible;
    uint16_t countedOnly;
    bool plain;
    bool blank;
    bool fullyFormatted;
};

// A report object that says it is a subreport.
class SubreportObjectDouble : public RDReportObject {
public:
    bool isSubreportObject() const override { return true; }
};

} // namespace

TEST(ObjectSectionFormatterAnswersTest, TheBaseAnswersWhatTheSectionFormatterAsks)
{
    // A grid or a subreport is not plain, an object that is not visible is blank, and one that is
    // only counted is not fully formatted. Each row changes one thing against the first.
    const SectionFormatterAnswerCase cases[] = {
        {"plainShown", false, false, 1, 0, true, false, true},
        {"plainHidden", false, false, 0, 0, true, true, true},
        {"gridProbe", true, false, 1, 0, false, false, true},
        {"subreport", false, true, 1, 0, false, false, true},
        {"countedOnly", false, false, 1, 1, true, false, false},
    };
    for (const SectionFormatterAnswerCase& c : cases) {
        RDReportObject plain;
        SubreportObjectDouble subreport;
        // The cast gives both branches the same pointer type, which the conditional operator needs
        // here.
        ObjectProbe object(c.subreportObject ? static_cast<RDReportObject*>(&subreport) : &plain, nullptr,
            RECT{0, 100, 500, 600});
        object.grid = c.grid;
        object.getObjectFormat()->setVisible(c.visible);
        uint16_t discard = 1;
        ASSERT_EQ(object.format(discard, 9000, 9000, nullptr, nullptr, nullptr, nullptr, 1, nullptr, 0, 0), 0u)
            << c.name;
        EXPECT_EQ(discard, 0) << c.name;
        // Set after format, so the last row differs from the first by this flag alone: an object
        // that format has handled still does not count as fully formatted.
        object.countedOnly = c.countedOnly;
        EXPECT_EQ(object.isPlainObject(), c.plain) << c.name;
        EXPECT_EQ(object.isBlank(), c.blank) << c.name;
        EXPECT_EQ(object.isFullyFormatted(), c.fullyFormatted) << c.name;
        // The base has no further piece and never asks for a refresh, whatever the row sets.
        EXPECT_EQ(object.nextPiece(), nullptr) << c.name;
        EXPECT_FALSE(object.needsRefresh()) << c.name;
    }
}

TEST(ObjectSectionFormatterAnswersTest, TheBaseSplitCutsAtTheSpaceAndKeepsIt)
{
    struct Case {
        const char* name;
        int32_t top;
        int32_t available;
        int32_t height;
        int32_t shown;
    };
    // The height left is the space less the object's top: 400 - 100 = 300, and 1000 - 0 = 1000.
    // Both are shorter than the object's 2000, so each row really cuts.
    const Case cases[] = {
        {"nearTheTop", 100, 400, 300, 300},
        {"atTheTop", 0, 1000, 1000, 1000},
    };
    for (const Case& c : cases) {
        RDReportObject reportObject;
        ObjectProbe object(&reportObject, nullptr, RECT{0, c.top, 500, c.top + 2000});
        PFPageStartInfo nextPage;
        SIZE available{9000, c.available};
        uint16_t placed = 0;
        ASSERT_EQ(object.split(placed, available, nullptr, &nextPage, 1, nullptr), 0u) << c.name;
        EXPECT_EQ(placed, 1) << c.name;
        // The space is passed by reference, but the base does not reduce it. A caller must not
        // take it as the space left after the object.
        EXPECT_EQ(available.cy, c.available) << c.name;
        EXPECT_EQ(object.height, c.height) << c.name;
        ASSERT_NE(nextPage.findObjectState(&reportObject), nullptr) << c.name;
        EXPECT_EQ(nextPage.findObjectState(&reportObject)->heightShown, c.shown) << c.name;
    }
}

TEST(ObjectSectionFormatterAnswersTest, DesignGeometryAndPortAreTakenAsGiven)
{
    installObjectFormatMakers();
    RDReportObject reportObject(nullptr);
    reportObject.setTopLeft(POINT{120, 360});
    reportObject.setWidth(700);
    reportObject.setHeight(250);
    ObjectProbe object(&reportObject, nullptr, RECT{0, 0, 1, 1});
    // Gives the same bounds as the design: right 120 + 700 = 820 and bottom 360 + 250 = 610.
    ASSERT_EQ(object.initializeGeometry(nullptr), 0u);
    EXPECT_EQ(object.getBounds().left, 120);
    EXPECT_EQ(object.getBounds().top, 360);
    EXPECT_EQ(object.getBounds().right, 820);
    EXPECT_EQ(object.getBounds().bottom, 610);
    // A port without a device is enough, since nothing is drawn and only its address is compared.
    CSPort port;
    object.setPort(&port);
    EXPECT_EQ(object.drawingPort, &port);
    // A copy points to the same port as the object it came from, so the port has to outlive both.
    ObjectProbe copy(object);
    EXPECT_EQ(copy.drawingPort, &port);
    object.setObjectFormat(nullptr);
    object.setBorder(nullptr);
    copy.setObjectFormat(nullptr);
    copy.setBorder(nullptr);
    // Without a report object there is no design geometry to take, and the call answers with a
    // failure status.
    ObjectProbe orphan(nullptr, nullptr, RECT{0, 0, 1, 1});
    EXPECT_NE(orphan.initializeGeometry(nullptr), 0u);
}
