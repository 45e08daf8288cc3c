/*
 * These tests pin how a string field format holds its wrap, indent, spacing, line limit, text
 * interpretation and reading order values, and how those survive each stored form. Most write
 * bytes into an archive and read them into a fresh object, checking that values an older layout
 * lacks stay at their defaults. The rest cover intersecting two formats and working out run-time
 * values from condition formulas. The shared helpers use one fixed set of values, so setter,
 * checker and hand-written record must change together.
 */
#include "objects/formats/fieldformats/RDStringFieldFormat.h"

#include "report/fields/RDFieldManagerInterface.h"
#include "tests/objects/formats/FormatTestSupport.h"

using namespace objectstest;
using reporttest::LegacyBytes;

namespace {

using Text = RDStringFieldFormatInstance;
using Formula = RDStringFieldFormat::Formula;

class StringFieldFormatTest : public FormatTest {
protected:
    // Accepts the instance type, so a full RDStringFieldFormat can be passed as well. Wrap, both
    // spacings, the spacing kind, text interpretation and reading order all differ from the
    // defaults the tests below expect, so a value lost in storage shows up as its default. The
    // negative indent and character spacing also catch a lost sign.
    static void setEveryValue(Text& format)
    {
        format.setWordWrap(0);
        format.setFirstLineIndent(-120);
        format.setLeftIndent(360);
        format.setRightIndent(180);
        format.setLineSpacing(240, Text::ExactSpacing);
        format.setCharacterSpacing(-20);
        format.setMaxNumberOfLines(3);
        format.setTextInterpretation(Text::HtmlText);
        format.setReadingOrder(1);
    }

    static void expectEveryValue(const Text& format)
    {
        EXPECT_EQ(format.getWordWrap(), 0);
        EXPECT_EQ(format.getFirstLineIndent(), -120);
        EXPECT_EQ(format.getLeftIndent(), 360);
        EXPECT_EQ(format.getRightIndent(), 180);
        EXPECT_EQ(format.getLineSpacing(), 240u);
        EXPECT_EQ(format.getLineSpacingType(), Text::ExactSpacing);
        EXPECT_EQ(format.getCharacterSpacing(), -20);
        EXPECT_EQ(format.getMaxNumberOfLines(), 3);
        EXPECT_EQ(format.getTextInterpretation(), Text::HtmlText);
        EXPECT_EQ(format.getReadingOrder(), 1);
    }

    // Record 250 cut after `fields` of its ten fields (5, 6, 9 or 10).
    static uint32_t writeInstanceRecord(CSRecordArchive& archive, int fields)
    {
        // Status is carried through each step: after the first failure the remaining writes are
        // skipped and that first error is returned, without closing the record.
        uint32_t status = archive.beginRecord(Text::RecordTag, 0x700, 1);
        status = status ? status : archive.writePackedWord(0);
        for (int32_t indent : {-120, 360, 180})
            status = status ? status : archive.writeLong(indent);
        status = status ? status : archive.writeWord(3);
        if (fields >= 6)
            status = status ? status : archive.writePackedWord(2);
        // The spacing kind, spacing and character spacing enter the layout together, so 7 or 8
        // fields is not a case: passing 7 would write the same record as 6.
        if (fields >= 9) {
            status = status ? status : archive.writePackedWord(1);
            status = status ? status : archive.writeDword(240);
            status = status ? status : archive.writeLong(-20);
        }
        if (fields >= 10)
            status = status ? status : archive.writePackedWord(1);
        return status ? status : archive.endRecord();
    }
};

TEST_F(StringFieldFormatTest, NewFormatsWrapWithSingleSpacingAndStandardText)
{
    Text instance;
    // Seven bits, one for each group of values that can be carried. The full format adds two more:
    // 0x7F | 0x30000 = 0x3007F.
    EXPECT_EQ(instance.getSetMask(), 0x7Fu);
    EXPECT_EQ(instance.getWordWrap(), 1);
    EXPECT_EQ(instance.getLineSpacing(), 0x10000u);
    EXPECT_EQ(instance.getLineSpacingType(), Text::MultipleSpacing);
    EXPECT_EQ(instance.getTextInterpretation(), Text::StandardText);
    RDStringFieldFormat format;
    EXPECT_EQ(format.getSetMask(), 0x3007Fu);
}

TEST_F(StringFieldFormatTest, OlderRecordsKeepTheDefaultsOfWhatTheyLack)
{
    for (int fields : {5, 6, 9, 10}) {
        SCOPED_TRACE(fields);
        // A new object for each length, otherwise values read in an earlier pass could pass for
        // defaults.
        Text read;
        roundTrip(ArchiveKind::plain, [&](CSRecordArchive& archive) { return writeInstanceRecord(archive, fields); },
            [&](CSRecordArchive& archive) { return read.readInstanceRecord(archive); });
        EXPECT_EQ(read.getWordWrap(), 0);
        EXPECT_EQ(read.getFirstLineIndent(), -120);
        EXPECT_EQ(read.getRightIndent(), 180);
        EXPECT_EQ(read.getMaxNumberOfLines(), 3);
        // With 6 fields, for example, the text interpretation is read as HtmlText, while line
        // spacing stays 0x10000 with MultipleSpacing and the reading order stays 0.
        EXPECT_EQ(read.getTextInterpretation(), fields >= 6 ? Text::HtmlText : Text::StandardText);
        EXPECT_EQ(read.getLineSpacingType(), fields >= 9 ? Text::ExactSpacing : Text::MultipleSpacing);
        EXPECT_EQ(read.getLineSpacing(), fields >= 9 ? 240u : 0x10000u);
        EXPECT_EQ(read.getCharacterSpacing(), fields >= 9 ? -20 : 0);
        EXPECT_EQ(read.getReadingOrder(), fields >= 10 ? 1 : 0);
    }
}

TEST_F(StringFieldFormatTest, EveryValueAndFormulaRoundTripsAndOlderOuterRecordsHaveFewerFormulas)
{
    RDStringFieldFormat format;
    setEveryValue(format);
    // Indexed by formula slot, so a formula added to the enum needs its id here too; without it
    // the loop below would read past the end of the array.
    const int32_t ids[] = {36, 37, 38, 39, 40, 77, 90};
    for (int32_t slot = 0; slot < RDStringFieldFormat::FormulaCount; ++slot)
        format.setFormula(static_cast<Formula>(slot), conditionFormula(u"1", ids[slot], 6));
    for (int32_t kept : {5, 6, 7}) {
        SCOPED_TRACE(kept);
        RDStringFieldFormat read;
        roundTrip(
            ArchiveKind::reportFile,
            [&](CSRecordArchive& archive) {
                // The full set goes through the real store. The shorter ones are built by hand:
                // the instance record nested in the outer one, then only the first `kept`
                // references.
                if (kept == 7)
                    return format.store(archive);
                uint32_t status = archive.beginRecord(RDStringFieldFormat::RecordTag, 0x700, 2);
                status = status ? status : format.storeInstanceRecord(archive);
                for (int32_t slot = 0; slot < kept && !status; ++slot)
                    status = RDFieldManagerInterface::storeReference(format.getFormula(static_cast<Formula>(slot)),
                        archive);
                return status ? status : archive.endRecord();
            },
            [&](CSRecordArchive& archive) { return read.readRecord(archive); });
        expectEveryValue(read);
        for (int32_t slot = 0; slot < RDStringFieldFormat::FormulaCount; ++slot) {
            const auto which = static_cast<Formula>(slot);
            // Compares pointers, not formula text: the reference read back must lead to the very
            // same formula object. With kept at 5, slots 5 and 6 must be null.
            EXPECT_EQ(read.getFormula(which), slot < kept ? format.getFormula(which) : nullptr) << slot;
        }
    }
    EXPECT_EQ(format.getConditionFormula(77), format.getFormula(Formula::TextInterpretationFormula));
    EXPECT_EQ(format.getConditionFormula(90), format.getFormula(Formula::ReadingOrderFormula));
    EXPECT_EQ(format.getConditionFormula(38), nullptr) << "ids 36 to 40 belong to no category";
}

TEST_F(StringFieldFormatTest, ATextInterpretationFormulaThatIsNoNumberIsDroppedWhenRead)
{
    RDStringFieldFormat format;
    // Id 77 comes back intact in the round trip above when its text is the number 1; here the
    // formula gives a string.
    format.setFormula(Formula::TextInterpretationFormula, conditionFormula(u"\"RTF\"", 77, 23));
    RDStringFieldFormat read;
    roundTrip(ArchiveKind::plain, [&](CSRecordArchive& archive) { return format.store(archive); },
        [&](CSRecordArchive& archive) { return read.readRecord(archive); });
    EXPECT_EQ(read.getFormula(Formula::TextInterpretationFormula), nullptr);
}

TEST_F(StringFieldFormatTest, IntersectingDifferentRightIndentsDropsAllIndents)
{
    RDStringFieldFormat format;
    RDStringFieldFormat other;
    // Only the right indent differs, yet one bit stands for all three indents, so the left and
    // first line indents are given up with it.
    other.setRightIndent(90);
    format.setFormula(Formula::LeftIndentFormula, conditionFormula(u"1", 38));
    format.intersectWith(other);
    EXPECT_EQ(format.getSetMask(), 0x3007Fu & ~Text::IndentsBit);
    EXPECT_NE(format.getFormula(Formula::LeftIndentFormula), nullptr) << "no bit: not compared";
    EXPECT_TRUE(format.wouldChange(other));
    RDStringFieldFormat spacing;
    // Same number as the default spacing, 0x10000, so only the kind can clear the bit.
    spacing.setLineSpacing(0x10000, Text::ExactSpacing);
    RDStringFieldFormat single;
    single.intersectWith(spacing);
    EXPECT_FALSE(single.carries(Text::LineSpacingBit)) << "the kind alone differs";
}

TEST_F(StringFieldFormatTest, ALeftIndentFormulaWithoutABitStillMakesARunTimeInstance)
{
    RDStringFieldFormat format;
    setEveryValue(format);
    format.setFormula(Formula::LeftIndentFormula, conditionFormula(u"indent", 38));
    RDStringFieldFormatInstance* out = nullptr;
    // Without a context no formula is evaluated and the format hands back itself.
    ASSERT_EQ(format.computeEffective(nullptr, out, 0, 0), Status::Ok);
    EXPECT_EQ(out, &format);
    m_services.yieldsNumber(u"indent", 72000);
    ASSERT_EQ(format.computeEffective(&m_context, out, 0, 0), Status::Ok);
    ASSERT_NE(out, &format);
    // The new instance is use-counted: take a use before reading it, and do not read through the
    // pointer after releasing it.
    out->addUse();
    // The formula's number is divided by 100: 72000 becomes 720. It replaces the stored 360, while
    // values without a formula are copied from the format.
    EXPECT_EQ(out->getLeftIndent(), 720);
    EXPECT_EQ(out->getRightIndent(), 180);
    EXPECT_EQ(out->getLineSpacing(), 240u);
    EXPECT_EQ(out->getLineSpacingType(), Text::ExactSpacing);
    out->releaseUse();
    format.setFormula(Formula::ReadingOrderFormula, conditionFormula(u"order", 90));
    m_services.yieldsNumber(u"order", 200);
    // A reading order result of 200 is refused, and the whole call returns the error rather than
    // falling back to the stored value.
    EXPECT_EQ(format.computeEffective(&m_context, out, 0, 0), 28931u);
}

TEST_F(StringFieldFormatTest, SetReadingOrderUpdatesTheDefaultTheFormulaReads)
{
    RDStringFieldFormat format;
    format.setFormula(Formula::ReadingOrderFormula, conditionFormula(u"DefaultAttribute", 90, 21));
    // Set after the formula on purpose: a default captured when the formula was attached would
    // still be 0 and fail the check below.
    format.setReadingOrder(1);
    RDStringFieldFormatInstance* out = nullptr;
    ASSERT_EQ(format.computeEffective(&m_context, out, 0, 0), Status::Ok);
    ASSERT_NE(out, &format);
    out->addUse();
    EXPECT_EQ(out->getReadingOrder(), 1);
    out->releaseUse();
}

TEST_F(StringFieldFormatTest, ThePageRecordPacksTheSideIndentsAndKeepsTheFirstLineIndentWhole)
{
    Text format;
    setEveryValue(format);
    const reporttest::Bytes page = reporttest::writeRecords(
        ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) { return format.writePageRecord(archive); });
    auto reader = reporttest::readerOf(ArchiveKind::plain, &m_report, page);
    uint16_t version = 0x550;
    uint32_t length = 0;
    ASSERT_EQ(reader->findRecord(Text::PageRecordTag, version, 101, length), Status::Ok);
    // Starts at 9 so that the zero expected below must come from the record.
    uint32_t zero = 9;
    uint32_t left = 0;
    uint32_t right = 0;
    int32_t first = 0;
    ASSERT_EQ(reader->readPackedWord(zero), Status::Ok);
    ASSERT_EQ(reader->readPackedWord(left), Status::Ok);
    ASSERT_EQ(reader->readPackedWord(right), Status::Ok);
    // Read as a signed long because the first line indent may be negative, here -120.
    ASSERT_EQ(reader->readLong(first), Status::Ok);
    EXPECT_EQ(zero, 0u);
    EXPECT_EQ(left, 360u);
    EXPECT_EQ(right, 180u);
    EXPECT_EQ(first, -120);
    // Nothing follows the four values, so spacing and the line limit are not part of this record.
    EXPECT_EQ(reader->bytesLeftInRecord(), 0u);
}

TEST_F(StringFieldFormatTest, LegacyFormsAndOptionCopies)
{
    LegacyBytes legacy([&](CSArchive& archive) {
        uint32_t status = 0;
        for (uint16_t word : {0x500, 0x500, 0})
            status = status ? status : archive.writeWordSafe(word);
        for (int32_t indent : {-120, 360, 180})
            status = status ? status : archive.writeLongSafe(indent);
        status = status ? status : archive.writeWordSafe(3);
        status = status ? status : archive.writeWordSafe(0x500);
        // Five null references close the layout, the same number as in the shortest outer record
        // tested above.
        for (int i = 0; i < 5; ++i)
            status = status ? status : archive.writeObjectSafe(nullptr);
        return status;
    });
    RDStringFieldFormat format;
    ASSERT_EQ(legacy.read([&](CSArchive& archive) { return format.serialize(archive); }), Status::Ok);
    EXPECT_EQ(format.getWordWrap(), 0);
    EXPECT_EQ(format.getFirstLineIndent(), -120);
    EXPECT_EQ(format.getMaxNumberOfLines(), 3);
    // The legacy bytes carry no text interpretation, so the default remains.
    EXPECT_EQ(format.getTextInterpretation(), Text::StandardText);
    // Overwrites all that was read, so the option copy below does not depend on the legacy values.
    setEveryValue(format);
    format.setFormula(Formula::MaxNumberOfLinesFormula, conditionFormula(u"1", 40));
    LegacyBytes copy([&](CSArchive& archive) { return format.writeOptionValues(archive); });
    RDStringFieldFormat restored;
    ASSERT_EQ(copy.read([&](CSArchive& archive) { return restored.readOptionValues(archive, m_report.fields); }),
        Status::Ok);
    expectEveryValue(restored);
    ASSERT_NE(restored.getFormula(Formula::MaxNumberOfLinesFormula), nullptr);
    // A formula never set stays null, so the one that was set has not moved to another slot.
    EXPECT_EQ(restored.getFormula(Formula::WordWrapFormula), nullptr);
}

} // namespace
