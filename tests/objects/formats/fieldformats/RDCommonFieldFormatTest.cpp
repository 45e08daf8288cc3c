/*
 * Tests a format with two flags and one formula that can override the first of them,
 * suppress-if-duplicated. The flags and the formula travel through current records, option copies
 * and the legacy form, and a page record keeps less. The set mask decides which values merging and
 * intersecting touch. computeEffective returns the format itself when there is nothing to evaluate
 * and a separate instance otherwise. Its test moves one format and one out pointer through
 * successive states, so the order of its steps matters.
 */
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"

#include "foundation/files/CSMemFile.h"
#include "tests/objects/formats/FormatTestSupport.h"

using namespace objectstest;
using reporttest::LegacyBytes;

namespace {

class CommonFieldFormatTest : public FormatTest {};

TEST_F(CommonFieldFormatTest, NewFormatsCarryEveryOption)
{
    RDCommonFieldFormatInstance instance;
    // Three option bits make 7, and the full format adds 0x10000 for its formula. An instance
    // lives by its uses, whereas a full format, such as the locals in these tests, is not deleted
    // when its uses end.
    EXPECT_EQ(instance.getSetMask(), 7u);
    EXPECT_TRUE(instance.deletesWhenUnused());
    EXPECT_EQ(instance.getSuppressIfDuplicated(), 0);
    EXPECT_EQ(instance.getUseSystemDefaults(), 1);
    RDCommonFieldFormat format;
    EXPECT_EQ(format.getSetMask(), 0x10007u);
    EXPECT_FALSE(format.deletesWhenUnused());
}

TEST_F(CommonFieldFormatTest, RecordsKeepBothValuesAndTheFormula)
{
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        SCOPED_TRACE(reporttest::kindName(kind));
        RDCommonFieldFormat format;
        // Both flags are turned away from their initial 0 and 1, so a read that fills in nothing
        // cannot pass.
        format.setSuppressIfDuplicated(1);
        format.setUseSystemDefaults(0);
        format.setSuppressIfDuplicatedFormula(conditionFormula(u"{@Total} > 0", 1));
        RDCommonFieldFormat read;
        roundTrip(kind, [&](CSRecordArchive& archive) { return format.store(archive); },
            [&](CSRecordArchive& archive) { return read.readRecord(archive); });
        EXPECT_EQ(read.getSuppressIfDuplicated(), 1);
        EXPECT_EQ(read.getUseSystemDefaults(), 0);
        ASSERT_NE(read.getSuppressIfDuplicatedFormula(), nullptr);
        EXPECT_EQ(read.getSuppressIfDuplicatedFormula(), format.getSuppressIfDuplicatedFormula());
        EXPECT_EQ(read.getSuppressIfDuplicatedFormula()->getName(), CString(u"Suppress_If_Duplicate"));
        releaseCreationUses();
    }
}

TEST_F(CommonFieldFormatTest, ANewerInstanceRecordIsRefused)
{
    RDCommonFieldFormatInstance read;
    roundTrip(
        ArchiveKind::plain,
        [&](CSRecordArchive& archive) {
            // Version 0x701 is one above the 0x700 used for records elsewhere in these tests. The
            // last argument of roundTrip names the status the read must end with, and the values
            // are not looked at.
            uint32_t status = archive.beginRecord(RDCommonFieldFormatInstance::RecordTag, 0x701, 1);
            status = status ? status : archive.writeWord(1);
            status = status ? status : archive.writeWord(0);
            return status ? status : archive.endRecord();
        },
        [&](CSRecordArchive& archive) { return read.readInstanceRecord(archive); }, Status::BadVersion);
}

TEST_F(CommonFieldFormatTest, TheEffectiveFormatEvaluatesOnlyAPresentFormula)
{
    RDCommonFieldFormat format;
    RDCommonFieldFormatInstance* out = nullptr;
    // This call and the two after it must each return the format itself. The evaluation count of 0
    // at the end shows that none of them ran the formula.
    EXPECT_EQ(format.computeEffective(&m_context, out, 0, 0), Status::Ok);
    EXPECT_EQ(out, &format) << "no formula";
    format.setSuppressIfDuplicatedFormula(conditionFormula(u"", 1));
    EXPECT_EQ(format.computeEffective(&m_context, out, 0, 0), Status::Ok);
    EXPECT_EQ(out, &format) << "an empty formula is absent";
    format.getSuppressIfDuplicatedFormula()->setFormulaText(CString(u"duplicate"), 0);
    EXPECT_EQ(format.computeEffective(nullptr, out, 0, 0), Status::Ok);
    EXPECT_EQ(out, &format) << "no context: design time";
    EXPECT_EQ(m_services.evaluations, 0);

    m_services.yieldsFlag(u"duplicate", 1);
    ASSERT_EQ(format.computeEffective(&m_context, out, 0, 0), Status::Ok);
    ASSERT_NE(out, &format);
    EXPECT_EQ(out->getSuppressIfDuplicated(), 1);
    // The computed instance takes over the whole mask of the format, formula bit included.
    EXPECT_EQ(out->getSetMask(), format.getSetMask());
    EXPECT_TRUE(out->deletesWhenUnused());
    // Taking a use and giving it back ends the life of the instance, so out must not be read again
    // until the next call has filled it.
    out->addUse();
    out->releaseUse();

    // No value: the design value, read through the bound default.
    format.setSuppressIfDuplicated(1);
    m_services.yieldsNothing(u"duplicate");
    ASSERT_EQ(format.computeEffective(&m_context, out, 0, 0), Status::Ok);
    EXPECT_EQ(out->getSuppressIfDuplicated(), 1);
    DropUnusedFormat(out);

    m_services.failsToEvaluate(u"duplicate", 28930);
    // The evaluation's own status is passed on unchanged, and out is cleared so that no earlier
    // instance stays reachable through it.
    EXPECT_EQ(format.computeEffective(&m_context, out, 0, 0), 28930u);
    EXPECT_EQ(out, nullptr);
}

TEST_F(CommonFieldFormatTest, IntersectionKeepsWhatBothShare)
{
    RDCommonFieldFormat format;
    RDCommonFieldFormat other;
    other.setUseSystemDefaults(0);
    format.intersectWith(other);
    // Only use-system-defaults differs, and its bit is 0x1, so 0x10007 becomes 0x10006. Neither
    // format has a formula, and two absent formulas count as equal, so 0x10000 stays.
    EXPECT_EQ(format.getSetMask(), 0x10006u);
    EXPECT_FALSE(format.wouldChange(format));
    RDCommonFieldFormat fresh;
    EXPECT_TRUE(fresh.wouldChange(other));
}

TEST_F(CommonFieldFormatTest, MergingCopiesWhatTheOtherCarries)
{
    RDCommonFieldFormat target;
    RDCommonFieldFormat edited;
    edited.setSuppressIfDuplicated(1);
    edited.setUseSystemDefaults(0);
    edited.setSuppressIfDuplicatedFormula(conditionFormula(u"x", 1));
    // The edited format holds 0 for use-system-defaults but stops carrying it here. The target
    // begins with an empty mask, so its final mask shows exactly which bits the merge added.
    edited.setSetMask(RDCommonFieldFormat::SuppressIfDuplicatedBit | RDCommonFieldFormat::FormulaBit);
    target.setSetMask(0);
    target.mergeFrom(edited);
    EXPECT_EQ(target.getSuppressIfDuplicated(), 1);
    EXPECT_EQ(target.getUseSystemDefaults(), 1) << "not carried by the edited format";
    ASSERT_NE(target.getSuppressIfDuplicatedFormula(), nullptr);
    EXPECT_NE(target.getSuppressIfDuplicatedFormula(), edited.getSuppressIfDuplicatedFormula());
    EXPECT_EQ(target.getSuppressIfDuplicatedFormula()->getFormulaText(), CString(u"x"));
    EXPECT_EQ(target.getSetMask(), RDCommonFieldFormat::SuppressIfDuplicatedBit | RDCommonFieldFormat::FormulaBit);
}

TEST_F(CommonFieldFormatTest, OptionCopiesRestoreValuesAndFormula)
{
    RDCommonFieldFormat format;
    format.setSuppressIfDuplicated(1);
    format.setSuppressIfDuplicatedFormula(conditionFormula(u"{@Total} = 1", 1));
    LegacyBytes bytes([&](CSArchive& archive) { return format.writeOptionValues(archive); });
    RDCommonFieldFormat restored;
    // The field manager is passed in because the copy has to bring back a formula as well as plain
    // values. The check is on its text, not on its pointer.
    EXPECT_EQ(bytes.read([&](CSArchive& archive) { return restored.readOptionValues(archive, m_report.fields); }),
        Status::Ok);
    EXPECT_EQ(restored.getSuppressIfDuplicated(), 1);
    ASSERT_NE(restored.getSuppressIfDuplicatedFormula(), nullptr);
    EXPECT_EQ(restored.getSuppressIfDuplicatedFormula()->getFormulaText(), CString(u"{@Total} = 1"));
}

TEST_F(CommonFieldFormatTest, ThePageRecordIsOneFlagByte)
{
    // The value 7 shows that any nonzero setting is stored as 1.
    for (uint16_t useDefaults : {uint16_t(0), uint16_t(1), uint16_t(7)}) {
        RDCommonFieldFormatInstance format;
        format.setUseSystemDefaults(useDefaults);
        format.setSuppressIfDuplicated(1);
        roundTrip(ArchiveKind::plain, [&](CSRecordArchive& archive) { return format.writePageRecord(archive); },
            [&](CSRecordArchive& archive) {
                uint16_t version = 0x550;
                uint32_t length = 0;
                // 0xFF is neither of the expected results, so a byte that was never read is
                // noticed. Suppress-if-duplicated is 1 throughout, yet the byte is 0 when
                // use-system-defaults is 0, so that flag is not part of it.
                uint8_t flags = 0xFF;
                uint32_t status = archive.findRecord(RDCommonFieldFormatInstance::PageRecordTag, version, 0xFFFE,
                    length);
                status = status ? status : archive.readByte(flags);
                EXPECT_EQ(length, 1u);
                EXPECT_EQ(flags, useDefaults ? 1 : 0);
                return status ? status : archive.endRecordRead();
            });
    }
}

TEST_F(CommonFieldFormatTest, TheLegacyFormHoldsThreeVersionWordsAroundTheValues)
{
    struct Case {
        uint16_t baseVersion;
        uint16_t instanceVersion;
        uint16_t outerVersion;
        uint32_t status;
    };
    // A version above 0x500 is refused in the first and second place, and 0x4FF, one below it, is
    // refused in the third.
    const Case cases[] = {
        {0x500, 0x500, 0x500, 0},
        {0x501, 0x500, 0x500, Status::BadVersion},
        {0x500, 0x501, 0x500, Status::BadVersion},
        {0x500, 0x500, 0x4FF, Status::BadVersion},
    };
    for (const Case& c : cases) {
        // Packs the first two versions into one number: 0x500 and 0x500 give 0x5000500.
        SCOPED_TRACE(c.baseVersion * 0x10000 + c.instanceVersion);
        LegacyBytes bytes([&](CSArchive& archive) {
            uint32_t status = archive.writeWordSafe(c.baseVersion);
            status = status ? status : archive.writeWordSafe(c.instanceVersion);
            // The two flags stand between the second and the third version word,
            // suppress-if-duplicated first.
            status = status ? status : archive.writeWordSafe(uint16_t(1));
            status = status ? status : archive.writeWordSafe(uint16_t(0));
            status = status ? status : archive.writeWordSafe(c.outerVersion);
            return status ? status : archive.writeObjectSafe(nullptr);
        });
        RDCommonFieldFormat read;
        EXPECT_EQ(bytes.read([&](CSArchive& archive) { return read.serialize(archive); }), c.status);
        if (c.status == 0) {
            EXPECT_EQ(read.getSuppressIfDuplicated(), 1);
            EXPECT_EQ(read.getUseSystemDefaults(), 0);
        }
    }
}

} // namespace
