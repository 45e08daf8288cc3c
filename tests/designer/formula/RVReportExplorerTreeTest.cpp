// The report structure tree on a small report: the areas in printing
// order with one-section areas shown as their section, the images of
// suppressed and hidden items, the objects' texts and looks, and the
// formatting formula leaves sorted by their titles.
#include "designer/formula/FieldFormatKinds.h"
#include "designer/formula/RVReportExplorerTree.h"
#include "designer/formula/VReportFormatFieldsTree.h"
#include "formula/names/FormatFormulaAttributes.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/objects/RDReportPartBookmark.h"
#include "tests/designer/formula/ReportStructureTreeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace structuretreetest;

namespace {

// Adds to the structure tree fixture the means to pick a section, add one, and get from a report
// object to its tree item and back.
class ReportExplorerTreeTest : public ReportStructureTreeTest {
protected:
    RDSection* section(uint32_t kind, bool header, int32_t index = 0)
    {
        return report.section(kind, header, 0, index);
    }
    // Finds the pair through its header section even when a footer is wanted, then appends: the
    // index passed is the present section count, so an area with one section gets its second at
    // index 1. An insertion that fails is reported by EXPECT, and the section is returned all the
    // same.
    RDSection* addSection(uint32_t kind, bool header)
    {
        RDAreaPair* pair = section(kind, true)->getAreaPair();
        RDSection* made = pair->createSection(header, static_cast<uint16_t>(pair->getArea(header)->getSectionCount()));
        EXPECT_EQ(report.definition().insertSection(made), Status::Ok);
        return made;
    }
    const RVReportTreeItemInfo* infoOf(const RVReportExplorerTree& explorer, HTREEITEM item) const
    {
        return explorer.getItemInfo(item);
    }
    // Steps from the first child along its siblings, so index 6 takes six steps. The result is
    // null when the parent has no children or the index lies past the last one.
    HTREEITEM childAt(HTREEITEM parent, int index) const
    {
        HTREEITEM child = tree.getChildItem(parent);
        for (int i = 0; child && i < index; ++i)
            child = tree.getNextSiblingItem(child);
        return child;
    }
    HTREEITEM itemOfObject(const RVReportExplorerTree& explorer, const void* object) const
    {
        // The search wants a place to put the index it finds. Only the info matters here, and an
        // object without an item gives null.
        int32_t index = -1;
        const RVReportTreeItemInfo* info = explorer.findItemOfObject(object, index);
        return info ? info->getTreeItem() : nullptr;
    }
};

TEST_F(ReportExplorerTreeTest, AreasFollowThePrintingOrderAndAnAreaOfOneSectionShowsOnlyItsSection)
{
    // The second page footer makes this the one area with two sections, and so the one expected to
    // appear as an area item.
    RDSection* secondFooter = addSection(RDAreaPairCode::PageKind, false);
    report.report.document->SetTitle(u"Orders");
    RVReportExplorerTree explorer(&report.definition(), tree);
    ASSERT_EQ(explorer.buildTree(nullptr), 0u);
    HTREEITEM root = explorer.getRootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(tree.getItemText(root).ToUtf8(), "Orders");
    EXPECT_EQ(infoOf(explorer, root)->getKind(), RVReportTreeItemInfo::ReportKind);

    RDGroupAreaPair* group = report.definition().getGroupAreaPair(0);
    // Six sections and, last, one area: the page footer follows the report footer. The group's
    // header and footer stand on either side of the detail section.
    const std::vector<const void*> expected = {section(RDAreaPairCode::ReportKind, true),
        section(RDAreaPairCode::PageKind, true), group->getArea(true)->getSection(0),
        section(RDAreaPairCode::DetailKind, true), group->getArea(false)->getSection(0),
        section(RDAreaPairCode::ReportKind, false), secondFooter->getArea()};
    ASSERT_EQ(tree.getChildCount(root), static_cast<int>(expected.size()));
    for (size_t index = 0; index < expected.size(); ++index) {
        const RVReportTreeItemInfo* info = infoOf(explorer, childAt(root, static_cast<int>(index)));
        ASSERT_NE(info, nullptr) << index;
        EXPECT_EQ(info->getObject(), expected[index]) << index;
        // Only the last entry, index 6 of 7, is the area with two sections. The other six must be
        // section items, with no area item above them.
        EXPECT_EQ(info->getKind(), index + 1 == expected.size() ? RVReportTreeItemInfo::AreaKind
                                                                : RVReportTreeItemInfo::SectionKind)
            << index;
    }
    // Child 6 is the page footer area found last in the loop. Its two sections hang below it, the
    // original one first and the added one second.
    HTREEITEM footerArea = childAt(root, 6);
    ASSERT_EQ(tree.getChildCount(footerArea), 2);
    EXPECT_EQ(infoOf(explorer, childAt(footerArea, 0))->getObject(), section(RDAreaPairCode::PageKind, false));
    EXPECT_EQ(infoOf(explorer, childAt(footerArea, 1))->getObject(), secondFooter);

    // Clearing keeps the root item together with its info, so exactly one info remains and it is
    // still the root's. Building again from that root must give seven children, which shows that
    // nothing of the first build was left behind or doubled.
    explorer.clearBelowRoot();
    EXPECT_EQ(tree.getChildCount(root), 0);
    ASSERT_EQ(explorer.getItemInfos().getSize(), 1);
    EXPECT_EQ(explorer.getItemInfos().getInfo(0), infoOf(explorer, root));
    ASSERT_EQ(explorer.buildTree(root), 0u);
    EXPECT_EQ(tree.getChildCount(root), static_cast<int>(expected.size()));
}

TEST_F(ReportExplorerTreeTest, SuppressedItemsTakeTheImageSixteenOnAndHiddenOnesThirtyOn)
{
    // A base other than zero makes each expected image depend on it. With 0, a tree that ignored
    // the base would pass unnoticed.
    const int32_t base = 100;
    RDSection* pageFooter = section(RDAreaPairCode::PageKind, false);
    RDSection* secondFooter = addSection(RDAreaPairCode::PageKind, false);
    RDSection* reportHeader = section(RDAreaPairCode::ReportKind, true);
    RDSection* reportFooter = section(RDAreaPairCode::ReportKind, false);
    RDSection* detail = section(RDAreaPairCode::DetailKind, true);
    // The options are a copy: they are read, changed and set back. Reading them afresh for each
    // section keeps one section's change from leaking into the next.
    RDSectionOptions options = reportHeader->getSectionOptions();
    options.visible = 0;
    ASSERT_EQ(reportHeader->setSectionOptions(options), Status::Ok);
    options = reportFooter->getSectionOptions();
    options.showArea = 0;
    ASSERT_EQ(reportFooter->setSectionOptions(options), Status::Ok);
    // The detail section gets both settings at once, to show which of the two images wins.
    options = detail->getSectionOptions();
    options.visible = 0;
    options.showArea = 0;
    ASSERT_EQ(detail->setSectionOptions(options), Status::Ok);
    // The area's options are changed in place through the reference returned, so there is no set
    // call as there is for the sections.
    pageFooter->getArea()->getAreaOptions().showArea = 0;
    RDTextObject* hiddenText = placeText(detail, RECT{0, 0, 1000, 200}, u"Gone");
    // The design format comes back as a more general type, and visibility is set on the report
    // object's own format. The cast is checked before it is used.
    auto* format = dynamic_cast<RDReportObjectFormat*>(hiddenText->getDesignObjectFormat());
    ASSERT_NE(format, nullptr);
    format->setVisible(0);
    // The line sits in the suppressed report header on purpose. Its expected image stays plain, so
    // the section's suppression is not passed on to the objects in it.
    RDLineObject* line = placeLine(reportHeader, RECT{0, 10, 1000, 10});

    RVReportExplorerTree explorer(&report.definition(), tree);
    explorer.setImageBase(base);
    ASSERT_EQ(explorer.buildTree(nullptr), 0u);
    // Each image is the base, plus the number of the item's kind, plus 16 or 30. The suppressed
    // section gives 100 + 3 + 16 = 119 and the hidden one 100 + 3 + 30 = 133. With both settings
    // suppression wins, again 119. The second footer has no setting of its own, yet takes 133 from
    // its hidden area.
    const struct {
        const char* name;
        const void* object;
        int32_t image;
    } cases[] = {
        {"the report", &report.definition(), base},
        {"suppressed section", reportHeader, base + 3 + 16},
        {"hidden section", reportFooter, base + 3 + 30},
        {"suppressed and hidden section", detail, base + 3 + 16},
        {"plain section", section(RDAreaPairCode::PageKind, true), base + 3},
        {"hidden area", pageFooter->getArea(), base + 2 + 30},
        {"section of a hidden area", secondFooter, base + 3 + 30},
        {"suppressed text", hiddenText, base + 4 + 16},
        {"line", line, base + 6},
    };
    for (const auto& c : cases) {
        // The item is looked up by its object and not by its place, so the table can list its rows
        // in any order.
        HTREEITEM item = itemOfObject(explorer, c.object);
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(imageOf(item), c.image) << c.name;
    }
}

TEST_F(ReportExplorerTreeTest, AnObjectsTextIsItsNameAndItsDetailCutAtFortyCharacters)
{
    RDSection* detail = section(RDAreaPairCode::DetailKind, true);
    const std::u16string forty(40, u'x');
    // One character outside the basic plane takes two UTF-16 units, which tells a count of
    // characters from a count of units.
    const std::u16string pair = u"\U0001F600";
    // A text over forty characters keeps 37 and gains three dots, so the detail is again forty
    // long. Forty characters holding two surrogate pairs are 42 units and still stay whole. In the
    // last row 36 letters, a pair and four letters make 41 characters: the cut falls after the
    // 37th, the pair, and does not split it.
    const struct {
        const char* name;
        std::u16string text;
        std::u16string detail;
    } cases[] = {
        {"first line without leading blanks", u"  \t Hello\r\nWorld", u"Hello"},
        {"exactly forty characters", forty, forty},
        {"forty-one characters", forty + u"y", std::u16string(37, u'x') + u"..."},
        {"surrogate pairs count as one", pair + std::u16string(38, u'x') + pair, pair + std::u16string(38, u'x') + pair},
        {"cut after a surrogate pair", std::u16string(36, u'x') + pair + u"abcd",
            std::u16string(36, u'x') + pair + u"..."},
    };
    for (const auto& c : cases) {
        RDTextObject* text = placeText(detail, RECT{0, 0, 1000, 200}, c.text.c_str());
        // The expected text starts with the name the object was really given, so the test does not
        // depend on how names are numbered.
        const std::u16string expected = std::u16string(text->getName().GetString()) + u": " + c.detail;
        EXPECT_EQ(std::u16string(RVReportExplorerTree::getObjectText(*text).GetString()), expected) << c.name;
    }
    // A field shows its table and column in braces under the same limit as a text. The long name
    // below is 46 characters with its braces, so 37 are kept and the closing brace is cut away
    // with the rest.
    RDFieldObject* field = fieldOfType(detail, u"quantity", RDFieldDefinition::NumberType);
    EXPECT_EQ(RVReportExplorerTree::getObjectText(*field).ToUtf8(),
        CString(field->getName()).ToUtf8() + ": {order_lines.quantity}");
    // Only the first 37 of a long field name.
    RDFieldObject* longField = fieldOfType(detail, u"a_column_with_a_rather_long_name", RDFieldDefinition::NumberType);
    EXPECT_EQ(RVReportExplorerTree::getObjectText(*longField).ToUtf8(),
        CString(longField->getName()).ToUtf8() + ": {order_lines.a_column_with_a_rather_l...");
    // A box has no detail, so its text is the bare name, without the colon and blank that the
    // other kinds put before theirs.
    RDBoxObject* box = placeBox(detail, RECT{0, 0, 500, 500});
    EXPECT_EQ(RVReportExplorerTree::getObjectText(*box).ToUtf8(), CString(box->getName()).ToUtf8());
}

TEST_F(ReportExplorerTreeTest, AHyperlinkIsBoldBlueAndAReportPartLinkItalicGreen)
{
    RDSection* detail = section(RDAreaPairCode::DetailKind, true);
    RDTextObject* plain = placeText(detail, RECT{0, 0, 1000, 200}, u"Plain");
    RDTextObject* linked = placeText(detail, RECT{0, 0, 1000, 200}, u"Web");
    ASSERT_TRUE(linked->setHyperlinkText(CString(u"https://example.invalid"), false));
    RDTextObject* part = placeText(detail, RECT{0, 0, 1000, 200}, u"Part");
    // The link kind is set before the bookmark is asked for, and the bookmark is checked for null
    // before an object name is written into it.
    ASSERT_EQ(part->setHyperlinkKind(RDReportObject::HyperlinkReportObject), Status::Ok);
    ASSERT_NE(part->getReportPartBookmark(), nullptr);
    part->getReportPartBookmark()->setReportObjectName(CString(u"Chart1"));
    // This text gets the report-part link first and the web address second, so that both are
    // present when the tree chooses a look.
    RDTextObject* both = placeText(detail, RECT{0, 0, 1000, 200}, u"Both");
    ASSERT_EQ(both->setHyperlinkKind(RDReportObject::HyperlinkReportObject), Status::Ok);
    both->getReportPartBookmark()->setReportObjectName(CString(u"Chart1"));
    ASSERT_TRUE(both->setHyperlinkText(CString(u"https://example.invalid"), false));

    RVReportExplorerTree explorer(&report.definition(), tree);
    ASSERT_EQ(explorer.buildTree(nullptr), 0u);
    // COLORREF holds blue in its high byte, so 0xFF0000 is blue and 0x008000 a middle green. A
    // text with both links takes the look of the hyperlink alone: bold and blue, with no italic.
    const struct {
        const char* name;
        const RDReportObject* object;
        bool bold;
        COLORREF colour;
        BYTE italic;
    } cases[] = {
        {"plain", plain, false, CLR_NONE, 0},
        {"hyperlink", linked, true, 0xFF0000, 0},
        {"report-part link", part, false, 0x008000, 1},
        {"both", both, true, 0xFF0000, 0},
    };
    for (const auto& c : cases) {
        HTREEITEM item = itemOfObject(explorer, c.object);
        ASSERT_NE(item, nullptr) << c.name;
        CSTreeCtrl::CTreeColorFont look;
        (void)tree.getItemLook(item, look);
        EXPECT_EQ(tree.isBold(item) != FALSE, c.bold) << c.name;
        EXPECT_EQ(look.color, c.colour) << c.name;
        EXPECT_EQ(look.italic, c.italic) << c.name;
    }
}

TEST_F(ReportExplorerTreeTest, FormulaLeavesFollowTheKindOfTheFieldAndAreSortedByTitle)
{
    RDSection* detail = section(RDAreaPairCode::DetailKind, true);
    RDFieldObject* number = fieldOfType(detail, u"amount", RDFieldDefinition::NumberType);
    RDFieldObject* date = fieldOfType(detail, u"shipped", RDFieldDefinition::DateType);
    RDTextObject* text = placeText(detail, RECT{0, 0, 1000, 200}, u"Title");
    // Suppress, Border Color, Font Color; Decimals is the number format's.
    for (int32_t id : {52, 48, 69})
        setObjectFormula(number, id);
    // The number field now has four formulas: three on the object itself and one in the numeric
    // part of its field format. All four are expected as leaves of the same item.
    setFieldFormula(number, RDFieldFormat::NumericSlot, 6);
    // A number format's formula is no date field's; Date Order and the
    // common format's Suppress If Duplicated are.
    setFieldFormula(date, RDFieldFormat::NumericSlot, 6);
    // Together with the numeric one above, the date field holds three formulas, and only this one
    // and the next may show up in the tree.
    setFieldFormula(date, RDFieldFormat::DateSlot, 17);
    setFieldFormula(date, RDFieldFormat::CommonSlot, 1);
    setObjectFormula(text, 49);

    VReportFormatFieldsTree explorer(&report.definition(), tree);
    ASSERT_EQ(explorer.buildTree(nullptr), 0u);
    // Keeps the order of the ids it is given and does not sort. Each list passed in must therefore
    // already be in title order.
    const auto titles = [](std::vector<int32_t> ids) {
        std::vector<std::string> texts;
        for (int32_t id : ids)
            texts.push_back(GetFormatFormulaTitle(static_cast<uint32_t>(id)).ToUtf8());
        return texts;
    };
    // The written-out titles fix both the wording and the order. The comparison after it ties the
    // same four leaves to their ids, 48, 6, 69 and 52.
    EXPECT_EQ(childTexts(itemOfObject(explorer, number)),
        (std::vector<std::string>{"Border Color", "Decimals", "Font Color", "Suppress"}));
    EXPECT_EQ(childTexts(itemOfObject(explorer, number)), titles({48, 6, 69, 52}));
    // Two leaves are expected from three formulas: id 6 in the numeric slot is left out for a date
    // field, though it is stored there.
    EXPECT_EQ(childTexts(itemOfObject(explorer, date)), titles({17, 1}));
    EXPECT_EQ(childTexts(itemOfObject(explorer, text)), titles({49}));
    // The text has a single formula, so its first child is that leaf. The leaf's info must hold
    // the very formula the object holds, compared by address.
    HTREEITEM leaf = tree.getChildItem(itemOfObject(explorer, text));
    ASSERT_NE(infoOf(explorer, leaf), nullptr);
    EXPECT_EQ(infoOf(explorer, leaf)->getKind(), RVReportTreeItemInfo::FormulaKind);
    EXPECT_EQ(infoOf(explorer, leaf)->getFormula(), text->getConditionFormula(49));
    EXPECT_EQ(imageOf(leaf), VReportFormatFieldsTree::FormulaLeafImage);
}

TEST_F(ReportExplorerTreeTest, AnAreaShownAsItsSectionListsItsFormulasUnderTheSectionSortedWithTheSections)
{
    RDSection* reportHeader = section(RDAreaPairCode::ReportKind, true);
    RDSection* pageFooter = section(RDAreaPairCode::PageKind, false);
    RDSection* secondFooter = addSection(RDAreaPairCode::PageKind, false);
    // The area's own formula is set directly, since the fixture's helpers take only sections and
    // objects. The header area has one section, so there is no area item for this formula to hang
    // under.
    RDFormulaFieldDefinition* areaFormula = conditionFormula(62);
    reportHeader->getArea()->setConditionFormula(areaFormula, 62);
    setSectionFormula(reportHeader, 68);
    setSectionFormula(reportHeader, 64);
    RDFormulaFieldDefinition* footerFormula = conditionFormula(59);
    pageFooter->getArea()->setConditionFormula(footerFormula, 59);
    setSectionFormula(secondFooter, 68);
    // An object in the same section shows that formula leaves come before the objects and are not
    // sorted in among them.
    placeText(reportHeader, RECT{0, 0, 1000, 200}, u"Heading");

    VReportFormatFieldsTree explorer(&report.definition(), tree);
    ASSERT_EQ(explorer.buildTree(nullptr), 0u);
    HTREEITEM header = itemOfObject(explorer, reportHeader);
    ASSERT_NE(header, nullptr);
    std::vector<std::string> leaves;
    // Id 62 belongs to the area, 68 and 64 to the section. They are sorted together here, so the
    // tree must merge both sources into one list instead of listing one after the other.
    for (int32_t id : {68, 62, 64})
        leaves.push_back(GetFormatFormulaTitle(static_cast<uint32_t>(id)).ToUtf8());
    std::sort(leaves.begin(), leaves.end());
    std::vector<std::string> texts = childTexts(header);
    // Three formula leaves and one text object.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3), leaves);
    // Compares only up to and including the colon, that is the object's name without its detail.
    // Without a colon, find gives npos, adding 1 wraps to 0, and the empty string fails the
    // comparison.
    EXPECT_EQ(texts[3].substr(0, 1 + texts[3].find(':')), CString(reportHeader->getObject(0)->getName()).ToUtf8() + ":");

    // This area has two sections and so an item of its own. Its formula stands there as the first
    // child, ahead of the sections, and the second footer lists nothing but its own formula.
    HTREEITEM footerArea = itemOfObject(explorer, pageFooter->getArea());
    ASSERT_NE(footerArea, nullptr);
    EXPECT_EQ(childTexts(footerArea).front(), GetFormatFormulaTitle(59).ToUtf8());
    EXPECT_EQ(childTexts(itemOfObject(explorer, secondFooter)),
        (std::vector<std::string>{GetFormatFormulaTitle(68).ToUtf8()}));
}

TEST(FieldFormatKindsTest, EachValueTypeHasTheKindOfItsFieldFormat)
{
    // The rows test both the runs and their edges: 0, 3 and 6 share kind 826, and 11 to 13 share
    // 832. The values -1 and 25, on either side of the others, give 825, as do 16 and 19.
    const struct {
        int32_t valueType;
        int32_t kind;
    } cases[] = {
        {0, 826}, {3, 826}, {6, 826}, {7, 827}, {8, 828}, {9, 829}, {10, 830}, {11, 832}, {12, 832}, {13, 832},
        {14, 834}, {15, 831}, {16, 825}, {19, 825}, {20, 834}, {24, 834}, {25, 825}, {-1, 825},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFormatKindOfValueType(c.valueType), c.kind) << c.valueType;
}

} // namespace
