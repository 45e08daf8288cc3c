/*
 * Tests a boolean format that holds an output type from 0 to 4 and one formula able to replace it
 * at evaluation time. The tests either store a format through an archive and read it into a second
 * object, or call computeEffective with a formula whose result was scripted in the fixture's
 * m_services beforehand. Each evaluation test drops the computed instance before asking for
 * another. Archive callbacks with several steps carry a status along, so the first step that fails
 * skips the rest and its code is the one returned.
 */
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"

#include "objects/formats/shared/ConditionFormulaIdentities.h"
#include "tests/objects/formats/FormatTestSupport.h"

using namespace objectstest;
using reporttest::LegacyBytes;

namespace {

class BooleanFieldFormatTest : public FormatTest {};

TEST_F(BooleanFieldFormatTest, NewFormatsCarryTheOutputTypeAndTheFormula)
{
    // The low half of the mask holds options and the high half formulas. The single option gives
    // 0x1, and the full format adds 0x10000 for its formula, which makes 0x10001. That bit is set
    // although no formula is attached, so a set bit does not prove that getOutputTypeFormula
    // returns one.
    RDBooleanFieldFormatInstance instance;
    EXPECT_EQ(instance.getSetMask(), 0x1u);
    EXPECT_EQ(instance.getOutputType(), RDBooleanFieldFormatInstance::TrueOrFalse);
    RDBooleanFieldFormat format;
    EXPECT_EQ(format.getSetMask(), 0x10001u);
    EXPECT_EQ(format.getOutputTypeFormula(), nullptr);
}

TEST_F(BooleanFieldFormatTest, OutputTypesOutsideTheFiveAreClampedWhenSetAndWhenRead)
{
    // Each pair is a given type and the type that is kept: anything below 0 becomes 0 and anything
    // above 4 becomes 4, so 5 and 0x7FFF both end as 4.
    const std::pair<int32_t, int32_t> cases[] = {{-5, 0}, {0, 0}, {3, 3}, {4, 4}, {5, 4}, {0x7FFF, 4}};
    for (const auto& [givenType, keptType] : cases) {
        const int32_t given = givenType;
        const int32_t kept = keptType;
        SCOPED_TRACE(given);
        RDBooleanFieldFormat format;
        format.setOutputType(given);
        EXPECT_EQ(format.getOutputType(), kept);
        RDBooleanFieldFormatInstance read;
        // The record is written by hand with the raw number, since going through the setter would
        // clamp it before it reached the archive. For 5 and 0x7FFF the 4 that comes back is
        // therefore the reader's own clamping.
        roundTrip(
            ArchiveKind::plain,
            [&](CSRecordArchive& archive) {
                uint32_t status = archive.beginRecord(RDBooleanFieldFormatInstance::RecordTag, 0x700, 1);
                status = status ? status : archive.writePackedWord(given);
                return status ? status : archive.endRecord();
            },
            [&](CSRecordArchive& archive) { return read.readInstanceRecord(archive); });
        EXPECT_EQ(read.getOutputType(), given < 0 ? 0 : kept) << "a negative packed word is written as 0";
    }
}

TEST_F(BooleanFieldFormatTest, RecordsRoundTripWithOneByteOfContentPerType)
{
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        for (int32_t type = 0; type <= 4; ++type) {
            SCOPED_TRACE(type);
            RDBooleanFieldFormat format;
            format.setOutputType(type);
            // Only type 2 carries a formula, so the loop covers records with a formula reference
            // as well as records without one, where both getters must give null.
            if (type == 2)
                format.setOutputTypeFormula(conditionFormula(u"2", 15, 21));
            RDBooleanFieldFormat read;
            uint32_t instanceLength = 0;
            // The first pass only measures. It opens the outer record, then the instance record
            // inside it, and closes both in the reverse order without reading the content. The
            // second pass loads the format.
            roundTrip(kind, [&](CSRecordArchive& archive) { return format.store(archive); },
                [&](CSRecordArchive& archive) {
                    uint16_t version = 0x700;
                    uint32_t length = 0;
                    uint32_t status = archive.findRecord(RDBooleanFieldFormat::RecordTag, version, 101, length);
                    status = status ? status : archive.findRecord(RDBooleanFieldFormatInstance::RecordTag, version,
                        101, instanceLength);
                    status = status ? status : archive.endRecordRead();
                    return status ? status : archive.endRecordRead();
                });
            EXPECT_EQ(instanceLength, 1u);
            roundTrip(kind, [&](CSRecordArchive& archive) { return format.store(archive); },
                [&](CSRecordArchive& archive) { return read.readRecord(archive); });
            EXPECT_EQ(read.getOutputType(), type);
            // Pointers are compared, not texts: the record keeps a reference, and reading it must
            // lead back to the same formula object.
            EXPECT_EQ(read.getOutputTypeFormula(), format.getOutputTypeFormula());
            if (type == 2) {
                EXPECT_EQ(read.getOutputTypeFormula()->getName(), CString(u"Boolean_Output_Type"));
            }
            releaseCreationUses();
        }
    }
}

TEST_F(BooleanFieldFormatTest, TheFormulaMustGiveOneOfTheFiveTypes)
{
    struct Case {
        double result;
        uint32_t status;
        int32_t type;
    };
    // Results arrive in hundredths, so 300 means type 3 and 400 means type 4. 500 would be type 5
    // and -100 type -1, both out of range, and 250 is no whole type. Such results fail with 28931
    // and are not clamped as the setter would do.
    const Case cases[] = {{300, 0, 3}, {0, 0, 0}, {400, 0, 4}, {500, 28931, 0}, {-100, 28931, 0}, {250, 28931, 0}};
    RDBooleanFieldFormat format;
    format.setOutputTypeFormula(conditionFormula(u"type", 15, 21));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        m_services.yieldsNumber(u"type", c.result);
        // Starts at the format itself, so that a failing call has to overwrite it with null and a
        // successful one has to replace it with a separate instance.
        RDBooleanFieldFormatInstance* out = &format;
        EXPECT_EQ(format.computeEffective(&m_context, out, 0, 0), c.status);
        if (c.status) {
            EXPECT_EQ(out, nullptr);
            continue;
        }
        ASSERT_NE(out, &format);
        EXPECT_EQ(out->getOutputType(), c.type);
        DropUnusedFormat(out);
    }
}

TEST_F(BooleanFieldFormatTest, DefaultAttributeReadsTheCurrentDesignType)
{
    RDBooleanFieldFormat format;
    // Type 1 is set before the formula and type 3 after it. Getting 3 shows that the formula sees
    // the type held at evaluation time, not the one present when it was attached.
    format.setOutputType(1);
    format.setOutputTypeFormula(conditionFormula(u"DefaultAttribute", 15, 21));
    format.setOutputType(3);
    RDBooleanFieldFormatInstance* out = nullptr;
    ASSERT_EQ(format.computeEffective(&m_context, out, 0, 0), Status::Ok);
    ASSERT_NE(out, &format);
    EXPECT_EQ(out->getOutputType(), 3);
    DropUnusedFormat(out);
    // A formula without a value falls back to the same value.
    format.getOutputTypeFormula()->setFormulaText(CString(u"none"), 0);
    m_services.yieldsNothing(u"none");
    format.setOutputType(2);
    ASSERT_EQ(format.computeEffective(&m_context, out, 0, 0), Status::Ok);
    EXPECT_EQ(out->getOutputType(), 2);
    DropUnusedFormat(out);
}

TEST_F(BooleanFieldFormatTest, IntersectionKeepsEqualFormulasAndDropsDifferentTypes)
{
    RDBooleanFieldFormat format;
    RDBooleanFieldFormat other;
    // Two formula objects with the same text count as equal, so the formula bit survives the
    // intersection while the differing types cost the format bit 0x1.
    format.setOutputTypeFormula(conditionFormula(u"{@Flag}", 15, 21));
    other.setOutputTypeFormula(conditionFormula(u"{@Flag}", 15, 21));
    other.setOutputType(2);
    format.intersectWith(other);
    EXPECT_EQ(format.getSetMask(), RDBooleanFieldFormat::FormulaBit);
    EXPECT_NE(format.getOutputTypeFormula(), nullptr);
    // The same text in the other syntax is another formula.
    other.getOutputTypeFormula()->setFormulaText(CString(u"{@Flag}"), 1);
    format.intersectWith(other);
    EXPECT_EQ(format.getSetMask(), 0u);
    EXPECT_EQ(format.getOutputTypeFormula(), nullptr) << "a dropped formula bit detaches the formula";
}

TEST_F(BooleanFieldFormatTest, MergingTheFormulaAloneLeavesTheTypeAndDuplicatesTheFormula)
{
    RDBooleanFieldFormat target;
    target.setOutputType(4);
    RDBooleanFieldFormat edited;
    edited.setOutputType(1);
    edited.setOutputTypeFormula(conditionFormula(u"1", 15, 21));
    // The edited format still holds type 1 but no longer carries it, so the merge must leave the
    // target's 4 alone.
    edited.setSetMask(RDBooleanFieldFormat::FormulaBit);
    EXPECT_TRUE(target.wouldChange(edited));
    target.mergeFrom(edited);
    EXPECT_EQ(target.getOutputType(), 4);
    ASSERT_NE(target.getOutputTypeFormula(), nullptr);
    // The target receives a formula object of its own. wouldChange compares content rather than
    // pointers, so it turns false once the texts agree.
    EXPECT_NE(target.getOutputTypeFormula(), edited.getOutputTypeFormula());
    EXPECT_EQ(target.getOutputTypeFormula()->getFormulaText(), CString(u"1"));
    EXPECT_FALSE(target.wouldChange(edited));
}

TEST_F(BooleanFieldFormatTest, TheFormulaIsAnsweredOnlyForItsIds)
{
    RDBooleanFieldFormat format;
    RDFormulaFieldDefinition* formula = conditionFormula(u"1", 15, 21);
    // An id other than 15 is ignored without an error.
    format.setConditionFormula(formula, 14);
    EXPECT_EQ(format.getOutputTypeFormula(), nullptr);
    format.setConditionFormula(formula, 15);
    EXPECT_EQ(format.getConditionFormula(15), formula);
    EXPECT_EQ(format.getConditionFormula(1), nullptr);
    // The lookups use another numbering, in which 20 leads to the internal id 15. The numeric
    // lookup finds nothing under the same number.
    EXPECT_EQ(LookupBooleanConditionFormula(format, 20), formula);
    EXPECT_EQ(LookupBooleanConditionFormula(format, 21), nullptr);
    EXPECT_EQ(LookupNumericConditionFormula(format, 20), nullptr);
}

TEST_F(BooleanFieldFormatTest, SettingAFormulaTextMakesTheFormulaOnce)
{
    RDBooleanFieldFormat format;
    // The first call finds no formula and makes one, already named and given value class 21. The
    // second call changes the text of that same object, so pointers taken earlier stay valid.
    EXPECT_EQ(SetConditionFormulaText(format, 20, CString(u"2"), m_report.fields), Status::Ok);
    RDFormulaFieldDefinition* formula = format.getOutputTypeFormula();
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(formula->getName(), CString(u"Boolean_Output_Type"));
    EXPECT_EQ(formula->getFormatValueClass(), 21u);
    EXPECT_EQ(formula->getUseCount(), 1) << "the format's own use";
    EXPECT_EQ(SetConditionFormulaText(format, 20, CString(u"3"), m_report.fields), Status::Ok);
    EXPECT_EQ(format.getOutputTypeFormula(), formula);
    EXPECT_EQ(formula->getFormulaText(), CString(u"3"));
    EXPECT_EQ(SetConditionFormulaText(format, 100, CString(u"3"), m_report.fields), Status::Ok) << "not its id";
}

TEST_F(BooleanFieldFormatTest, OptionCopiesAndThePageRecordKeepTheType)
{
    RDBooleanFieldFormat format;
    format.setOutputType(3);
    LegacyBytes bytes([&](CSArchive& archive) { return format.writeOptionValues(archive); });
    RDBooleanFieldFormat restored;
    // The restored format starts with a formula on purpose: reading a copy that holds none must
    // remove it, not leave it in place.
    restored.setOutputTypeFormula(conditionFormula(u"1", 15, 21));
    EXPECT_EQ(bytes.read([&](CSArchive& archive) { return restored.readOptionValues(archive, m_report.fields); }),
        Status::Ok);
    EXPECT_EQ(restored.getOutputType(), 3);
    EXPECT_EQ(restored.getOutputTypeFormula(), nullptr) << "the saved format had none";
    roundTrip(ArchiveKind::plain, [&](CSRecordArchive& archive) { return format.writePageRecord(archive); },
        [&](CSRecordArchive& archive) {
            uint16_t version = 0x550;
            uint32_t length = 0;
            uint16_t type = 0;
            uint32_t status = archive.findRecord(RDBooleanFieldFormatInstance::PageRecordTag, version, 0xFFFE, length);
            status = status ? status : archive.readPackedWord(type);
            EXPECT_EQ(type, 3);
            return status ? status : archive.endRecordRead();
        });
}

TEST_F(BooleanFieldFormatTest, TheLegacyFormHoldsThreeVersionWords)
{
    // The order is two version words, the type, a third version word and the formula object, null
    // here. A reader that skipped a version word would take 0x500 for the type.
    LegacyBytes bytes([&](CSArchive& archive) {
        uint32_t status = archive.writeWordSafe(uint16_t(0x500));
        status = status ? status : archive.writeWordSafe(uint16_t(0x500));
        status = status ? status : archive.writeWordSafe(uint16_t(2));
        status = status ? status : archive.writeWordSafe(uint16_t(0x500));
        return status ? status : archive.writeObjectSafe(nullptr);
    });
    RDBooleanFieldFormat read;
    EXPECT_EQ(bytes.read([&](CSArchive& archive) { return read.serialize(archive); }), Status::Ok);
    EXPECT_EQ(read.getOutputType(), 2);
    EXPECT_EQ(read.getOutputTypeFormula(), nullptr);
}

} // namespace
