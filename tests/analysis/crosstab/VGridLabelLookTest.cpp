// The saved-look stream: a label's border, font and text and a cell
// field's colour and highlighting written from one cross-tab come back on
// the new objects of another; a damaged stream is refused and changes
// nothing.
#include "analysis/crosstab/VGridLabelLook.h"

#include "analysis/crosstab/RDCrossTabColumn.h"
#include "analysis/crosstab/RDCrossTabRow.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/HighlightingItemList.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "foundation/object/CSArchive.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextObject.h"
#include "tests/analysis/crosstabobject/CrossTabTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Two grids built the same way: a look is written from an object in before and read onto its
// counterpart in after.
class VGridLabelLookTest : public crosstabtest::CrossTabReport {
protected:
    // The base is set up first because makeGrid relies on what it provides.
    void SetUp() override
    {
        CrossTabReport::SetUp();
        before = makeGrid();
        after = makeGrid();
    }
    // One row grouping, one column grouping and one summary give the column at index 1 and the
    // cell at (1, 1) that the helpers below look up.
    RDCrossTabObject* makeGrid()
    {
        RDCrossTabObject* grid = make();
        EXPECT_NE(grid, nullptr);
        RDCrossTabDefinition& definition = *grid->getCrossTabDefinition();
        EXPECT_EQ(definition.addRowGrouping(country), Status::Ok);
        EXPECT_EQ(definition.addColumnGrouping(region), Status::Ok);
        EXPECT_EQ(definition.addSummary(amount, 0, nullptr, 0, 0, 0), Status::Ok);
        return grid;
    }
    // Gives null where the total label is not a text object, so tests check the result before use.
    static RDTextObject* totalLabel(RDCrossTabObject* grid)
    {
        return dynamic_cast<RDTextObject*>(grid->getCrossTabDefinition()->column(1)->getTotalLabel());
    }
    // Null stands for two cases: no cell at (1, 1), or a summary object that is not a field
    // object.
    static RDFieldObject* cellField(RDCrossTabObject* grid)
    {
        RDGridCell* cell = grid->getCell(1, 1);
        return cell ? dynamic_cast<RDFieldObject*>(cell->getSummaryObject(0)) : nullptr;
    }
    RDFieldManager* fields() const { return dynamic_cast<RDFieldManager*>(report.definition->getFieldManager()); }
    // Refers to the object's own border. A test that wants a different one copies it, changes the
    // copy and sets that.
    static const RDAdornmentType& borderOf(const RDReportObject& object)
    {
        return *dynamic_cast<const RDAdornmentType*>(object.getAdornmentType());
    }
    static CString textOf(const RDTextObject& object)
    {
        CString text;
        object.getText(text, true);
        return text;
    }

    RDCrossTabObject* before = nullptr;
    RDCrossTabObject* after = nullptr;
};

TEST_F(VGridLabelLookTest, ATotalLabelsBorderFontTextAndLineOptionsComeBackOnANewLabel)
{
    RDTextObject* label = totalLabel(before);
    ASSERT_NE(label, nullptr);
    RDAdornmentType border(borderOf(*label), false);
    border.setLeftLineStyle(2);
    border.setBackColor(0x00FF00);
    ASSERT_EQ(label->setAdornmentType(border), Status::Ok);
    LogicalFont* serif = report.definition->getFontManager()->getFont(u"Liberation Serif", 0x20, 2, 280, 0, 0, 0, 700);
    ASSERT_NE(serif, nullptr);
    ASSERT_EQ(label->replaceText(u"Grand"), Status::Ok);
    ASSERT_TRUE(label->setFont(serif));
    label->setMaxNumberOfLines(3);
    label->setSuppressIfDuplicated(true);
    label->setSize(SIZE{2000, 400});

    // The first lambda writes the stream; read() later runs another over the same bytes, which
    // have to be taken in the order they were written.
    reporttest::LegacyBytes bytes([&](CSArchive& archive) {
        return VGridLabelLook::writeTextObjectLook(archive, *label);
    });
    RDTextObject* fresh = totalLabel(after);
    ASSERT_NE(fresh, nullptr);
    // Makes sure that the new label does not say "Grand" already, or the comparison after reading
    // would prove nothing.
    ASSERT_NE(textOf(*fresh), CString(u"Grand"));
    ASSERT_EQ(bytes.read([&](CSArchive& archive) {
        return VGridLabelLook::readTextObjectLook(archive, fields(), *fresh);
    }), Status::Ok);

    EXPECT_EQ(borderOf(*fresh).getLeftLineStyle(), 2);
    EXPECT_EQ(borderOf(*fresh).getBackColor(), 0x00FF00u);
    EXPECT_EQ(textOf(*fresh), CString(u"Grand"));
    ASSERT_NE(fresh->getFont(), nullptr);
    EXPECT_EQ(fresh->getFont()->getFace()->getName(), CString(u"Liberation Serif"));
    // 700 is the weight asked for when the font was fetched, so the font comes back with its
    // weight as well as its face.
    EXPECT_EQ(fresh->getFont()->getWeight(), 700);
    EXPECT_EQ(fresh->getMaxNumberOfLines(), 3);
    EXPECT_EQ(fresh->getSuppressIfDuplicated(), 1);
    // This option was not set on the source. Checking it beside the one that was set shows that
    // the two are not mixed up in the stream.
    EXPECT_EQ(fresh->getSuppressBlankEmbeddedFieldLines(), 0);
    EXPECT_EQ(fresh->getWidth(), 2000);
    EXPECT_EQ(fresh->getHeight(), 400);
    // The new label holds a text of its own.
    EXPECT_NE(fresh->getTextDefinition(), label->getTextDefinition());
    // A count of 1 means that nothing else shares the text, so a later edit of this label cannot
    // change another.
    EXPECT_EQ(fresh->getTextDefinition()->getUseCount(), 1);
}

TEST_F(VGridLabelLookTest, ACellFieldsColourAndHighlightingComeBackAndNoItemsReadBackAsAnEmptyList)
{
    RDFieldObject* field = cellField(before);
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->setTextColour(0x0000FF), Status::Ok);
    auto* item = new CurrentFieldHighlightingItem();
    // The code and the colour are set to values that can be told apart from each other and from
    // the field's own text colour, 0x0000FF.
    item->operatorCode = 4;
    item->fontColour = 0x00FFFF;
    ASSERT_EQ(field->addHighlightingItem(item), Status::Ok);
    RDFieldObject* fresh = cellField(after);
    ASSERT_NE(fresh, nullptr);

    reporttest::LegacyBytes withItem([&](CSArchive& archive) {
        return VGridLabelLook::writeFieldObjectLook(archive, *field);
    });
    ASSERT_EQ(withItem.read([&](CSArchive& archive) {
        return VGridLabelLook::readFieldObjectLook(archive, fields(), *fresh);
    }), Status::Ok);
    EXPECT_EQ(fresh->getFontColour()->getColour(), 0x0000FFu);
    // The new field had no item added by the test, so the single item found here came from the
    // stream.
    ASSERT_EQ(fresh->getHighlightingItemList().getSize(), 1);
    EXPECT_EQ(fresh->getHighlightingItemList().item(0)->operatorCode, 4);
    EXPECT_EQ(fresh->getHighlightingItemList().item(0)->fontColour, 0x00FFFFu);

    // A field without items writes a count of 0, and reading it empties
    // the list the object had.
    RDFieldObject* plain = cellField(after);
    // The plain field is the same object as fresh and still holds the item read above, so the list
    // has to go from one item to none.
    reporttest::LegacyBytes withoutItems([&](CSArchive& archive) {
        return VGridLabelLook::writeFieldObjectLook(archive, *cellField(makeGrid()));
    });
    ASSERT_EQ(withoutItems.read([&](CSArchive& archive) {
        return VGridLabelLook::readFieldObjectLook(archive, fields(), *plain);
    }), Status::Ok);
    EXPECT_EQ(plain->getHighlightingItemList().getSize(), 0);
}

TEST_F(VGridLabelLookTest, AFormatRecordNamingAClassOfAnotherKindIsRefusedAndTheObjectKeepsItsLook)
{
    RDTextObject* label = totalLabel(after);
    ASSERT_NE(label, nullptr);
    // Width and left line are noted beforehand, one from the size and one from the border, to
    // detect a look that was applied in part.
    const int32_t width = label->getWidth();
    const int32_t leftLine = borderOf(*label).getLeftLineStyle();
    // A text definition where the object format stands, then a good
    // object format where the border stands.
    reporttest::LegacyBytes wrongClass([&](CSArchive& archive) {
        return archive.writeValueClassSafe(RUNTIME_CLASS(RDTextDefinition));
    });
    // The first format here is valid, so the refusal can come only at the second, where a border
    // is due. By then the reader has accepted one part and must still not have applied it.
    reporttest::LegacyBytes borderSwapped([&](CSArchive& archive) {
        RDReportObjectFormat format;
        if (uint32_t status = VGridLabelLook::writeFormat(archive, format))
            return status;
        return VGridLabelLook::writeFormat(archive, format);
    });
    for (reporttest::LegacyBytes* bytes : {&wrongClass, &borderSwapped}) {
        // Both streams must give the same status: a class of the wrong kind is refused as
        // unsupported, whichever of the two places it stands in.
        EXPECT_EQ(bytes->read([&](CSArchive& archive) {
            return VGridLabelLook::readObjectLook(archive, fields(), *label);
        }), Status::NotSupported);
        EXPECT_EQ(label->getWidth(), width);
        EXPECT_EQ(borderOf(*label).getLeftLineStyle(), leftLine);
    }
}

TEST_F(VGridLabelLookTest, ANegativeSizeOrAStreamCutShortIsRefusedBeforeTheObjectChanges)
{
    RDTextObject* source = totalLabel(before);
    RDTextObject* label = totalLabel(after);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(label, nullptr);
    const CString text = textOf(*label);
    const int32_t width = label->getWidth();
    RDAdornmentType border(borderOf(*source), false);
    // Gives the source a top line of its own, so that a border applied too early would show on the
    // label.
    border.setTopLineStyle(1);
    ASSERT_EQ(source->setAdornmentType(border), Status::Ok);

    // Written by hand in the order of an object's look: format, border, then the two size values.
    // Everything before the size is valid, so -1 is the only reason to refuse.
    reporttest::LegacyBytes negative([&](CSArchive& archive) {
        const RDReportObject& object = *source;
        if (uint32_t status = VGridLabelLook::writeFormat(archive,
                *dynamic_cast<const RDReportObjectFormat*>(object.getObjectFormat())))
            return status;
        if (uint32_t status = VGridLabelLook::writeFormat(archive, borderOf(object)))
            return status;
        if (uint32_t status = archive.writeLongSafe(-1))
            return status;
        return archive.writeLongSafe(100);
    });
    // A bad size has a status of its own, unlike the NotSupported given for a wrong class.
    EXPECT_EQ(negative.read([&](CSArchive& archive) {
        return VGridLabelLook::readObjectLook(archive, fields(), *label);
    }), Status::BadVersion);

    // The whole look but its last option word: the read fails at the end
    // of the stream and the label keeps its border and text.
    reporttest::LegacyBytes whole([&](CSArchive& archive) {
        return VGridLabelLook::writeTextObjectLook(archive, *source);
    });
    const uint32_t length = whole.file().getLength();
    // Guards the subtraction below: the length is unsigned, so taking 2 from a smaller value would
    // wrap round to a huge one.
    ASSERT_GT(length, 2u);
    ASSERT_EQ(whole.file().setLength(length - 2), Status::Ok);
    // Everything except the last option has been read by the time this fails, so the reader must
    // hold the whole look back until the stream has ended well.
    EXPECT_NE(whole.read([&](CSArchive& archive) {
        return VGridLabelLook::readTextObjectLook(archive, fields(), *label);
    }), Status::Ok);
    // The label's first top line was not noted, so a newly made grid supplies the value to compare
    // with.
    EXPECT_EQ(borderOf(*label).getTopLineStyle(), borderOf(*totalLabel(makeGrid())).getTopLineStyle());
    EXPECT_EQ(textOf(*label), text);
    EXPECT_EQ(label->getWidth(), width);
}

TEST_F(VGridLabelLookTest, AStreamCutInsideTheHighlightingItemsFreesThoseReadAndLeavesTheFieldsItems)
{
    RDFieldObject* source = cellField(before);
    RDFieldObject* field = cellField(after);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(field, nullptr);
    // The source's items carry codes 1 and 2 and the field's own item code 5, so it would be clear
    // where a wrong item came from.
    for (int32_t code : {1, 2}) {
        auto* item = new CurrentFieldHighlightingItem();
        item->operatorCode = code;
        ASSERT_EQ(source->addHighlightingItem(item), Status::Ok);
    }
    // The pointer is kept because the last check compares addresses: the list holds this very
    // object, not a copy.
    auto* own = new CurrentFieldHighlightingItem();
    own->operatorCode = 5;
    ASSERT_EQ(field->addHighlightingItem(own), Status::Ok);

    reporttest::LegacyBytes bytes([&](CSArchive& archive) {
        return VGridLabelLook::writeFieldObjectLook(archive, *source);
    });
    // Four bytes short, into the second item's background colour: the first
    // item is read whole, the second is not (a cut of the font style alone
    // would read as an older item without one).
    ASSERT_EQ(bytes.file().setLength(bytes.file().getLength() - 4), Status::Ok);
    EXPECT_NE(bytes.read([&](CSArchive& archive) {
        return VGridLabelLook::readFieldObjectLook(archive, fields(), *field);
    }), Status::Ok);
    // One item, not two or three: the item read whole before the cut is neither added to the
    // field's list nor put in place of its own.
    ASSERT_EQ(field->getHighlightingItemList().getSize(), 1);
    EXPECT_EQ(field->getHighlightingItemList().item(0), own);
}

} // namespace
