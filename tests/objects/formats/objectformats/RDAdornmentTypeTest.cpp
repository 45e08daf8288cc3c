/*
 * Checks the border format by its values rather than by drawing: derived widths, outer rectangle,
 * copies, saved forms, formulas and the model exchange. RDAdornmentTypeInstance holds the plain
 * values, and RDAdornmentType adds a formula slot per conditional option and a wider set mask. The
 * fixture supplies the report, the evaluation context and scripted formula results, so a test
 * attaches a formula, tells the services what its text yields and then calls computeEffective.
 * That call hands back the design border itself when nothing is to be evaluated, otherwise a
 * separate copy, which the test lets go with DropUnusedFormat.
 */
#include "objects/formats/objectformats/RDAdornmentType.h"

#include "report/objects/ExternalObjectModel.h"
#include "report/records/RecordFormat.h"
#include "tests/objects/formats/FormatTestSupport.h"

#include <map>
#include <type_traits>

using namespace objectstest;
using reporttest::LegacyBytes;

namespace {

class AdornmentTypeTest : public FormatTest {};

// RECT has no comparison of its own, so the four edges are compared here.
bool sameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void setAllSides(RDAdornmentTypeInstance& border, int32_t style)
{
    border.setLeftLineStyle(style);
    border.setRightLineStyle(style);
    border.setTopLineStyle(style);
    border.setBottomLineStyle(style);
}

TEST_F(AdornmentTypeTest, ANewBorderHasNoLinesAndTheDefaultWidths)
{
    RDAdornmentType border;
    // The low fourteen bits, 0x3FFF, stand for the plain values. Bits 16 to 26 belong to the
    // formula slots in slot order, so the left line's formula is 0x10000. A plain instance has the
    // low part only.
    EXPECT_EQ(border.getSetMask(), 0x7FF3FFFu);
    EXPECT_EQ(RDAdornmentTypeInstance().getSetMask(), 0x3FFFu);
    EXPECT_EQ(border.getLeftLineStyle(), 0);
    EXPECT_EQ(border.getBottomLineStyle(), 0);
    EXPECT_EQ(border.getBorderColor(), 0u);
    // All bits set means that there is no background, which is not the same as black or white.
    EXPECT_EQ(border.getBackColor(), 0xFFFFFFFFu);
    EXPECT_EQ(border.getLineWidth(), 20);
    EXPECT_EQ(border.getFillStyle(), 1);
    EXPECT_EQ(border.getGapEnabled(), 1);
    EXPECT_EQ(border.getBorderMode(), 0);
    // Gap, single line, inner line offset and double line all come from the width of 20: 20, 20,
    // 20 + 20 and 20 + 20 + 20.
    EXPECT_EQ(border.getGap(), 20);
    EXPECT_EQ(border.getSingleLineExtent(), 20);
    EXPECT_EQ(border.getInnerLineOffset(), 40);
    EXPECT_EQ(border.getDoubleLineExtent(), 60);
    // A design border has an owner; only the evaluated copies are dropped when their last use
    // ends.
    EXPECT_FALSE(border.deletesWhenUnused());
}

TEST_F(AdornmentTypeTest, TheDerivedWidthsFollowTheLineWidth)
{
    struct Case {
        int32_t width;
        int32_t gap, single, inner, doubleExtent;
    };
    // The gap equals the width, but is 20 when the width is zero or negative. The inner offset is
    // width plus gap and the double extent is twice the width plus gap: 45 gives 90 and 135, while
    // -5 gives 15 and 10.
    const Case cases[] = {{20, 20, 20, 40, 60}, {0, 20, 0, 20, 20}, {-5, 20, -5, 15, 10}, {1, 1, 1, 2, 3},
        {45, 45, 45, 90, 135}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        RDAdornmentType border;
        border.setLineWidth(c.width);
        EXPECT_EQ(border.getGap(), c.gap);
        EXPECT_EQ(border.getLineThickness(), c.width);
        EXPECT_EQ(border.getSingleLineExtent(), c.single);
        EXPECT_EQ(border.getInnerLineOffset(), c.inner);
        EXPECT_EQ(border.getDoubleLineExtent(), c.doubleExtent);
    }
}

TEST_F(AdornmentTypeTest, TheOuterRectangleFollowsTheBorderMode)
{
    struct Case {
        const char* name;
        int32_t left, right, top, bottom;
        uint16_t shadow;
        int32_t mode;
        uint16_t gap;
        RECT expected;
    };
    const RECT object{0, 0, 1000, 500};
    // Outside, a side with a line moves by gap and line, 40 for a single and 80 for a double one.
    // The shadow adds 60 at the right and bottom, and the gap too where there is no line. Inside,
    // only the shadow counts. In the opposite mode a left line moves the right edge by 20 and a
    // double top moves the bottom by 60, both without the gap.
    const Case cases[] = {
        {"all single, outside", 1, 1, 1, 1, 0, 0, 1, {-40, -40, 1040, 540}},
        {"all single with a shadow", 1, 1, 1, 1, 1, 0, 1, {-40, -40, 1100, 600}},
        {"all single without the gap", 1, 1, 1, 1, 0, 0, 0, {-20, -20, 1020, 520}},
        {"double left, dashed bottom", 2, 0, 0, 3, 0, 0, 1, {-80, 0, 1000, 540}},
        {"shadow alone moves right and bottom by the gap", 0, 0, 0, 0, 1, 0, 1, {0, 0, 1080, 580}},
        {"open top side has no extent", 0, 0, 6, 0, 0, 0, 1, {0, 0, 1000, 500}},
        {"inside", 1, 1, 1, 1, 0, 1, 1, {0, 0, 1000, 500}},
        {"inside with a shadow", 2, 2, 2, 2, 1, 1, 1, {0, 0, 1060, 560}},
        {"opposite, left line only", 1, 0, 0, 0, 0, 2, 1, {0, 0, 1020, 500}},
        {"opposite, double top", 0, 0, 2, 0, 0, 2, 1, {0, 0, 1000, 560}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RDAdornmentTypeInstance border;
        border.setLeftLineStyle(c.left);
        border.setRightLineStyle(c.right);
        border.setTopLineStyle(c.top);
        border.setBottomLineStyle(c.bottom);
        border.setHasDropShadow(c.shadow);
        border.setBorderMode(c.mode);
        border.setGapEnabled(c.gap);
        const RECT outer = border.getOuterRect(object);
        // The streamed edges make a failing row readable, since the helper reports no more than
        // true or false.
        EXPECT_TRUE(sameRect(outer, c.expected))
            << outer.left << ", " << outer.top << ", " << outer.right << ", " << outer.bottom;
    }
}

TEST_F(AdornmentTypeTest, ACopyKeepsEveryValueTheDropShadowOfARoundedBoxIncluded)
{
    RDAdornmentType border;
    setAllSides(border, 2);
    // Rounded corners stop the shadow from being drawn, but the flag is a value like the others
    // and a copy must keep it.
    border.setCorners(100, 100);
    border.setHasDropShadow(1);
    border.setBackColor(0x00336699);
    // A width other than the default shows that the copy has derived widths to match: 45 + 45 + 45
    // = 135.
    border.setLineWidth(45);
    border.setFillStyle(5);
    border.setBorderMode(1);
    border.setTightHorizontal(1);
    RDAdornmentType copy(border, false);
    EXPECT_TRUE(copy.hasSameValues(border));
    EXPECT_EQ(copy.getHasDropShadow(), 1);
    EXPECT_EQ(copy.getDoubleLineExtent(), 135);
    // Made from the design border, this takes its plain values and has no place for formulas.
    RDAdornmentTypeInstance instance(border);
    EXPECT_TRUE(instance.hasSameValues(border));
    RDAdornmentTypeInterface* clone = border.clone();
    ASSERT_NE(clone, nullptr);
    // clone returns the interface type; the cast is right because a design border clones into its
    // own class. The caller deletes the result.
    EXPECT_TRUE(static_cast<RDAdornmentType*>(clone)->hasSameValues(border));
    delete clone;
}

TEST_F(AdornmentTypeTest, ResettingRestoresTheDefaultsAndDetachesTheFormulas)
{
    RDAdornmentType border;
    setAllSides(border, 3);
    // Zero brings the single line extent down to 0, so finding 20 after the reset shows that the
    // derived widths were worked out again.
    border.setLineWidth(0);
    border.setLeftLineStyleFormula(conditionFormula(u"1", 41, 5));
    // With the mask emptied, the full mask afterwards can only come from the reset.
    border.setSetMask(0);
    border.resetToDefaults();
    EXPECT_EQ(border.getSetMask(), 0x7FF3FFFu);
    EXPECT_EQ(border.getTopLineStyle(), 0);
    EXPECT_EQ(border.getSingleLineExtent(), 20);
    EXPECT_EQ(border.getFormula(RDAdornmentType::LeftSlot), nullptr);
}

TEST_F(AdornmentTypeTest, OnlyTheAttachableIdsReachAFormula)
{
    RDAdornmentType border;
    RDFormulaFieldDefinition* formula = conditionFormula(u"1", 41, 5);
    // Refused are the ids just outside the range, 40 and 52, that of tight vertical, 46, and those
    // of line width and fill style, 50 and 51. The call is ignored without an error.
    for (int32_t id : {40, 46, 50, 51, 52})
        border.setConditionFormula(formula, id);
    // Runs over the accepted ids too, to show that a refused one did not land in some other slot.
    for (int32_t id = 40; id <= 52; ++id)
        EXPECT_EQ(border.getConditionFormula(id), nullptr) << id;
    // An accepted id is its slot number plus 41. The list leaves out 46, whose slot holds nothing.
    const std::pair<int32_t, RDAdornmentType::Slot> attachable[] = {{41, RDAdornmentType::LeftSlot},
        {42, RDAdornmentType::RightSlot}, {43, RDAdornmentType::TopSlot}, {44, RDAdornmentType::BottomSlot},
        {45, RDAdornmentType::TightHorizontalSlot}, {47, RDAdornmentType::DropShadowSlot},
        {48, RDAdornmentType::BorderColorSlot}, {49, RDAdornmentType::BackColorSlot}};
    for (const auto& [id, slot] : attachable) {
        SCOPED_TRACE(id);
        border.setConditionFormula(formula, id);
        // The same pointer comes back by id and by slot: attaching keeps the given formula and
        // does not duplicate it.
        EXPECT_EQ(border.getConditionFormula(id), formula);
        EXPECT_EQ(border.getFormula(slot), formula);
    }
    EXPECT_EQ(border.getConditionCategory(), ConditionFormulaCategory::Border);
}

TEST_F(AdornmentTypeTest, TheLineWidthAndFillFormulasAreNotReachedById)
{
    RDAdornmentType border;
    RDFormulaFieldDefinition* width = conditionFormula(u"20", 50, 5);
    RDFormulaFieldDefinition* fill = conditionFormula(u"2", 51, 5);
    // The setters by option do reach these two slots, which the setters by id pass over.
    border.setLineWidthFormula(width);
    border.setFillStyleFormula(fill);
    EXPECT_EQ(border.getConditionFormula(50), nullptr);
    EXPECT_EQ(border.getConditionFormula(51), nullptr);
    // Clearing by id is ignored like setting by id, so both formulas must still be there
    // afterwards.
    border.setConditionFormula(static_cast<RDFormulaFieldDefinition*>(nullptr), 50);
    border.setConditionFormula(static_cast<RDFormulaFieldDefinition*>(nullptr), 51);
    EXPECT_EQ(border.getFormula(RDAdornmentType::LineWidthSlot), width);
    EXPECT_EQ(border.getFormula(RDAdornmentType::FillStyleSlot), fill);
}

// The tight-vertical slot has no formula bit among the ten: it holds no
// formula, and its bit is never compared, merged or intersected.
TEST_F(AdornmentTypeTest, TheTightVerticalSlotHoldsNothingAndItsBitIsPassedOver)
{
    // The sixth formula bit, 0x10000 shifted left by five, as tight vertical is slot 5.
    constexpr uint32_t tightVerticalBit = 0x200000;
    RDAdornmentType border;
    // The formula is dropped quietly; a caller that needs to know has to read the slot back.
    border.setFormula(RDAdornmentType::TightVerticalSlot, conditionFormula(u"true", 46, 22));
    EXPECT_EQ(border.getFormula(RDAdornmentType::TightVerticalSlot), nullptr);

    const RDAdornmentTypeInstance bare;
    EXPECT_FALSE(border.isOptionDifferent(tightVerticalBit, bare));
    // The border has no left formula, and still the bit counts as different: a plain instance has
    // no formula part to compare with.
    EXPECT_TRUE(border.isOptionDifferent(0x10000, bare)) << "a formula bit differs from a bare instance";

    RDAdornmentType target;
    RDAdornmentType edited;
    // The only option marked as edited is the one passed over, so there is nothing to change and
    // the target's mask stays 0.
    edited.setSetMask(tightVerticalBit);
    target.setSetMask(0);
    EXPECT_FALSE(target.wouldChange(edited));
    target.mergeFrom(edited);
    EXPECT_EQ(target.getSetMask(), 0u);

    RDAdornmentType other;
    other.setLeftLineStyleFormula(conditionFormula(u"1", 41, 5));
    target.setSetMask(tightVerticalBit | 0x10000);
    // The left formula bit goes, because the other border has a formula there and the target has
    // none. The tight-vertical bit is not looked at and therefore survives.
    target.intersectWith(other);
    EXPECT_EQ(target.getSetMask(), tightVerticalBit);
}

TEST_F(AdornmentTypeTest, TheInstanceCopyDuplicatesTheFormulasAndTheMask)
{
    // Copying takes a second argument, so a design border cannot be copied by accident, for
    // example when passed by value.
    static_assert(!std::is_copy_constructible_v<RDAdornmentType>);
    RDAdornmentType border;
    RDFormulaFieldDefinition* left = conditionFormula(u"1", 41, 5);
    border.setLeftLineStyleFormula(left);
    // A mask other than the default tells a copied mask from one set anew by the constructor.
    border.setSetMask(0x10000 | RDAdornmentTypeInstance::TopLineStyleBit);
    const RDAdornmentType copy(border, false);
    ASSERT_NE(copy.getFormula(RDAdornmentType::LeftSlot), nullptr);
    // A new formula with the same text: the two borders do not share formulas, and a change to one
    // leaves the other as it was.
    EXPECT_NE(copy.getFormula(RDAdornmentType::LeftSlot), left);
    EXPECT_EQ(copy.getFormula(RDAdornmentType::LeftSlot)->getFormulaText(), left->getFormulaText());
    EXPECT_EQ(copy.getSetMask(), border.getSetMask());
}

TEST_F(AdornmentTypeTest, TheInstanceRecordRoundTripsAndReadsOlderTails)
{
    RDAdornmentTypeInstance border;
    border.setLeftLineStyle(1);
    border.setRightLineStyle(2);
    border.setTopLineStyle(3);
    border.setBottomLineStyle(4);
    border.setTightHorizontal(1);
    border.setHasDropShadow(1);
    border.setBorderColor(0x00102030);
    // The top byte is filled so that its loss in the record can be seen; 0x12345678 comes back as
    // 0x00345678.
    border.setBackColor(0x12345678);
    border.setLineWidth(35);
    border.setFillStyle(7);
    border.setGapEnabled(0);
    border.setBorderMode(2);
    // 40000 does not fit a signed 16-bit value, so the corner width needs the long form.
    border.setCorners(40000, 150);
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        SCOPED_TRACE(reporttest::kindName(kind));
        RDAdornmentTypeInstance read;
        roundTrip(kind, [&](CSRecordArchive& archive) { return border.storeInstanceRecord(archive); },
            [&](CSRecordArchive& archive) { return read.readInstanceRecord(archive); });
        EXPECT_EQ(read.getBackColor(), 0x00345678u) << "the top byte of a colour is cleared";
        // The one value known to differ is put back, so that a single comparison covers all the
        // others.
        read.setBackColor(0x12345678);
        EXPECT_TRUE(read.hasSameValues(border));
        // The inner offset after reading is 35 + 35 = 70, in step with the width read.
        EXPECT_EQ(read.getInnerLineOffset(), 70);
    }
    // Older records end before the corner pair, or before the reserved value.
    for (int32_t fields : {13, 14}) {
        SCOPED_TRACE(fields);
        RDAdornmentTypeInstance read;
        // Values set beforehand show what a short record does: the corners it lacks stay at 7 and
        // 8 and are not cleared.
        read.setCorners(7, 8);
        roundTrip(
            ArchiveKind::plain,
            [&](CSRecordArchive& archive) {
                // The first failing status is carried through the chain, and the writes after it
                // are skipped.
                uint32_t status = archive.beginRecord(RDAdornmentTypeInstance::RecordTag, 0x700, 1);
                // The styles go out as left, right, top and bottom, so the top reads back as 2.
                for (int32_t style : {1, 1, 2, 2})
                    status = status ? status : archive.writePackedWord(style);
                // The last of the three flags is the drop shadow.
                for (uint16_t flag : {0, 0, 1})
                    status = status ? status : archive.writeWord(flag);
                status = status ? status : archive.writeDword(0x00FF00);
                status = status ? status : archive.writeDword(0xFFFFFFFF);
                // The line width is 0, so after reading the gap must be 20 and the double extent 0
                // + 20 + 0.
                status = status ? status : archive.writeLong(0);
                status = status ? status : archive.writePackedWord(int32_t{3});
                status = status ? status : archive.writeWord(1);
                status = status ? status : archive.writePackedWord(int32_t{1});
                if (fields == 14) {
                    status = status ? status : archive.writePackedLong(int32_t{90});
                    status = status ? status : archive.writePackedLong(int32_t{60});
                }
                return status ? status : archive.endRecord();
            },
            [&](CSRecordArchive& archive) { return read.readInstanceRecord(archive); });
        EXPECT_EQ(read.getTopLineStyle(), 2);
        EXPECT_EQ(read.getHasDropShadow(), 1);
        // The top byte is not cleared here: all bits set is kept whole as the mark for no
        // background.
        EXPECT_EQ(read.getBackColor(), 0xFFFFFFFFu);
        EXPECT_EQ(read.getFillStyle(), 3);
        EXPECT_EQ(read.getBorderMode(), 1);
        EXPECT_EQ(read.getGap(), 20) << "derived from the width read";
        EXPECT_EQ(read.getDoubleLineExtent(), 20);
        EXPECT_EQ(read.getCornerWidth(), fields == 14 ? 90 : 7);
        EXPECT_EQ(read.getCornerHeight(), fields == 14 ? 60 : 8);
        EXPECT_EQ(read.getReservedValue(), 0u);
    }
    // A version of 0x701, one above the one written elsewhere, has to be refused.
    RDAdornmentTypeInstance fresh;
    roundTrip(
        ArchiveKind::plain,
        [&](CSRecordArchive& archive) { return archive.beginRecord(RDAdornmentTypeInstance::RecordTag, 0x701, 1); },
        [&](CSRecordArchive& archive) { return fresh.readInstanceRecord(archive); }, Status::BadVersion);
}

TEST_F(AdornmentTypeTest, TheDesignRecordKeepsTheFormulasButNotTightVertical)
{
    RDAdornmentType border;
    border.setBottomLineStyle(2);
    border.setLeftLineStyleFormula(conditionFormula(u"1", 41, 5));
    border.setBackColorFormula(conditionFormula(u"255", 49, 1));
    border.setFillStyleFormula(conditionFormula(u"2", 51, 5));
    // The border would drop this formula, so it is kept apart and written straight into the
    // record.
    RDFormulaFieldDefinition* tightVertical = conditionFormula(u"true", 46, 22);
    RDAdornmentType* read = nullptr;
    roundTrip(
        ArchiveKind::reportFile,
        [&](CSRecordArchive& archive) {
            // What an older writer left: a formula in the tight-vertical place.
            uint32_t status = archive.beginRecord(RDAdornmentType::RecordTag, 0x700, 2);
            // The plain values come first as a record of their own inside the design record, and
            // the formula references follow.
            status = status ? status : border.storeInstanceRecord(archive);
            // All slots are written in order, the empty ones as references to no formula, so that
            // a slot is known by its place.
            for (int32_t slot = 0; slot < RDAdornmentType::FormulaCount; ++slot) {
                const RDFormulaFieldDefinition* formula = slot == RDAdornmentType::TightVerticalSlot
                    ? tightVertical
                    : border.getFormula(static_cast<RDAdornmentType::Slot>(slot));
                status = status ? status : StoreFormulaReference(archive, formula);
            }
            return status ? status : archive.endRecord();
        },
        [&](CSRecordArchive& archive) { return RDAdornmentType::loadAdornmentType(archive, read); });
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getBottomLineStyle(), 2);
    // The reference was in the record, but the border does not take it up.
    EXPECT_EQ(read->getFormula(RDAdornmentType::TightVerticalSlot), nullptr);
    ASSERT_NE(read->getFormula(RDAdornmentType::LeftSlot), nullptr);
    // After loading, a formula bears the name of the option it belongs to.
    EXPECT_EQ(read->getFormula(RDAdornmentType::LeftSlot)->getName(), CString(u"Left_Line_Style"));
    ASSERT_NE(read->getFormula(RDAdornmentType::BackColorSlot), nullptr);
    EXPECT_EQ(read->getFormula(RDAdornmentType::BackColorSlot)->getName(), CString(u"Back_Color"));
    // This slot comes after the tight-vertical place, so it is right only if the reader stepped
    // over exactly one reference there.
    ASSERT_NE(read->getFormula(RDAdornmentType::FillStyleSlot), nullptr);
    EXPECT_EQ(read->getFormula(RDAdornmentType::FillStyleSlot)->getName(), CString(u"Fill_Style"));
    delete read;

    // Starts as a real address, so that the null afterwards is known to come from the loader.
    RDAdornmentType* missing = &border;
    roundTrip(
        ArchiveKind::plain,
        [&](CSRecordArchive& archive) {
            // A record with another tag stands where the border should be; the loader reports it
            // as not found and makes no border.
            uint32_t status = archive.beginRecord(RecordFormat::StopTag, 0x700, 1);
            return status ? status : archive.endRecord();
        },
        [&](CSRecordArchive& archive) { return RDAdornmentType::loadAdornmentType(archive, missing); },
        Status::TslvRecordNotFound);
    EXPECT_EQ(missing, nullptr);
}

TEST_F(AdornmentTypeTest, TheLegacyFormAndTheOptionCopiesKeepTheValues)
{
    RDAdornmentType border;
    setAllSides(border, 4);
    // One side differs from the rest, so a mix-up in the order of the sides would show.
    border.setRightLineStyle(1);
    border.setBackColor(0x00ABCDEF);
    border.setLineWidth(60);
    border.setFillStyle(4);
    border.setBorderMode(1);
    border.setCorners(80, 90);
    border.setTopLineStyleFormula(conditionFormula(u"2", 43, 5));

    LegacyBytes legacy([&](CSArchive& archive) { return border.storeLegacy(archive); });
    RDAdornmentType fromLegacy;
    // The reader works on an existing border. The width of 60 must bring the double extent to 180.
    EXPECT_EQ(legacy.read([&](CSArchive& archive) { return fromLegacy.serialize(archive); }), Status::Ok);
    EXPECT_EQ(fromLegacy.getRightLineStyle(), 1);
    EXPECT_EQ(fromLegacy.getBottomLineStyle(), 4);
    EXPECT_EQ(fromLegacy.getBackColor(), 0x00ABCDEFu);
    EXPECT_EQ(fromLegacy.getDoubleLineExtent(), 180);
    EXPECT_EQ(fromLegacy.getBorderMode(), 1);
    EXPECT_EQ(fromLegacy.getCornerWidth(), 0) << "the legacy form has no corners";
    EXPECT_EQ(fromLegacy.getFormula(RDAdornmentType::TopSlot), nullptr) << "the clipboard form has no formulas";

    LegacyBytes copy([&](CSArchive& archive) { return border.writeOptionValues(archive); });
    RDAdornmentType restored;
    // Attached so that reading has something to remove: the saved options replace the formulas as
    // well as the values.
    restored.setLeftLineStyleFormula(conditionFormula(u"1", 41, 5));
    EXPECT_EQ(copy.read([&](CSArchive& archive) { return restored.readOptionValues(archive, m_report.fields); }),
        Status::Ok);
    EXPECT_TRUE(restored.hasSameValues(border));
    EXPECT_EQ(restored.getFormula(RDAdornmentType::LeftSlot), nullptr) << "the saved border had none";
    EXPECT_NE(restored.getFormula(RDAdornmentType::TopSlot), nullptr);
}

TEST_F(AdornmentTypeTest, ThePageRecordCarriesTheDerivedWidthsAndTheChangedOptions)
{
    RDAdornmentTypeInstance border;
    border.setTopLineStyle(2);
    border.setHasDropShadow(1);
    border.setLineWidth(30);
    border.setCorners(200, 100);
    // Set by hand, since nothing is evaluated here; the record must carry the bits as they are.
    border.setChangedByFormulas(0x204);
    roundTrip(ArchiveKind::plain, [&](CSRecordArchive& archive) { return border.writePageRecord(archive); },
        [&](CSRecordArchive& archive) {
            // The record is read field by field instead of through a reader of the class, which
            // fixes the order and the size of its fields.
            uint16_t version = 0x550;
            uint32_t length = 0;
            EXPECT_EQ(archive.findRecord(RDAdornmentTypeInstance::PageRecordTag, version, 101, length), Status::Ok);
            uint16_t styles[4] = {};
            for (uint16_t& style : styles)
                EXPECT_EQ(archive.readPackedWord(style), Status::Ok);
            EXPECT_EQ(styles[2], 2);
            uint8_t flags = 0;
            EXPECT_EQ(archive.readByte(flags), Status::Ok);
            EXPECT_EQ(flags, 0x0C) << "drop shadow and gap";
            uint32_t colour = 0;
            EXPECT_EQ(archive.readDword(colour), Status::Ok);
            // The second read overwrites the border colour with the background, which is the one
            // checked below.
            EXPECT_EQ(archive.readDword(colour), Status::Ok);
            EXPECT_EQ(colour, 0xFFFFFFFFu);
            int32_t values[10] = {};
            EXPECT_EQ(archive.readPackedLong(values[0]), Status::Ok);
            uint16_t word = 0;
            // Two packed words lie between the line width and the derived widths and are only read
            // past here.
            EXPECT_EQ(archive.readPackedWord(word), Status::Ok);
            EXPECT_EQ(archive.readPackedWord(word), Status::Ok);
            for (int32_t i = 1; i < 8; ++i)
                EXPECT_EQ(archive.readPackedLong(values[i]), Status::Ok);
            // The width comes first, then the widths derived from it: three of 30, the inner
            // offset 30 + 30 = 60 and the double extent 90. The corner pair ends the list.
            const int32_t expected[8] = {30, 30, 30, 30, 60, 90, 200, 100};
            for (int32_t i = 0; i < 8; ++i)
                EXPECT_EQ(values[i], expected[i]) << i;
            uint32_t changed = 0;
            EXPECT_EQ(archive.readDword(changed), Status::Ok);
            EXPECT_EQ(changed, 0x204u);
            // Nothing may be left over, so a field added to the record makes this test fail.
            EXPECT_EQ(archive.bytesLeftInRecord(), 0u);
            return archive.endRecordRead();
        });
}

TEST_F(AdornmentTypeTest, FormulaValuesMustBeWholeAndInRange)
{
    struct Case {
        const char* name;
        int32_t id;
        double result;
        uint32_t status;
    };
    // Results are in hundredths, so 400 is line style 4 and 250 is 2.5. Styles go up to 4 and
    // fills up to 8; fractions and negative colours are refused, while a negative width passes.
    const Case cases[] = {{"line style 4", 41, 400, 0}, {"line style 5", 41, 500, 28931},
        {"line style 2.5", 43, 250, 28931}, {"fill style 8", 51, 800, 0}, {"fill style 9", 51, 900, 28931},
        {"negative colour", 48, -100, 28931}, {"width -20", 50, -2000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RDAdornmentType border;
        RDFormulaFieldDefinition* formula = conditionFormula(u"value", c.id, 5);
        // Slot and id differ by a fixed offset, 51 - 41 = 10 for the fill style. The slot is used
        // because ids 50 and 51 reach nothing.
        const auto slot = static_cast<RDAdornmentType::Slot>(c.id - RDAdornmentType::FirstFormulaId);
        border.setFormula(slot, formula);
        m_services.yieldsNumber(u"value", c.result);
        // Starts at the design border, so the null after a failure is the callee's doing.
        RDAdornmentTypeInstance* out = &border;
        EXPECT_EQ(border.computeEffective(&m_context, out, 0, 0), c.status);
        if (c.status) {
            EXPECT_EQ(out, nullptr);
            continue;
        }
        // With a formula attached a success gives a separate copy even where the value is allowed;
        // the design border never takes the result.
        ASSERT_NE(out, &border);
        DropUnusedFormat(out);
        releaseCreationUses();
    }
}

TEST_F(AdornmentTypeTest, TheEvaluatedCopyNamesTheChangedOptionsAndLeavesTheDesignAlone)
{
    RDAdornmentType border;
    RDAdornmentTypeInstance* out = nullptr;
    // No formula is attached yet, so no copy is made and the caller gets the design border to use
    // directly.
    EXPECT_EQ(border.computeEffective(&m_context, out, 0, 0), Status::Ok);
    EXPECT_EQ(out, &border) << "nothing conditional";

    setAllSides(border, 1);
    border.setCorners(100, 100);
    border.setHasDropShadow(1);
    border.setTopLineStyleFormula(conditionFormula(u"top", 43, 5));
    // This text yields the design border's own value, so the option is evaluated but does not
    // change.
    border.setBorderColorFormula(conditionFormula(u"DefaultAttribute", 48, 1));
    border.setHasDropShadowFormula(conditionFormula(u"DefaultAttribute", 47, 22));
    m_services.yieldsNumber(u"top", 200);
    // Formulas are attached now, but without a context they cannot be evaluated and the design
    // values stand.
    EXPECT_EQ(border.computeEffective(nullptr, out, 0, 0), Status::Ok);
    EXPECT_EQ(out, &border) << "no context";
    ASSERT_EQ(border.computeEffective(&m_context, out, 0, 0), Status::Ok);
    ASSERT_NE(out, &border);
    EXPECT_EQ(out->getTopLineStyle(), 2);
    // The bit of the top line. The two options that evaluate to their design value are left out,
    // so the mask names real changes and not mere formulas.
    EXPECT_EQ(out->getChangedByFormulas(), 0x4u) << "only the top line changed";
    EXPECT_EQ(out->getHasDropShadow(), 1);
    EXPECT_EQ(out->getBorderColor(), 0u);
    // The copy lives by its uses, unlike the design border, so it goes through DropUnusedFormat
    // and is not deleted directly.
    EXPECT_TRUE(out->deletesWhenUnused());
    EXPECT_EQ(border.getTopLineStyle(), 1) << "the design border is unchanged";
    DropUnusedFormat(out);

    // A changed design value is what DefaultAttribute reads next time.
    border.setBorderColor(0x00FF0000);
    border.setHasDropShadow(0);
    ASSERT_EQ(border.computeEffective(&m_context, out, 0, 0), Status::Ok);
    EXPECT_EQ(out->getBorderColor(), 0x00FF0000u);
    EXPECT_EQ(out->getHasDropShadow(), 0);
    // The colour and shadow differ from the last evaluation but agree with the design border, and
    // that is what changes are measured against.
    EXPECT_EQ(out->getChangedByFormulas(), 0x4u);
    DropUnusedFormat(out);
}

TEST_F(AdornmentTypeTest, HighlightingItemsBecomeFormulasPerSide)
{
    RDAdornmentType border;
    BorderHighlightingItem first;
    first.condition = BuildHighlightingConditionText(0, CString(u"{@A}"), nullptr, CString(u"1"), CString(u"0"));
    // Kind 2 asks for a single line on all four sides and kind 1 for no line; they appear in the
    // formula texts below.
    first.borderKind = 2;
    BorderHighlightingItem second;
    second.condition = BuildHighlightingConditionText(0, CString(u"{@B}"), nullptr, CString(u"2"), CString(u"0"));
    second.borderKind = 1;
    second.backgroundColour = 0x000000FF;
    border.buildHighlightFormulas(m_report.fields, {first, second}, nullptr);
    const CString c1 = first.condition;
    const CString c2 = second.condition;
    // The items become one chain in list order, so the first condition that holds decides, and
    // DefaultAttribute keeps the side as it was when none does.
    const CString leftText = CString(u"if ") + c1 + u" then SingleLine else\nif " + c2 + u" then NoLine else\n"
        + u"DefaultAttribute;";
    // Slots 0 to 3 are the sides. Both items treat the four sides alike, so the texts are the
    // same.
    for (int32_t slot = 0; slot < 4; ++slot) {
        ASSERT_NE(border.getHighlightFormula(slot), nullptr) << slot;
        EXPECT_EQ(text(border.getHighlightFormula(slot)->getFormulaText()), text(leftText)) << slot;
        EXPECT_EQ(border.getHighlightFormula(slot)->getUserMark(), 1);
    }
    // Slot 4 is the background. Only the second item sets a colour, so its chain has a single
    // condition.
    ASSERT_NE(border.getHighlightFormula(4), nullptr);
    CString colour;
    uint16_t isDefault = 0;
    // The expected colour text is taken from the same function that writes colours for formulas,
    // so no spelling of a colour is fixed here.
    ColourFormulaText(0x000000FF, isDefault, colour);
    EXPECT_EQ(text(border.getHighlightFormula(4)->getFormulaText()),
        text(CString(u"if ") + c2 + u" then " + colour + u" else\nDefaultAttribute;"))
        << "the first item's default colour adds nothing";
    EXPECT_TRUE(border.hasGeometryConditionFormula());

    BorderHighlightingItem underline;
    underline.condition = CString(u"{@C} = 0");
    // Kind 4 is a line at the bottom only: slot 3 gets SingleLine and the other three sides get
    // NoLine.
    underline.borderKind = 4;
    border.buildHighlightFormulas(m_report.fields, {underline}, nullptr);
    EXPECT_NE(text(border.getHighlightFormula(3)->getFormulaText()).find(u"SingleLine"), std::u16string::npos);
    for (int32_t slot = 0; slot < 3; ++slot)
        EXPECT_NE(text(border.getHighlightFormula(slot)->getFormulaText()).find(u"NoLine"), std::u16string::npos);
    // Building again replaces the whole set. This item has no colour, so the earlier background
    // formula must be gone.
    EXPECT_EQ(border.getHighlightFormula(4), nullptr);

    // Neither a border kind nor a colour is given. Such an item makes no formula at all, although
    // it has a condition.
    BorderHighlightingItem byDefault;
    byDefault.condition = CString(u"{@D} = 0");
    border.buildHighlightFormulas(m_report.fields, {byDefault}, nullptr);
    for (int32_t slot = 0; slot < RDAdornmentType::HighlightCount; ++slot)
        EXPECT_EQ(border.getHighlightFormula(slot), nullptr) << slot;
    EXPECT_FALSE(border.hasGeometryConditionFormula());
}

TEST_F(AdornmentTypeTest, MergingAndIntersectingFollowTheSetMask)
{
    RDAdornmentType target;
    RDAdornmentType edited;
    edited.setTopLineStyle(2);
    edited.setCorners(50, 60);
    edited.setBorderColorFormula(conditionFormula(u"255", 48, 1));
    // 0x800000 is the bit of the border colour formula, slot 7 counted from 0x10000. Only options
    // in this mask are taken over.
    edited.setSetMask(RDAdornmentTypeInstance::TopLineStyleBit | RDAdornmentTypeInstance::CornersBit | 0x800000);
    EXPECT_TRUE(target.wouldChange(edited));
    // Emptied so that the mask after merging shows just what the merge added.
    target.setSetMask(0);
    target.mergeFrom(edited);
    EXPECT_EQ(target.getSetMask(), edited.getSetMask());
    EXPECT_EQ(target.getTopLineStyle(), 2);
    EXPECT_EQ(target.getCornerHeight(), 60);
    ASSERT_NE(target.getFormula(RDAdornmentType::BorderColorSlot), nullptr);
    // Merging duplicates the formula, so each border has its own.
    EXPECT_NE(target.getFormula(RDAdornmentType::BorderColorSlot),
        edited.getFormula(RDAdornmentType::BorderColorSlot));
    // Nothing is left to take over, so merging the same edit again would be without effect.
    EXPECT_FALSE(target.wouldChange(edited));

    // Agrees with the target on the top line, but has square corners and no colour formula.
    RDAdornmentType other;
    other.setTopLineStyle(2);
    target.setSetMask(0x7FF3FFF);
    // Intersecting keeps a bit only where both borders agree: the top line is 2 in both, while the
    // corners of 50 by 60 and the colour formula have no match.
    target.intersectWith(other);
    EXPECT_EQ(target.getSetMask() & RDAdornmentTypeInstance::TopLineStyleBit, RDAdornmentTypeInstance::TopLineStyleBit);
    EXPECT_EQ(target.getSetMask() & RDAdornmentTypeInstance::CornersBit, 0u);
    EXPECT_EQ(target.getSetMask() & 0x800000u, 0u);
    EXPECT_EQ(target.getFormula(RDAdornmentType::BorderColorSlot), nullptr) << "a dropped formula bit detaches it";
}

TEST_F(AdornmentTypeTest, TheAttributesRecordCarriesTheFourteenValues)
{
    BorderAttributes record;
    record.leftLineStyle = 2;
    record.bottomLineStyle = 1;
    record.hasDropShadow = 1;
    record.backColor = 0x00123456;
    record.lineWidth = 40;
    record.fillStyle = 6;
    record.gapEnabled = 0;
    record.borderMode = 2;
    record.cornerWidth = 30;
    record.cornerHeight = 20;
    RDAdornmentType border;
    // Attached before the values arrive, to see whether a formula bound to the old background
    // reads the new one.
    border.setBackColorFormula(conditionFormula(u"DefaultAttribute", 49, 1));
    // Filling from the record must set the fourteen plain bits and none of the formula bits.
    border.setSetMask(0);
    border.fromBorderAttributes(record);
    EXPECT_EQ(border.getSetMask(), 0x3FFFu);
    // 40 + 40 + 40: the values from the record go through to the derived widths.
    EXPECT_EQ(border.getDoubleLineExtent(), 120);
    BorderAttributes back;
    border.toBorderAttributes(back);
    EXPECT_EQ(back.leftLineStyle, 2);
    EXPECT_EQ(back.backColor, 0x00123456u);
    EXPECT_EQ(back.gapEnabled, 0);
    EXPECT_EQ(back.cornerHeight, 20);
    RDAdornmentTypeInstance* out = nullptr;
    ASSERT_EQ(border.computeEffective(&m_context, out, 0, 0), Status::Ok);
    EXPECT_EQ(out->getBackColor(), 0x00123456u) << "the setter refreshed the bound default";
    DropUnusedFormat(out);
}

TEST_F(AdornmentTypeTest, InstalledItIsTheReportObjectsBorder)
{
    // The makers are shared by all tests, so the former ones are kept and put back on the last
    // line.
    const RDFormatMakers<RDAdornmentTypeInterface>* previous = RDAdornmentTypeInterface::setMakers(nullptr);
    RDAdornmentType::installMakers();
    RDAdornmentTypeInterface* made = nullptr;
    // Made through the interface, as a report object would do it; the cast then shows that the
    // installed class was used.
    ASSERT_EQ(RDAdornmentTypeInterface::create(made), Status::Ok);
    auto* border = dynamic_cast<RDAdornmentType*>(made);
    ASSERT_NE(border, nullptr);
    border->setLeftLineStyle(2);
    border->setHasDropShadow(1);
    EXPECT_EQ(made->getLineStyle(RDAdornmentTypeInterface::Left), 2u);
    // The left moves by the gap and a double line, 20 + 60. The right and bottom have no line and
    // move by the gap and the shadow, 100 + 80 = 180.
    EXPECT_TRUE(sameRect(made->getOuterBounds({0, 0, 100, 100}), {-80, 0, 180, 180}));
    RDAdornmentTypeInterface* read = nullptr;
    // Both saved forms are read through the interface's own create functions, so the installed
    // makers have to supply the readers as well.
    roundTrip(ArchiveKind::reportFile, [&](CSRecordArchive& archive) { return made->store(archive); },
        [&](CSRecordArchive& archive) { return RDAdornmentTypeInterface::createFromRecord(archive, read); });
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(dynamic_cast<RDAdornmentType*>(read)->hasSameValues(*border));
    LegacyBytes legacy([&](CSArchive& archive) { return made->storeLegacy(archive); });
    RDAdornmentTypeInterface* loaded = nullptr;
    EXPECT_EQ(legacy.read([&](CSArchive& archive) { return RDAdornmentTypeInterface::createFromLegacy(archive, loaded); }),
        Status::Ok);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getLineStyle(RDAdornmentTypeInterface::Left), 2u);
    // All three borders came from create functions and belong to the test.
    delete loaded;
    delete read;
    delete made;
    RDAdornmentTypeInterface::setMakers(previous);
}

TEST_F(AdornmentTypeTest, HighlightingFormulasApplyAfterTheConditionFormulas)
{
    RDAdornmentType border;
    border.setTopLineStyle(1);
    border.setTopLineStyleFormula(conditionFormula(u"top", 43, 5));
    // The condition formula gives 3 and the highlighting below gives 2, so the result tells which
    // ran last.
    m_services.yieldsNumber(u"top", 300);
    BorderHighlightingItem overline;
    overline.condition = CString(u"{@E} = 0");
    overline.borderKind = 7;
    border.buildHighlightFormulas(m_report.fields, {overline}, nullptr);
    ASSERT_NE(border.getHighlightFormula(2), nullptr);
    const std::u16string topText = text(border.getHighlightFormula(2)->getFormulaText());
    // Results are looked up by formula text, so the text just built has to be given to the
    // services before evaluation.
    m_services.yieldsNumber(topText, 200);
    // A formula without a value must leave the side as it stands and not fail the evaluation.
    m_services.yieldsNothing(text(border.getHighlightFormula(0)->getFormulaText()));
    RDAdornmentTypeInstance* out = nullptr;
    ASSERT_EQ(border.computeEffective(&m_context, out, 0, 0), Status::Ok);
    ASSERT_NE(out, &border);
    EXPECT_EQ(out->getTopLineStyle(), 2) << "the highlighting has the last word";
    EXPECT_EQ(out->getLeftLineStyle(), 0) << "no value: the working value, the default";
    // The final value of 2 is compared with the design's 1; the left side was evaluated but did
    // not change.
    EXPECT_EQ(out->getChangedByFormulas(), RDAdornmentTypeInstance::ChangedTop);
    DropUnusedFormat(out);
}

TEST_F(AdornmentTypeTest, HighlightingFormulasAreCompiledAndTheirCodeCanBeDropped)
{
    RDAdornmentType border;
    BorderHighlightingItem box;
    box.condition = CString(u"{@F} = 0");
    box.borderKind = 3;
    // The services may have compiled something already, so only the increase is counted.
    const int compilesBefore = m_services.compileCalls;
    border.buildHighlightFormulas(m_report.fields, {box}, nullptr);
    EXPECT_EQ(m_services.compileCalls - compilesBefore, 4) << "each side's formula, none for the background";
    for (int32_t slot = 0; slot < 4; ++slot) {
        RDFormulaFieldDefinition* formula = border.getHighlightFormula(slot);
        ASSERT_NE(formula, nullptr);
        // The services have to know a result for this text before compile can succeed.
        m_services.compilesTo(text(formula->getFormulaText()), FormulaCompilation{});
        ASSERT_EQ(formula->compile(), Status::Ok);
        EXPECT_TRUE(formula->isCompiled()) << slot;
    }
    // Only the compiled code goes. The formulas stay in their slots, as the loop reads through
    // them, and could be compiled again.
    border.discardHighlightCode();
    for (int32_t slot = 0; slot < 4; ++slot)
        EXPECT_FALSE(border.getHighlightFormula(slot)->isCompiled()) << slot;
    // This one removes the formulas themselves.
    border.clearHighlightFormulas();
    EXPECT_EQ(border.getHighlightFormula(0), nullptr);
}

TEST_F(AdornmentTypeTest, OnlyFormulasThatMoveTheEdgesCountAsGeometry)
{
    // The top and bottom lines, the shadow and the line width count; the left and right lines do
    // not. Tight vertical is absent because its slot takes no formula.
    const std::pair<RDAdornmentType::Slot, bool> cases[] = {{RDAdornmentType::LeftSlot, false},
        {RDAdornmentType::RightSlot, false}, {RDAdornmentType::TopSlot, true}, {RDAdornmentType::BottomSlot, true},
        {RDAdornmentType::TightHorizontalSlot, false}, {RDAdornmentType::DropShadowSlot, true},
        {RDAdornmentType::BorderColorSlot, false}, {RDAdornmentType::BackColorSlot, false},
        {RDAdornmentType::LineWidthSlot, true}, {RDAdornmentType::FillStyleSlot, false}};
    for (const auto& [slot, geometry] : cases) {
        SCOPED_TRACE(slot);
        RDAdornmentType border;
        border.setFormula(slot, conditionFormula(u"1", RDAdornmentType::FirstFormulaId + slot, 5));
        EXPECT_EQ(border.hasGeometryConditionFormula(), geometry);
        // The formula is detached before the round's creation uses are released, so the border no
        // longer refers to it.
        border.setFormula(slot, nullptr);
        releaseCreationUses();
    }
}

// A border object of the model: its properties, and a put that fails.
class BorderModelObject final : public ExternalModelObject {
public:
    // Counting does nothing: the objects are locals of the test and end with it.
    void addRef() override {}
    void release() override {}
    HRESULT getProperty(uint32_t number, ExternalModelValue& value) override
    {
        // A property that was never put fails and leaves the caller's value untouched, which lets
        // a test make a get fail by erasing an entry.
        auto found = properties.find(number);
        if (found == properties.end())
            return E_FAIL;
        value = found->second;
        return S_OK;
    }
    HRESULT putProperty(uint32_t number, const ExternalModelValue& value) override
    {
        // The refused value is not stored, so the map shows how far an export came.
        if (number == failingPut)
            return E_ACCESSDENIED;
        properties[number] = value;
        return S_OK;
    }

    std::map<uint32_t, ExternalModelValue> properties;
    // Zero refuses nothing in the export, whose properties are numbered from 3 to 10 here.
    uint32_t failingPut = 0;
};

TEST_F(AdornmentTypeTest, TheModelExchangeCarriesStylesFlagsAndColours)
{
    RDAdornmentTypeInstance border;
    border.setLeftLineStyle(4);
    border.setRightLineStyle(2);
    border.setTopLineStyle(RDAdornmentTypeInstance::OpenSide);
    border.setBottomLineStyle(1);
    border.setHasDropShadow(1);
    border.setBorderColor(0x00FF8040);
    // A missing model object is answered with an error code before anything is put.
    EXPECT_EQ(border.exportToFormatModel(nullptr), E_INVALIDARG);
    BorderModelObject object;
    ASSERT_EQ(border.exportToFormatModel(&object), S_OK);
    EXPECT_EQ(object.properties[3].number, 4);
    EXPECT_EQ(object.properties[4].number, 2);
    EXPECT_EQ(object.properties[5].number, 0) << "the open side goes out as no line";
    EXPECT_EQ(object.properties[6].number, 1);
    // The model writes true as -1, in the manner of automation booleans.
    EXPECT_EQ(object.properties[7].boolean, -1);
    // The mark for no background, all bits set, becomes -1 as a signed number and turns back into
    // 0xFFFFFFFF on import.
    EXPECT_EQ(object.properties[8].number, -1) << "no background";
    EXPECT_EQ(object.properties[9].number, 0x00FF8040);
    EXPECT_EQ(object.properties[10].boolean, 0);

    // No such line style exists; import takes it as no line and still succeeds.
    object.properties[6].number = 9;
    object.properties[10].boolean = -1;
    RDAdornmentTypeInstance imported;
    ASSERT_EQ(imported.importFromFormatModel(&object), S_OK);
    EXPECT_EQ(imported.getLeftLineStyle(), 4);
    EXPECT_EQ(imported.getBottomLineStyle(), 0) << "a style the model does not know";
    EXPECT_EQ(imported.getTightHorizontal(), 1);
    EXPECT_EQ(imported.getHasDropShadow(), 1);
    EXPECT_EQ(imported.getBorderColor(), 0x00FF8040u);
    EXPECT_EQ(imported.getBackColor(), 0xFFFFFFFFu);

    BorderModelObject refusing;
    refusing.failingPut = 10;
    EXPECT_EQ(border.exportToFormatModel(&refusing), E_ACCESSDENIED);
    // Property 10 is put before 7, so a refusal there leaves the shadow unset in the model.
    EXPECT_EQ(refusing.properties.count(7), 0u) << "stops at the first failing put";
    // Property 7 lies between the tight flag and the colours in reading order, so its absence
    // splits the import in two.
    object.properties.erase(7);
    RDAdornmentTypeInstance partly;
    // A failed import is not undone: what was read before the failure stays in the border, and the
    // rest keeps its default.
    EXPECT_EQ(partly.importFromFormatModel(&object), E_FAIL);
    EXPECT_EQ(partly.getTightHorizontal(), 1) << "read before the failing get";
    EXPECT_EQ(partly.getBorderColor(), 0u) << "not read after it";
}

} // namespace
