/*
 * Checks how a report object's format options are stored, read back, evaluated, copied, merged and
 * exchanged with an external format model. Most tests build a design format, push it through a
 * form of archive with roundTrip or LegacyBytes, and compare the values that come out. The
 * evaluation tests instead attach formulas, tell m_services what each formula text yields, and
 * look at the separate instance that computeEffectiveFormat hands back. The forms differ in what
 * they keep, above all in the run-time tool tip and the vertical alignment slot, and the
 * expectations pin down those differences. Formulas are attached either by category id through
 * setConditionFormula or by slot through attachFormula, and the two ways accept different things.
 */
#include "objects/formats/objectformats/RDReportObjectFormat.h"

#include "report/objects/ExternalObjectModel.h"
#include "tests/objects/formats/FormatTestSupport.h"

#include <map>

using namespace objectstest;
using reporttest::LegacyBytes;

namespace {

using Format = RDReportObjectFormat;
using Instance = RDReportObjectFormatInstance;

// The helpers split one job: fillAllFields makes values that can't be mistaken for defaults,
// expectStoredFieldsOf compares what came back, and writeShortRecord writes records that stop
// early. A new stored field has to be added to all three to be covered.
class ReportObjectFormatTest : public FormatTest {
protected:
    // A format whose every stored field differs from the defaults.
    static void fillAllFields(Format& format)
    {
        format.setVisible(0);
        format.setHorAlignment(3);
        format.setKeepObjectTogether(0);
        format.setCloseAtPageBreak(1);
        format.setCanGrowFlag(1);
        // The two tool tips get different texts so that a reader or writer that swaps them is
        // noticed.
        format.setToolTipValue(CString(u"run-time tip"));
        format.setToolTipTextValue(CString(u"designer tip"));
        format.setHyperlinkKindValue(1);
        format.setHyperlinkTextValue(CString(u"mailto:a@b"));
        format.setRotation(270);
        format.setCssClass(CString(u"total"));
        format.setSpareFlagA(1);
        format.setSpareFlagB(1);
        format.setSpareValue(0xDEADBEEF);
        format.setSpareFlagC(1);
    }

    // The run-time tool tip is left out because the record form drops it while the option values
    // form keeps it; the tests that care check it themselves. The set mask, changed mask and
    // reserved kind aren't compared here either.
    static void expectStoredFieldsOf(const Instance& read, const Instance& written)
    {
        EXPECT_EQ(read.getVisible(), written.getVisible());
        EXPECT_EQ(read.getHorAlignment(), written.getHorAlignment());
        EXPECT_EQ(read.getKeepObjectTogether(), written.getKeepObjectTogether());
        EXPECT_EQ(read.getCloseAtPageBreak(), written.getCloseAtPageBreak());
        EXPECT_EQ(read.getCanGrow(), written.getCanGrow());
        EXPECT_EQ(text(read.getToolTipTextValue()), text(written.getToolTipTextValue()));
        EXPECT_EQ(text(read.getHyperlinkTextValue()), text(written.getHyperlinkTextValue()));
        EXPECT_EQ(read.getHyperlinkKindValue(), written.getHyperlinkKindValue());
        EXPECT_EQ(read.getRotation(), written.getRotation());
        EXPECT_EQ(text(read.getCssClass()), text(written.getCssClass()));
        EXPECT_EQ(read.getSpareFlagA(), written.getSpareFlagA());
        EXPECT_EQ(read.getSpareFlagB(), written.getSpareFlagB());
        EXPECT_EQ(read.getSpareValue(), written.getSpareValue());
        EXPECT_EQ(read.getSpareFlagC(), written.getSpareFlagC());
    }

    // Record 252 holding its first `fields` fields, with `alignment` and
    // `reservedKind` as given.
    static uint32_t writeShortRecord(CSRecordArchive& archive, int fields, uint32_t alignment, uint32_t reservedKind)
    {
        uint32_t status = archive.beginRecord(Instance::RecordTag, 0x700, 4);
        // Position in this array is the field order of the record, so fields = 7 ends with the
        // stored tip value, 8 adds the link text, 9 the rotation, 13 the designer tip and 16 the
        // last spare flag. Moving an entry shifts every threshold in the test of older records.
        // `fields` must not exceed 16, as the loop indexes without a check.
        const std::function<uint32_t()> writers[] = {
            [&] { return archive.writeShort(1); },
            [&] { return archive.writePackedWord(alignment); },
            [&] { return archive.writePackedWord(reservedKind); },
            [&] { return archive.writeShort(1); },
            [&] { return archive.writeShort(0); },
            [&] { return archive.writeShort(1); },
            [&] { return archive.writeString(u"stored tip value"); },
            [&] { return archive.writeString(u"http://x"); },
            [&] { return archive.writeWord(90); },
            [&] { return archive.writeString(u"css"); },
            [&] { return archive.writeShort(1); },
            [&] { return archive.writeShort(1); },
            [&] { return archive.writeString(u"tip"); },
            [&] { return archive.writePackedWord(uint32_t(0)); },
            [&] { return archive.writeDword(7); },
            [&] { return archive.writeShort(1); },
        };
        // The first status other than 0 ends the writing, and the record is then left without its
        // endRecord so that the original error is what gets returned.
        for (int i = 0; i < fields && !status; ++i)
            status = writers[i]();
        return status ? status : archive.endRecord();
    }
};

TEST_F(ReportObjectFormatTest, NewFormatsHoldTheDefaults)
{
    Format format;
    EXPECT_EQ(format.getVisible(), 1);
    EXPECT_EQ(format.getKeepObjectTogether(), 1);
    EXPECT_EQ(format.getCloseAtPageBreak(), 0);
    EXPECT_EQ(format.getCanGrow(), 0);
    EXPECT_EQ(format.getHorAlignment(), 0);
    EXPECT_EQ(format.getHyperlinkKindValue(), 6u);
    EXPECT_EQ(format.getRotation(), 0);
    EXPECT_EQ(format.getReservedKind(), 6u);
    // 0x7FF1FFF is the low 13 bits, 0x1FFF, plus bits 16 to 26. A plain instance has just the low
    // part, since the upper bits belong to the formula slots that the full format adds.
    EXPECT_EQ(format.getSetMask(), 0x7FF1FFFu);
    EXPECT_FALSE(format.deletesWhenUnused());
    Instance instance;
    EXPECT_EQ(instance.getSetMask(), 0x1FFFu);
    EXPECT_TRUE(instance.deletesWhenUnused());
}

TEST_F(ReportObjectFormatTest, RecordsRoundTripEveryStoredFieldAndFormula)
{
    // A fresh pair of formats is used for each archive kind, so nothing read in the first pass can
    // make the second one succeed.
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        Format format;
        fillAllFields(format);
        format.setConditionFormula(conditionFormula(u"suppress", 52), 52);
        format.setConditionFormula(conditionFormula(u"tip", 58, 23), 58);
        format.setConditionFormula(conditionFormula(u"text", 89, 23), 89);
        Format read;
        roundTrip(kind, [&](CSRecordArchive& archive) { return format.store(archive); },
            [&](CSRecordArchive& archive) { return read.readRecord(archive); });
        expectStoredFieldsOf(read, format);
        EXPECT_EQ(text(read.getToolTipValue()), u"") << "the run-time tool tip is never kept";
        // These compare pointers, not texts: a record holds references to formulas, so reading
        // must lead back to the very same formula objects.
        EXPECT_EQ(read.getConditionFormula(52), format.getConditionFormula(52));
        EXPECT_EQ(read.getConditionFormula(58), format.getConditionFormula(58));
        EXPECT_EQ(read.getConditionFormula(89), format.getConditionFormula(89));
        // The first argument of conditionFormula is the formula's text, here "suppress"; the name
        // is a separate property.
        EXPECT_EQ(read.getConditionFormula(52)->getName(), CString(u"Object_Visibility"));
        EXPECT_EQ(read.getSlotFormula(Format::HyperlinkSlot), nullptr);
        // Each pass makes new formulas, so the uses that came with their creation are given up
        // before the next pass starts.
        releaseCreationUses();
    }
}

TEST_F(ReportObjectFormatTest, OlderInstanceRecordsKeepTheValuesTheyLack)
{
    // Each cut keeps the fields after it as they were before reading.
    for (int fields = 7; fields <= 16; ++fields) {
        SCOPED_TRACE(fields);
        Format read;
        // Each preset differs from both the default and the value in the record, so kept, read and
        // reset can be told apart: rotation is 270 if kept, 90 if read and 0 if reset.
        read.setHyperlinkTextValue(CString(u"before"));
        read.setRotation(270);
        read.setCssClass(CString(u"old"));
        read.setToolTipTextValue(CString(u"old tip"));
        read.setHyperlinkKindValue(2);
        read.setSpareValue(3);
        roundTrip(ArchiveKind::plain, [&](CSRecordArchive& archive) { return writeShortRecord(archive, fields, 2, 6); },
            [&](CSRecordArchive& archive) { return read.readInstanceRecord(archive); });
        EXPECT_EQ(read.getHorAlignment(), 2);
        EXPECT_EQ(read.getCanGrow(), 1);
        // The seventh field holds "stored tip value", yet the run-time tip stays empty: the reader
        // has to step over that text to reach the later fields but doesn't keep it.
        EXPECT_EQ(text(read.getToolTipValue()), u"");
        EXPECT_EQ(text(read.getHyperlinkTextValue()), fields > 7 ? u"http://x" : u"before");
        // The writer at index 8 supplies the rotation. With fields = 8 the last index written is
        // 7, so 270 stays; with fields = 9 it becomes 90.
        EXPECT_EQ(read.getRotation(), fields > 8 ? 90 : 270);
        EXPECT_EQ(text(read.getCssClass()), fields > 9 ? u"css" : u"old");
        EXPECT_EQ(text(read.getToolTipTextValue()), fields > 12 ? u"tip" : u"old tip");
        EXPECT_EQ(read.getHyperlinkKindValue(), fields > 13 ? 0u : 2u);
        EXPECT_EQ(read.getSpareValue(), fields > 14 ? 7u : 3u);
        // This flag has no preset, so a record that lacks it leaves the default 0.
        EXPECT_EQ(read.getSpareFlagC(), fields > 15 ? 1 : 0);
    }
}

TEST_F(ReportObjectFormatTest, ReadersMendAlignmentAndReservedKind)
{
    // Stored value first, expected value second. 0 to 4 are valid alignments, so 4 stays 4, while
    // 5 and above fall back to 0 without failing the read.
    const std::pair<uint32_t, int32_t> alignments[] = {{0, 0}, {4, 4}, {5, 0}, {7, 0}, {300, 0}};
    for (const auto& [storedAlignment, keptAlignment] : alignments) {
        // Structured bindings can't be captured by lambdas before C++20, so the value goes into an
        // ordinary constant first.
        const uint32_t stored = storedAlignment;
        const int32_t kept = keptAlignment;
        SCOPED_TRACE(stored);
        Instance read;
        roundTrip(ArchiveKind::plain, [&](CSRecordArchive& archive) { return writeShortRecord(archive, 7, stored, 3); },
            [&](CSRecordArchive& archive) { return read.readInstanceRecord(archive); });
        EXPECT_EQ(read.getHorAlignment(), kept);
        // The record carries 3 here, but the reader settles on 6 whatever was stored.
        EXPECT_EQ(read.getReservedKind(), 6u);
    }
}

TEST_F(ReportObjectFormatTest, AnOlderOuterRecordReadsWithoutTheLaterSlots)
{
    RDFormulaFieldDefinition* grow = conditionFormula(u"grow", 57);
    roundTrip(
        ArchiveKind::plain,
        [&](CSRecordArchive& archive) {
            // The outer record nests the instance record first and the formula references after
            // it, one per slot in slot order. Reading depends on that same sequence.
            Instance values;
            uint32_t status = archive.beginRecord(Format::RecordTag, 0x700, 4);
            status = status ? status : values.storeInstanceRecord(archive);
            // Stopping at ToolTipSlot imitates a record with fewer slots. Empty slots still need a
            // null reference, or the grow formula would land in the wrong slot.
            for (int32_t slot = 0; slot <= Format::ToolTipSlot && !status; ++slot)
                status = StoreFormulaReference(archive, slot == Format::CanGrowSlot ? grow : nullptr);
            return status ? status : archive.endRecord();
        },
        [&](CSRecordArchive& archive) {
            Format read;
            uint32_t status = read.readRecord(archive);
            EXPECT_EQ(read.getConditionFormula(57), grow);
            // A can-grow formula counts as one that affects geometry, even when it is the sole
            // formula attached.
            EXPECT_TRUE(read.hasGeometryConditionFormula());
            return status;
        });
}

TEST_F(ReportObjectFormatTest, AFormulaReadForTheVerticalAlignmentSlotIsLetGo)
{
    Format format;
    RDFormulaFieldDefinition* vertical = conditionFormula(u"vertical", 53);
    LegacyBytes bytes([&](CSArchive& archive) {
        Format values;
        // The qualified call writes just the base values. The slots are then written by hand,
        // which allows a formula to be placed in the vertical alignment slot.
        uint32_t status = values.Instance::writeOptionValues(archive);
        for (int32_t slot = 0; slot < Format::SlotCount && !status; ++slot)
            status = WriteOptionalObject(archive, slot == Format::VerticalAlignmentSlot ? vertical : nullptr);
        return status;
    });
    ASSERT_EQ(bytes.read([&](CSArchive& archive) { return format.readOptionValues(archive, m_report.fields); }),
        Status::Ok);
    EXPECT_NE(format.getSlotFormula(Format::VerticalAlignmentSlot), nullptr)
        << "the option values form is the one path into the slot";
    EXPECT_FALSE(format.hasAnyConditionFormula()) << "and the slot is never evaluated";
    // The record reader lets it go: its creation use is all that holds it.
    roundTrip(ArchiveKind::plain, [&](CSRecordArchive& archive) { return format.store(archive); },
        [&](CSRecordArchive& archive) {
            Format read;
            // The count is taken after the store and right before the read, so a difference could
            // come only from readRecord taking a use and not giving it back.
            const int32_t usesBefore = vertical->getUseCount();
            uint32_t status = read.readRecord(archive);
            EXPECT_EQ(read.getSlotFormula(Format::VerticalAlignmentSlot), nullptr);
            EXPECT_EQ(vertical->getUseCount(), usesBefore);
            return status;
        });
}

TEST_F(ReportObjectFormatTest, FormulasAreAttachedOnlyByTheirCategoryIds)
{
    Format format;
    RDFormulaFieldDefinition* formula = conditionFormula(u"x", 52);
    // An id without a slot is ignored silently: setConditionFormula reports nothing and attaches
    // nothing. 80 and 54 are among them although other tests make formulas with those ids, which
    // is why those tests go through attachFormula.
    for (int32_t id : {80, 54, 69, 0}) {
        format.setConditionFormula(formula, id);
        EXPECT_FALSE(format.hasAnyConditionFormula()) << id;
    }
    const int32_t ids[] = {52, 53, 55, 56, 57, 58, 76, 87, 89};
    for (int32_t id : ids) {
        format.setConditionFormula(formula, id);
        EXPECT_EQ(format.getConditionFormula(id), formula) << id;
    }
    // attachFormula goes by slot and doesn't look at the formula's id, so a formula made for 52 is
    // accepted here.
    format.attachFormula(Format::RotationSlot, formula);
    EXPECT_EQ(format.getConditionFormula(80), nullptr) << "the rotation slot has no id of its own";
    EXPECT_EQ(format.getSlotFormula(Format::RotationSlot), formula);
}

TEST_F(ReportObjectFormatTest, EffectiveFormatsComeFromTheFormulasAndSayWhatChanged)
{
    struct Case {
        const char* name;
        int32_t slot;
        int32_t id;
        // For the rotation row this is a number in hundredths, 9000 meaning 90 degrees. For the
        // other rows it is cast to a flag of 0 or 1.
        double result;
        uint16_t designCanGrow;
        uint32_t changedMask;
        uint16_t visible;
        uint16_t canGrow;
        int16_t rotation;
        uint16_t closeAtPageBreak;
    };
    // The mask marks values that differ from the design, not formulas that ran. In the first row
    // rotation goes from 0 to 90 (0x10) and can-grow from 1 to 0 (0x4), giving 0x14. "Not
    // suppressed" yields visible 1, which the design already has, so its mask is 0. Suppress and
    // split are stored negated: split 0 becomes closeAtPageBreak 1 and sets 0x2.
    const Case cases[] = {
        {"rotation 90 stops growing", Format::RotationSlot, 80, 9000, 1, 0x14, 1, 0, 90, 0},
        {"suppressed", Format::SuppressSlot, 52, 1, 0, 0x1, 0, 0, 0, 0},
        {"not suppressed", Format::SuppressSlot, 52, 0, 0, 0, 1, 0, 0, 0},
        {"split", Format::SplitSlot, 56, 1, 0, 0, 1, 0, 0, 0},
        {"not split closes", Format::SplitSlot, 56, 0, 0, 0x2, 1, 0, 0, 1},
        {"can grow", Format::CanGrowSlot, 57, 1, 0, 0x4, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Format format;
        format.setCanGrowFlag(c.designCanGrow);
        const std::u16string formulaText = u"formula";
        if (c.slot == Format::RotationSlot)
            m_services.yieldsNumber(formulaText, c.result);
        else
            m_services.yieldsFlag(formulaText, static_cast<uint16_t>(c.result));
        format.attachFormula(c.slot, conditionFormula(formulaText.c_str(), c.id));
        Instance* out = nullptr;
        ASSERT_EQ(format.computeEffectiveFormat(&m_context, out, 0, 0), Status::Ok);
        ASSERT_NE(out, nullptr);
        // With a formula attached the result is an instance of its own, so writing evaluated
        // values into it can't alter the design.
        ASSERT_NE(out, &format);
        EXPECT_EQ(out->getChangedMask(), c.changedMask);
        EXPECT_EQ(out->getVisible(), c.visible);
        EXPECT_EQ(out->getCanGrow(), c.canGrow);
        EXPECT_EQ(out->getRotation(), c.rotation);
        EXPECT_EQ(out->getCloseAtPageBreak(), c.closeAtPageBreak);
        EXPECT_EQ(format.getVisible(), 1) << "the design is never changed";
        EXPECT_EQ(format.getCloseAtPageBreak(), 0);
        EXPECT_EQ(format.getCanGrow(), c.designCanGrow);
        // The result arrives with a use count of 0, so the caller has to pass it to
        // DropUnusedFormat once it is done reading.
        EXPECT_EQ(out->getUseCount(), 0);
        DropUnusedFormat(out);
        releaseCreationUses();
    }
}

TEST_F(ReportObjectFormatTest, DefaultAttributeReadsTheNegatedOptionsWithoutTouchingTheDesign)
{
    // Suppress and split answer the opposite of the stored options, so the design value has to be
    // negated on the way into the formula and again on the way out. With design 0, visible 0 is
    // offered as suppressed 1 and must come back as visible 0; a single negation would flip it.
    for (uint16_t design : {uint16_t(0), uint16_t(1)}) {
        Format format;
        format.setVisible(design);
        format.setCloseAtPageBreak(design);
        format.setConditionFormula(conditionFormula(u"DefaultAttribute", 52), 52);
        format.setConditionFormula(conditionFormula(u"DefaultAttribute", 56), 56);
        Instance* out = nullptr;
        ASSERT_EQ(format.computeEffectiveFormat(&m_context, out, 0, 0), Status::Ok);
        // A separate instance is made even though no value ends up different.
        ASSERT_NE(out, &format);
        EXPECT_EQ(out->getVisible(), design);
        EXPECT_EQ(out->getCloseAtPageBreak(), design);
        EXPECT_EQ(out->getChangedMask(), 0u);
        EXPECT_EQ(format.getVisible(), design);
        DropUnusedFormat(out);
        releaseCreationUses();
    }
}

TEST_F(ReportObjectFormatTest, TextsAndAlignmentComeFromTheirFormulasAndFailuresLeaveNoResult)
{
    Format format;
    format.setCssClass(CString(u"plain"));
    // Results are keyed by formula text: the formula whose text is "css" yields "bold".
    m_services.yieldsText(u"css", u"bold");
    m_services.yieldsText(u"link", u"http://y");
    m_services.yieldsNumber(u"align", 200);
    format.setConditionFormula(conditionFormula(u"css", 87, 23), 87);
    format.setConditionFormula(conditionFormula(u"link", 76, 23), 76);
    format.setConditionFormula(conditionFormula(u"align", 53, 3), 53);
    Instance* out = nullptr;
    ASSERT_EQ(format.computeEffectiveFormat(&m_context, out, 0, 0), Status::Ok);
    EXPECT_EQ(text(out->getCssClass()), u"bold");
    EXPECT_EQ(text(out->getHyperlinkTextValue()), u"http://y");
    // 200 is in hundredths and gives alignment 2.
    EXPECT_EQ(out->getHorAlignment(), 2);
    // Three values differ from the design, but the expected mask has just two bits, 0x20 and 0x8.
    // Callers can't count on a separate bit for every changed value.
    EXPECT_EQ(out->getChangedMask(), 0x28u);
    DropUnusedFormat(out);

    // 900 would be alignment 9, which is out of range, and 150 would be 1.5, which isn't whole.
    // Both fail the whole evaluation instead of falling back to 0 as the record readers do.
    for (double alignment : {900.0, 150.0}) {
        m_services.yieldsNumber(u"align", alignment);
        // Starting from a non-null pointer shows that a failure resets the result to null and
        // doesn't leave the old one standing.
        out = &format;
        EXPECT_EQ(format.computeEffectiveFormat(&m_context, out, 0, 0), 28931u) << alignment;
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(text(format.getCssClass()), u"plain");
    Instance* same = nullptr;
    EXPECT_EQ(format.computeEffectiveFormat(nullptr, same, 0, 0), Status::Ok);
    EXPECT_EQ(same, &format) << "without a context the design answers";
}

TEST_F(ReportObjectFormatTest, CopiesKeepEveryFieldAndAssignmentAllButTheSpareValue)
{
    Format format;
    fillAllFields(format);
    // Neither mask has its default value, so the checks below can tell copying from fresh
    // initialisation.
    format.setChangedMask(0x3);
    format.setSetMask(0x1234);
    format.setConditionFormula(conditionFormula(u"link", 76, 23), 76);
    Format copy(format, true);
    expectStoredFieldsOf(copy, format);
    EXPECT_EQ(copy.getChangedMask(), 0x3u);
    EXPECT_EQ(copy.getSetMask(), 0x1234u);
    EXPECT_TRUE(copy.deletesWhenUnused());
    ASSERT_NE(copy.getConditionFormula(76), nullptr);
    EXPECT_NE(copy.getConditionFormula(76), format.getConditionFormula(76)) << "a duplicate";
    Format assigned;
    assigned = format;
    EXPECT_EQ(assigned.getSpareFlagA(), 1);
    // The source holds 0xDEADBEEF. The copy constructor carries it over, while assignment leaves
    // the target's own 0.
    EXPECT_EQ(assigned.getSpareValue(), 0u);
    EXPECT_EQ(text(assigned.getToolTipValue()), u"run-time tip");
    EXPECT_FALSE(assigned.deletesWhenUnused());
}

TEST_F(ReportObjectFormatTest, CopiesAssignmentsAndComparisonsPassTheVerticalAlignmentSlotOver)
{
    Format format;
    // The slot is filled directly because setConditionFormula ignores id 54.
    format.attachFormula(Format::VerticalAlignmentSlot, conditionFormula(u"vertical", 54));
    format.attachFormula(Format::SuppressSlot, conditionFormula(u"suppress", 52));
    Format copy(format, false);
    EXPECT_EQ(copy.getSlotFormula(Format::VerticalAlignmentSlot), nullptr);
    EXPECT_NE(copy.getSlotFormula(Format::SuppressSlot), nullptr);
    Format assigned;
    assigned.attachFormula(Format::VerticalAlignmentSlot, conditionFormula(u"kept", 54));
    assigned = format;
    ASSERT_NE(assigned.getSlotFormula(Format::VerticalAlignmentSlot), nullptr);
    // The text is checked, not just the pointer, because the assigned format's own formula must be
    // neither cleared nor replaced by "vertical".
    EXPECT_EQ(text(assigned.getSlotFormula(Format::VerticalAlignmentSlot)->getFormulaText()), u"kept");

    // Its formula bit is neither compared, intersected nor merged.
    Format other;
    // The two formats differ in this slot alone. Their suppress formulas come from separate calls
    // with the same text and must count as equal, so wouldChange answers false.
    other.attachFormula(Format::VerticalAlignmentSlot, conditionFormula(u"another", 54));
    other.attachFormula(Format::SuppressSlot, conditionFormula(u"suppress", 52));
    // The mask limits the comparison and the merge to two formula bits: 0x10000 for suppress and
    // 0x40000 for the vertical alignment slot.
    other.setSetMask(0x40000 | 0x10000);
    EXPECT_FALSE(format.wouldChange(other));
    format.intersectWith(other);
    // Intersecting normally drops the bits of values that differ. This one stays although the
    // texts are "vertical" and "another".
    EXPECT_TRUE(format.carries(0x40000));
    EXPECT_NE(format.getSlotFormula(Format::VerticalAlignmentSlot), nullptr);
    Format merged;
    merged.mergeFrom(other);
    EXPECT_EQ(merged.getSlotFormula(Format::VerticalAlignmentSlot), nullptr);
    EXPECT_NE(merged.getSlotFormula(Format::SuppressSlot), nullptr);
}

TEST_F(ReportObjectFormatTest, TheUndefinedHyperlinkKindEmptiesTheTextAndDetachesItsFormula)
{
    Format format;
    // setHyperlinkKindValue merely stores the kind, whereas setHyperlinkKind used below also acts
    // on the text and the formula. The default kind is 6, so the test first moves away from it.
    format.setHyperlinkKindValue(0);
    format.setHyperlinkTextValue(CString(u"http://z"));
    format.setConditionFormula(conditionFormula(u"link", 76, 23), 76);
    format.setHyperlinkKind(1);
    EXPECT_NE(format.getHyperlinkConditionFormula(), nullptr);
    // Going to kind 1 left the formula attached; going to 6 clears both text and formula, so a
    // caller that wants to keep them must save them first.
    format.setHyperlinkKind(6);
    EXPECT_EQ(text(format.getHyperlinkTextValue()), u"");
    EXPECT_EQ(format.getHyperlinkConditionFormula(), nullptr);
}

TEST_F(ReportObjectFormatTest, MergingNeverCopiesAMixedHyperlinkKind)
{
    Format target;
    target.setHyperlinkKindValue(2);
    Format mixed;
    // 9 stands for a mixed kind. It makes wouldChange answer true, yet it must not overwrite a
    // definite kind.
    mixed.setHyperlinkKindValue(9);
    mixed.setHyperlinkTextValue(CString(u"t"));
    // With this bit alone set, the default values of `mixed` take no part in the merge.
    mixed.setSetMask(Instance::HyperlinkBit);
    EXPECT_TRUE(target.wouldChange(mixed));
    target.mergeFrom(mixed);
    EXPECT_EQ(target.getHyperlinkKindValue(), 2u);
    EXPECT_EQ(text(target.getHyperlinkTextValue()), u"t");
    // After the merge both texts are "t", so the kinds, 2 against 9, are the one hyperlink
    // difference left, and that is enough to drop the bit.
    target.intersectWith(mixed);
    EXPECT_TRUE(target.carries(Instance::HyperlinkBit) == false) << "the kinds differ";
}

TEST_F(ReportObjectFormatTest, AlignmentsConvertForTheFormatModel)
{
    // The two directions aren't mirror images: 7 becomes 2 on the way to the model but 0 on the
    // way back. Other values outside 0 to 4 in these tables become 0.
    const std::pair<int32_t, int32_t> toModel[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 0}, {7, 2}, {-1, 0}};
    for (const auto& [value, converted] : toModel)
        EXPECT_EQ(AlignmentToFormatModel(value), converted) << value;
    const std::pair<int32_t, int32_t> fromModel[] = {{0, 0}, {3, 3}, {4, 4}, {5, 0}, {7, 0}, {-2, 0}};
    for (const auto& [value, converted] : fromModel)
        EXPECT_EQ(AlignmentFromFormatModel(value), converted) << value;
}

TEST_F(ReportObjectFormatTest, ThePageRecordPacksTheFlags)
{
    Instance format;
    format.setVisible(1);
    format.setCanGrowFlag(1);
    format.setRepositoryLockedFlag(1);
    format.setHorAlignment(3);
    format.setRotation(90);
    format.setCssClass(CString(u"b"));
    format.setChangedMask(0x21);
    const std::vector<CString> strings = {CString(u"a"), CString(u"b")};
    // The cast gives both entries one type; a bare nullptr would keep the initializer list from
    // being deduced.
    for (const std::vector<CString>* list : {&strings, static_cast<const std::vector<CString>*>(nullptr)}) {
        roundTrip(ArchiveKind::plain, [&](CSRecordArchive& archive) { return format.writePageRecord(archive, list); },
            [&](CSRecordArchive& archive) {
                uint16_t version = 0x550;
                uint32_t length = 0;
                uint8_t flags = 0;
                uint16_t alignment = 0;
                uint16_t rotation = 0;
                int16_t css = 0;
                uint32_t changed = 0;
                // The reads follow the layout of the record: flag byte, alignment, rotation, style
                // index, changed mask. After a failure the remaining reads are skipped and their
                // variables keep 0, so the expectations below fail as well.
                uint32_t status = archive.findRecord(Instance::PageRecordTag, version, 0xFFFE, length);
                status = status ? status : archive.readByte(flags);
                status = status ? status : archive.readPackedWord(alignment);
                status = status ? status : archive.readPackedWord(rotation);
                status = status ? status : archive.readShort(css);
                status = status ? status : archive.readDword(changed);
                // 0x15 is 0x10 + 0x4 + 0x1, so three flags are set in the one byte.
                EXPECT_EQ(flags, 0x15);
                EXPECT_EQ(alignment, 3);
                EXPECT_EQ(rotation, 90);
                // The style class is written as its position in the list, "b" being at 1. Without
                // a list the index is -1, hence the signed type.
                EXPECT_EQ(css, list ? 1 : -1);
                EXPECT_EQ(changed, 0x21u);
                return status ? status : archive.endRecordRead();
            });
    }
}

TEST_F(ReportObjectFormatTest, TheLegacyFormReadsBothVersionsAndRefusesOthers)
{
    struct Case {
        uint16_t instanceVersion;
        uint16_t outerVersion;
        uint32_t status;
    };
    // Both versions are checked on their own: 0x500 and 0x501 pass, a newer instance version or an
    // older outer version gives 14598.
    const Case cases[] = {{0x500, 0x500, 0}, {0x501, 0x501, 0}, {0x502, 0x500, 14598}, {0x501, 0x4FF, 14598}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instanceVersion);
        LegacyBytes bytes([&](CSArchive& archive) {
            uint32_t status = archive.writeWordSafe(uint16_t(0x500));
            status = status ? status : archive.writeWordSafe(c.instanceVersion);
            // In order these are visible, alignment, reserved kind, keep together, close at page
            // break and can grow. 9 and 2 are chosen so that the reader has to mend them to 0 and
            // 6.
            for (int16_t word : {int16_t(0), int16_t(9), int16_t(2), int16_t(0), int16_t(1), int16_t(1)})
                status = status ? status : archive.writeShortSafe(word);
            // The tip exists from instance version 0x501 on. Writing it for 0x500 would shift the
            // outer version that follows.
            if (c.instanceVersion == 0x501)
                status = status ? status : archive.writeStringSafe(CString(u"tip"));
            status = status ? status : archive.writeWordSafe(c.outerVersion);
            // Outer version 0x501 has one more formula slot than 0x500, and null objects fill them
            // all.
            const int formulas = c.outerVersion == 0x501 ? 7 : 6;
            for (int i = 0; i < formulas; ++i)
                status = status ? status : archive.writeObjectSafe(nullptr);
            return status;
        });
        Format read;
        EXPECT_EQ(bytes.read([&](CSArchive& archive) { return read.serialize(archive); }), c.status);
        // After a refused version the fields aren't looked at, since the read may have stopped
        // partway.
        if (c.status)
            continue;
        EXPECT_EQ(read.getVisible(), 0);
        EXPECT_EQ(read.getHorAlignment(), 0) << "9 is no alignment";
        EXPECT_EQ(read.getReservedKind(), 6u);
        EXPECT_EQ(read.getKeepObjectTogether(), 0);
        EXPECT_EQ(read.getCloseAtPageBreak(), 1);
        EXPECT_EQ(read.getCanGrow(), 1);
        EXPECT_EQ(text(read.getToolTipValue()), c.instanceVersion == 0x501 ? u"tip" : u"");
    }
}

TEST_F(ReportObjectFormatTest, TheClipboardFormReadsBackAsTheLegacyForm)
{
    Format format;
    fillAllFields(format);
    LegacyBytes bytes([&](CSArchive& archive) { return format.storeLegacy(archive); });
    Format read;
    EXPECT_EQ(bytes.read([&](CSArchive& archive) { return read.serialize(archive); }), Status::Ok);
    EXPECT_EQ(read.getVisible(), 0);
    EXPECT_EQ(read.getHorAlignment(), 3);
    EXPECT_EQ(read.getCanGrow(), 1);
    // Unlike the record form, the legacy form keeps the run-time tip.
    EXPECT_EQ(text(read.getToolTipValue()), u"run-time tip");
    CSMemFile file;
    CSArchive archive(&file, CArchive::store, 64);
    EXPECT_EQ(read.serialize(archive), 14596u) << "the legacy form is never written by serialize";
    // Abort closes the archive without flushing, so nothing reaches the file after the refused
    // write.
    archive.Abort();
}

TEST_F(ReportObjectFormatTest, OptionValuesCarryEveryFieldAndFormula)
{
    Format format;
    fillAllFields(format);
    format.setConditionFormula(conditionFormula(u"css", 87, 23), 87);
    LegacyBytes bytes([&](CSArchive& archive) { return format.writeOptionValues(archive); });
    Format restored;
    // This formula has no counterpart in the bytes. Reading must empty its slot, so the option
    // values replace the formulas and don't add to them.
    restored.setConditionFormula(conditionFormula(u"grow", 57), 57);
    ASSERT_EQ(bytes.read([&](CSArchive& archive) { return restored.readOptionValues(archive, m_report.fields); }),
        Status::Ok);
    expectStoredFieldsOf(restored, format);
    EXPECT_EQ(text(restored.getToolTipValue()), u"run-time tip");
    ASSERT_NE(restored.getConditionFormula(87), nullptr);
    // The texts are compared here because this form writes the formula objects themselves, not
    // references to them.
    EXPECT_EQ(text(restored.getConditionFormula(87)->getFormulaText()), u"css");
    EXPECT_EQ(restored.getConditionFormula(57), nullptr);
}

// A model object that keeps what is put and answers it back.
class FormattedModelObjectDouble : public ExternalModelObject {
public:
    // Counting does nothing because the double lives on the test's stack and must not be deleted
    // by a release.
    void addRef() override {}
    void release() override {}
    HRESULT getProperty(uint32_t number, ExternalModelValue& value) override
    {
        // A refused or unknown number leaves `value` as the caller passed it.
        if (number == failingProperty)
            return E_FAIL;
        auto found = values.find(number);
        if (found == values.end())
            return E_FAIL;
        value = found->second;
        return S_OK;
    }
    HRESULT putProperty(uint32_t number, const ExternalModelValue& value) override
    {
        // The number is noted before the failure check, so refused puts appear in `order` too. The
        // retry check relies on that.
        order.push_back(number);
        if (number == failingProperty)
            return E_FAIL;
        values[number] = value;
        return S_OK;
    }

    std::map<uint32_t, ExternalModelValue> values;
    std::vector<uint32_t> order;
    // 0 means that no property fails, as the exchange doesn't use that number.
    uint32_t failingProperty = 0;
};

TEST_F(ReportObjectFormatTest, TheFormatModelExchangeCarriesTheOptions)
{
    Format format;
    fillAllFields(format);
    FormattedModelObjectDouble model;
    ASSERT_EQ(format.exportToFormatModel(&model), S_OK);
    EXPECT_EQ(model.order, (std::vector<uint32_t>{6, 8, 3, 4, 5, 7, 9, 11, 10, 12}));
    // The model holds suppression, the opposite of visible, and -1 is the true value of a
    // VARIANT_BOOL. Visible 0 is therefore put as -1, and the import has to negate it again.
    EXPECT_EQ(model.values[3].boolean, -1) << "suppressed";
    EXPECT_EQ(model.values[12].number, 2) << "270 degrees";
    Format imported;
    ASSERT_EQ(imported.importFromFormatModel(&model), S_OK);
    EXPECT_EQ(imported.getVisible(), 0);
    EXPECT_EQ(imported.getHorAlignment(), 3);
    EXPECT_EQ(imported.getKeepObjectTogether(), 0);
    EXPECT_EQ(imported.getCloseAtPageBreak(), 1);
    EXPECT_EQ(imported.getCanGrow(), 1);
    EXPECT_EQ(text(imported.getToolTipTextValue()), u"designer tip");
    EXPECT_EQ(text(imported.getCssClass()), u"total");
    EXPECT_EQ(text(imported.getHyperlinkTextValue()), u"mailto:a@b");
    EXPECT_EQ(imported.getHyperlinkKindValue(), 1u);
    EXPECT_EQ(imported.getRotation(), 270);

    // A failing alignment put is tried once more with 0.
    FormattedModelObjectDouble refusing;
    refusing.failingProperty = 6;
    EXPECT_LT(format.exportToFormatModel(&refusing), 0);
    // When the second try fails as well, the export stops, and none of the other properties is
    // put.
    EXPECT_EQ(refusing.order, (std::vector<uint32_t>{6, 6}));
    // A failing get of the hyperlink type still stores type 0.
    model.failingProperty = 10;
    Format partly;
    EXPECT_LT(partly.importFromFormatModel(&model), 0);
    EXPECT_EQ(partly.getHyperlinkKindValue(), 0u);
    // The model still holds 2 for 270 degrees from the export above, but the failed get ends the
    // import before rotation is reached.
    EXPECT_EQ(partly.getRotation(), 0);
    // A null model is accepted as nothing to do and isn't treated as an error.
    EXPECT_EQ(format.exportToFormatModel(nullptr), S_OK);
}

TEST_F(ReportObjectFormatTest, RepeatOnHorizontalPagesAnswersItsValueAndLeavesTheSetMask)
{
    Format format;
    // The setter is called through the base and the getter on the full format, so both must work
    // on one value.
    Instance& instance = format;
    EXPECT_EQ(format.getRepeatOnHorizontalPages(), 0);
    // Bit 12 is set by default, so it is cleared first, giving 0x7FF0FFF. A setter that marked its
    // value as set would turn it on again.
    const uint32_t mask = format.getSetMask() & ~(1u << 12);
    format.setSetMask(mask);
    // The return value is the flag just stored, not a status: setting 1 answers 1.
    EXPECT_EQ(instance.setRepeatOnHorizontalPages(1), 1);
    EXPECT_EQ(format.getRepeatOnHorizontalPages(), 1);
    EXPECT_EQ(format.getSetMask(), mask);
    EXPECT_EQ(instance.setRepeatOnHorizontalPages(0), 0);
    EXPECT_EQ(format.getRepeatOnHorizontalPages(), 0);
}

} // namespace
