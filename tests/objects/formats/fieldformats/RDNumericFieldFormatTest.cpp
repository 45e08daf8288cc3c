#include "objects/formats/fieldformats/RDNumericFieldFormat.h"

#include "objects/formats/shared/ConditionFormulaIdentities.h"
#include "tests/objects/formats/FormatTestSupport.h"

using namespace objectstest;
using reporttest::LegacyBytes;

namespace {

class NumericFieldFormatTest : public FormatTest {
protected:
    // Every value away from its default.
    static void setEveryValue(RDNumericFieldFormat& format)
    {
        format.setAccountingFormat(1);
        format.setSuppressIfZero(1);
        format.setNegativeType(3);
        format.setDisplayReverseSign(1);
        format.setUseThousandsSeparators(0);
        format.setUseLeadingZero(0);
        format.setDecimalPlaces(4);
        format.setRoundingType(8);
        format.setCurrencySymbolType(2);
        format.setUseOneSymbolPerPage(1);
        format.setCurrencyPositionType(3);
        format.setThousandSymbol(CString(u"\u00a0"));
        format.setDecimalSymbol(CString(u","));
        format.setCurrencySymbol(CString(u"\u20ac"));
        format.setAllowFieldClipping(0);
        format.setZeroValueString(CString(u"-"));
        format.setExtraFlag(1);
        format.setExtraTextA(CString(u"before"));
        format.setExtraTextB(CString(u"after"));
    }

    static void expectEveryValue(const RDNumericFieldFormatInstance& format)
    {
        EXPECT_EQ(format.getAccountingFormat(), 1);
        EXPECT_EQ(format.getSuppressIfZero(), 1);
        EXPECT_EQ(format.getNegativeType(), 3);
        EXPECT_EQ(format.getDisplayReverseSign(), 1);
        EXPECT_EQ(format.getUseThousandsSeparators(), 0);
        EXPECT_EQ(format.getUseLeadingZero(), 0);
        EXPECT_EQ(format.getDecimalPlaces(), 4);
        EXPECT_EQ(format.getRoundingType(), 8);
        EXPECT_EQ(format.getCurrencySymbolType(), 2);
        EXPECT_EQ(format.getUseOneSymbolPerPage(), 1);
        EXPECT_EQ(format.getCurrencyPositionType(), 3);
        EXPECT_EQ(format.getThousandSymbol(), CString(u"\u00a0"));
        EXPECT_EQ(format.getDecimalSymbol(), CString(u","));
        EXPECT_EQ(format.getCurrencySymbol(), CString(u"\u20ac"));
        EXPECT_EQ(format.getAllowFieldClipping(), 0);
        EXPECT_EQ(format.getZeroValueString(), CString(u"-"));
        EXPECT_EQ(format.getExtraFlag(), 1);
        EXPECT_EQ(format.getExtraTextA(), CString(u"before"));
        EXPECT_EQ(format.getExtraTextB(), CString(u"after"));
    }

    static void expectDefaults(const RDNumericFieldFormatInstance& format)
    {
        RDNumericFieldFormatInstance defaults;
        for (uint32_t mask : RDNumericFieldFormatInstance::OptionMasks)
            EXPECT_FALSE(format.isOptionDifferent(mask, defaults)) << std::hex << mask;
    }

    // Record 248 as an older writer wrote it: the first thirteen fields,
    // and the next three when `withMiddle`.
    static uint32_t writeShortRecord(CSRecordArchive& archive, bool withMiddle)
    {
        uint32_t status = archive.beginRecord(RDNumericFieldFormatInstance::RecordTag, 0x700, 1);
        status = status ? status : archive.writeWord(1);
        status = status ? status : archive.writePackedWord(2);
        status = status ? status : archive.writeWord(0);
        status = status ? status : archive.writeWord(1);
        status = status ? status : archive.writeWord(3);
        status = status ? status : archive.writePackedWord(8);
        status = status ? status : archive.writePackedWord(1);
        status = status ? status : archive.writeWord(0);
        status = status ? status : archive.writePackedWord(2);
        status = status ? status : archive.writeString(u" ");
        status = status ? status : archive.writeString(u",");
        status = status ? status : archive.writeString(u"kr");
        status = status ? status : archive.writeWord(0);
        if (withMiddle) {
            status = status ? status : archive.writeWord(1);
            status = status ? status : archive.writeWord(1);
            status = status ? status : archive.writeString(u"nil");
        }
        return status ? status : archive.endRecord();
    }
};

TEST_F(NumericFieldFormatTest, NewFormatsCarryTheirEighteenOptionsAndFourteenFormulas)
{
    RDNumericFieldFormatInstance instance;
    EXPECT_EQ(instance.getSetMask(), 0xC000FFFFu);
    RDNumericFieldFormat format;
    EXPECT_EQ(format.getSetMask(), 0xFFFFFFFFu);
    EXPECT_EQ(format.getNegativeType(), 1);
    EXPECT_EQ(format.getDecimalPlaces(), 2);
    EXPECT_EQ(format.getRoundingType(), 9);
    EXPECT_EQ(format.getThousandSymbol(), CString(u","));
    EXPECT_EQ(format.getDecimalSymbol(), CString(u"."));
    EXPECT_EQ(format.getCurrencySymbol(), CString(u"$"));
    EXPECT_EQ(format.getZeroValueString(), CString(u"<Default Format>"));
    EXPECT_EQ(format.getAllowFieldClipping(), 1);
}

TEST_F(NumericFieldFormatTest, DecimalsAndRoundingStayConsistent)
{
    struct Case {
        const char* what;
        uint16_t decimals;
        int32_t rounding;
        bool setDecimals; // else set the rounding
        uint16_t value;
        uint16_t expectedDecimals;
        int32_t expectedRounding;
    };
    const Case cases[] = {
        {"15 decimals are 10", 10, 1, true, 15, 10, 1},
        {"0 decimals round to the unit", 2, 9, true, 0, 0, 11},
        {"0 decimals keep a coarser rounding", 2, 13, true, 0, 0, 13},
        {"more decimals keep the rounding", 2, 9, true, 6, 6, 9},
        {"rounding 0 follows the decimals", 2, 9, false, 0, 2, 9},
        {"a finer rounding follows the decimals", 2, 9, false, 5, 2, 9},
        {"a coarser rounding stays", 2, 9, false, 12, 2, 12},
        {"the same decimals", 4, 7, false, 7, 4, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDNumericFieldFormat format;
        format.setDecimalPlaces(10);
        format.setRoundingType(c.rounding);
        format.setDecimalPlaces(c.decimals);
        ASSERT_EQ(format.getRoundingType(), c.rounding);
        if (c.setDecimals)
            format.setDecimalPlaces(c.value);
        else
            format.setRoundingType(c.value);
        EXPECT_EQ(format.getDecimalPlaces(), c.expectedDecimals);
        EXPECT_EQ(format.getRoundingType(), c.expectedRounding);
    }
}

TEST_F(NumericFieldFormatTest, RoundingTypesAndDecimalsConvertBothWays)
{
    const std::pair<int32_t, int32_t> kept[] = {{0, 11}, {1, 10}, {9, 2}, {11, 0}, {12, 0}, {17, 0}};
    for (const auto& [rounding, decimals] : kept)
        EXPECT_EQ(RDNumericFieldFormatInstance::decimalsKeptBy(rounding), decimals) << rounding;
    const std::pair<int32_t, int32_t> asDecimals[] = {{0, 10}, {1, 10}, {2, 9}, {9, 2}, {11, 0}, {17, -6}, {18, 10}};
    for (const auto& [rounding, decimals] : asDecimals)
        EXPECT_EQ(RDNumericFieldFormatInstance::roundingAsDecimals(rounding), decimals) << rounding;
    const std::pair<int32_t, int32_t> fromDecimals[] = {{-7, 17}, {-6, 17}, {-2, 13}, {0, 11}, {2, 9}, {10, 1}, {11, 1}};
    for (const auto& [decimals, rounding] : fromDecimals)
        EXPECT_EQ(RDNumericFieldFormatInstance::roundingFromDecimals(decimals), rounding) << decimals;
    RDNumericFieldFormat format;
    format.setDecimalPlaces(10);
    format.setRoundingFromDecimals(14);
    EXPECT_EQ(format.getRoundingType(), 1);
    EXPECT_EQ(format.getRoundingDecimals(), 10);
    format.setRoundingFromDecimals(0);
    EXPECT_EQ(format.getRoundingType(), 11);
    EXPECT_EQ(format.getRoundingDecimals(), 0);
}

TEST_F(NumericFieldFormatTest, TheRoundingFormulaSpeaksInDecimals)
{
    struct Case {
        double result;
        uint32_t status;
        int32_t rounding;
    };
    const Case cases[] = {{200, 0, 9}, {-200, 0, 13}, {250, 28931, 0}, {-600, 0, 17}, {1000, 0, 1}, {1100, 28931, 0}};
    RDNumericFieldFormat format;
    format.setDecimalPlaces(10);
    format.setConditionFormula(conditionFormula(u"rounding", 7, 24), 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        m_services.yieldsNumber(u"rounding", c.result);
        RDNumericFieldFormatInstance* out = nullptr;
        ASSERT_EQ(format.computeEffective(&m_context, out, 0, 0), c.status);
        if (c.status) {
            EXPECT_EQ(out, nullptr);
            continue;
        }
        EXPECT_EQ(out->getRoundingType(), c.rounding);
        EXPECT_EQ(out->getDecimalPlaces(), 10);
        DropUnusedFormat(out);
    }
}

TEST_F(NumericFieldFormatTest, TheDecimalsFormulaHasTheLastWord)
{
    RDNumericFieldFormat format;
    format.setConditionFormula(conditionFormula(u"rounding", 7, 24), 7);
    format.setConditionFormula(conditionFormula(u"decimals", 6, 24), 6);
    m_services.yieldsNumber(u"rounding", 500);
    m_services.yieldsNumber(u"decimals", 100);
    RDNumericFieldFormatInstance* out = nullptr;
    ASSERT_EQ(format.computeEffective(&m_context, out, 0, 0), Status::Ok);
    EXPECT_EQ(out->getDecimalPlaces(), 1);
    EXPECT_EQ(out->getRoundingType(), 10) << "rounding 6 (five decimals) is finer than one decimal";
    DropUnusedFormat(out);
    EXPECT_EQ(format.getDecimalPlaces(), 2) << "the design format is untouched";
    EXPECT_EQ(format.getRoundingType(), 9);
}

TEST_F(NumericFieldFormatTest, EveryFormulaKindEvaluatesIntoItsOption)
{
    RDNumericFieldFormat format;
    format.setConditionFormula(conditionFormula(u"zero", 2), 2);
    format.setConditionFormula(conditionFormula(u"negative", 3, 18), 3);
    format.setConditionFormula(conditionFormula(u"symbol", 13, 23), 13);
    format.setConditionFormula(conditionFormula(u"DefaultAttribute", 12, 23), 12);
    format.setDecimalSymbol(CString(u";"));
    m_services.yieldsFlag(u"zero", 1);
    m_services.yieldsNumber(u"negative", 300);
    m_services.yieldsText(u"symbol", u"CHF");
    RDNumericFieldFormatInstance* out = nullptr;
    ASSERT_EQ(format.computeEffective(&m_context, out, 0, 0), Status::Ok);
    ASSERT_NE(out, &format);
    EXPECT_EQ(out->getSuppressIfZero(), 1);
    EXPECT_EQ(out->getNegativeType(), 3);
    EXPECT_EQ(out->getCurrencySymbol(), CString(u"CHF"));
    EXPECT_EQ(out->getDecimalSymbol(), CString(u";")) << "DefaultAttribute reads the current design value";
    EXPECT_EQ(out->getThousandSymbol(), CString(u","));
    DropUnusedFormat(out);
    // The first failure ends the evaluation.
    m_services.yieldsNumber(u"negative", 400);
    const int evaluations = m_services.evaluations;
    EXPECT_EQ(format.computeEffective(&m_context, out, 0, 0), 28931u);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(m_services.evaluations, evaluations + 2) << "the symbols are not evaluated";
}

TEST_F(NumericFieldFormatTest, EveryValueAndFormulaRoundTripsThroughTheRecords)
{
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        SCOPED_TRACE(reporttest::kindName(kind));
        RDNumericFieldFormat format;
        setEveryValue(format);
        const int32_t ids[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 79};
        for (int32_t id : ids)
            format.setConditionFormula(conditionFormula(u"1", id), id);
        RDNumericFieldFormat read;
        roundTrip(kind, [&](CSRecordArchive& archive) { return format.store(archive); },
            [&](CSRecordArchive& archive) { return read.readRecord(archive); });
        expectEveryValue(read);
        for (int32_t id : ids) {
            SCOPED_TRACE(id);
            ASSERT_NE(read.getConditionFormula(id), nullptr);
            EXPECT_EQ(read.getConditionFormula(id), format.getConditionFormula(id));
            EXPECT_EQ(read.getConditionFormula(id)->getName(), CString(GetFormatFormulaName(id)));
        }
        releaseCreationUses();
    }
}

TEST_F(NumericFieldFormatTest, TheDefaultFormatReadsBackUnchanged)
{
    RDNumericFieldFormat format;
    RDNumericFieldFormat read;
    setEveryValue(read);
    roundTrip(ArchiveKind::reportFile, [&](CSRecordArchive& archive) { return format.store(archive); },
        [&](CSRecordArchive& archive) { return read.readRecord(archive); });
    expectDefaults(read);
}

TEST_F(NumericFieldFormatTest, OlderShortRecordsKeepTheDefaultsOfWhatTheyLack)
{
    for (bool withMiddle : {false, true}) {
        SCOPED_TRACE(withMiddle);
        RDNumericFieldFormatInstance read;
        roundTrip(ArchiveKind::plain, [&](CSRecordArchive& archive) { return writeShortRecord(archive, withMiddle); },
            [&](CSRecordArchive& archive) { return read.readInstanceRecord(archive); });
        EXPECT_EQ(read.getSuppressIfZero(), 1);
        EXPECT_EQ(read.getNegativeType(), 2);
        EXPECT_EQ(read.getDecimalPlaces(), 3);
        EXPECT_EQ(read.getRoundingType(), 8);
        EXPECT_EQ(read.getCurrencyPositionType(), 2);
        EXPECT_EQ(read.getCurrencySymbol(), CString(u"kr"));
        EXPECT_EQ(read.getAllowFieldClipping(), 0);
        EXPECT_EQ(read.getAccountingFormat(), withMiddle ? 1 : 0);
        EXPECT_EQ(read.getDisplayReverseSign(), withMiddle ? 1 : 0);
        EXPECT_EQ(read.getZeroValueString(), CString(withMiddle ? u"nil" : u"<Default Format>"));
        EXPECT_EQ(read.getExtraFlag(), 0);
        EXPECT_EQ(read.getExtraTextA(), CString());
    }
}

TEST_F(NumericFieldFormatTest, AFileRoundingFinerThanItsDecimalsIsMended)
{
    RDNumericFieldFormatInstance read;
    roundTrip(
        ArchiveKind::plain,
        [&](CSRecordArchive& archive) {
            RDNumericFieldFormatInstance format;
            format.setDecimalPlaces(0);
            uint32_t status = format.storeInstanceRecord(archive);
            return status;
        },
        [&](CSRecordArchive& archive) { return read.readInstanceRecord(archive); });
    EXPECT_EQ(read.getDecimalPlaces(), 0);
    EXPECT_EQ(read.getRoundingType(), 11);
}

TEST_F(NumericFieldFormatTest, AnOlderOuterRecordHasNoReverseSignFormula)
{
    RDNumericFieldFormat format;
    format.setConditionFormula(conditionFormula(u"1", 14), 14);
    RDNumericFieldFormat read;
    read.setConditionFormula(conditionFormula(u"kept", 79), 79);
    roundTrip(
        ArchiveKind::plain,
        [&](CSRecordArchive& archive) {
            uint32_t status = archive.beginRecord(RDNumericFieldFormat::RecordTag, 0x700, 2);
            status = status ? status : format.storeInstanceRecord(archive);
            for (int32_t id = 2; id <= 14 && !status; ++id)
                status = RDFieldManagerInterface::storeReference(format.getConditionFormula(id), archive);
            return status ? status : archive.endRecord();
        },
        [&](CSRecordArchive& archive) { return read.readRecord(archive); });
    EXPECT_EQ(read.getConditionFormula(14), format.getConditionFormula(14));
    ASSERT_NE(read.getConditionFormula(79), nullptr);
    EXPECT_EQ(read.getConditionFormula(79)->getFormulaText(), CString(u"kept"));
}

TEST_F(NumericFieldFormatTest, MergingOneFormulaChangesOnlyThatFormula)
{
    RDNumericFieldFormat target;
    RDNumericFieldFormat edited;
    setEveryValue(edited);
    edited.setConditionFormula(conditionFormula(u"{@Page} = 1", 9), 9);
    edited.setSetMask(0x1000000);
    target.mergeFrom(edited);
    expectDefaults(target);
    ASSERT_NE(target.getConditionFormula(9), nullptr);
    EXPECT_NE(target.getConditionFormula(9), edited.getConditionFormula(9));
    EXPECT_EQ(target.getConditionFormula(9)->getFormulaText(), CString(u"{@Page} = 1"));
    for (int32_t id : {2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 79})
        EXPECT_EQ(target.getConditionFormula(id), nullptr) << id;
}

TEST_F(NumericFieldFormatTest, IntersectionDropsDifferentOptionsAndTheirFormulas)
{
    RDNumericFieldFormat format;
    RDNumericFieldFormat other;
    other.setExtraTextB(CString(u"x"));
    other.setCurrencySymbol(CString(u"\u00a3"));
    format.setConditionFormula(conditionFormula(u"1", 11), 11);
    format.intersectWith(other);
    EXPECT_EQ(format.getSetMask(), 0xFFFFFFFFu & ~0x80000000u & ~0x2000u & ~0x4000000u);
    EXPECT_EQ(format.getConditionFormula(11), nullptr);
    EXPECT_TRUE(format.wouldChange(other));
}

TEST_F(NumericFieldFormatTest, CurrencyPositionsCombineLeadingAndInsideTheSign)
{
    struct Case {
        bool leading;
        bool inside;
        int32_t position;
    };
    // As the value texts place the symbol: 0 "$-5", 1 "-$5", 2 "5-$", 3 "5$-".
    const Case cases[] = {{true, false, 0}, {true, true, 1}, {false, false, 2}, {false, true, 3}};
    for (const Case& c : cases) {
        RDNumericFieldFormat format;
        format.setCurrencyPosition(c.leading, c.inside);
        EXPECT_EQ(format.getCurrencyPositionType(), c.position);
        EXPECT_EQ(format.isCurrencyLeading(), c.leading);
        EXPECT_EQ(format.isCurrencyInsideNegative(), c.inside);
    }
}

TEST_F(NumericFieldFormatTest, AutomationIdsReachTheirFormulas)
{
    RDNumericFieldFormat format;
    int32_t count = 0;
    const ConditionFormulaIdentity* rows = GetConditionFormulaIdentities(count);
    int32_t numeric = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (rows[i].automationId < 100 || rows[i].automationId > 114)
            continue;
        SCOPED_TRACE(rows[i].automationId);
        ++numeric;
        EXPECT_EQ(SetConditionFormulaText(format, rows[i].automationId, CString(u"1"), m_report.fields), Status::Ok);
        RDFormulaFieldDefinition* formula = LookupNumericConditionFormula(format, rows[i].automationId);
        ASSERT_NE(formula, nullptr);
        EXPECT_EQ(formula, format.getConditionFormula(rows[i].internalId));
        EXPECT_EQ(formula->getName(), CString(rows[i].formulaName));
        EXPECT_EQ(formula->getFormatValueClass(), rows[i].valueKind);
    }
    EXPECT_EQ(numeric, 14);
    EXPECT_EQ(LookupNumericConditionFormula(format, 113), nullptr);
    EXPECT_EQ(LookupCommonConditionFormula(format, 80), nullptr);
}

TEST_F(NumericFieldFormatTest, OptionCopiesKeepEveryValueAndFormula)
{
    RDNumericFieldFormat format;
    setEveryValue(format);
    format.setConditionFormula(conditionFormula(u"{@A} > 1", 79), 79);
    format.setConditionFormula(conditionFormula(u"{@A} > 2", 2), 2);
    LegacyBytes bytes([&](CSArchive& archive) { return format.writeOptionValues(archive); });
    RDNumericFieldFormat restored;
    EXPECT_EQ(bytes.read([&](CSArchive& archive) { return restored.readOptionValues(archive, m_report.fields); }),
        Status::Ok);
    expectEveryValue(restored);
    ASSERT_NE(restored.getConditionFormula(79), nullptr);
    EXPECT_EQ(restored.getConditionFormula(79)->getFormulaText(), CString(u"{@A} > 1"));
    ASSERT_NE(restored.getConditionFormula(2), nullptr);
    EXPECT_EQ(restored.getConditionFormula(2)->getFormulaText(), CString(u"{@A} > 2"));
    EXPECT_EQ(restored.getConditionFormula(3), nullptr);
}

TEST_F(NumericFieldFormatTest, ThePageRecordPacksFlagsNumbersAndTexts)
{
    RDNumericFieldFormat format;
    setEveryValue(format);
    roundTrip(ArchiveKind::plain, [&](CSRecordArchive& archive) { return format.writePageRecord(archive); },
        [&](CSRecordArchive& archive) {
            uint16_t version = 0x550;
            uint32_t length = 0;
            uint32_t status = archive.findRecord(RDNumericFieldFormatInstance::PageRecordTag, version, 0xFFFE, length);
            uint8_t flags = 0;
            status = status ? status : archive.readByte(flags);
            // Suppress if zero, one symbol per page, accounting and reverse
            // sign are on; thousands separators, leading zero and clipping off.
            EXPECT_EQ(flags, 0x1 | 0x8 | 0x20 | 0x40);
            uint16_t numbers[5] = {};
            for (uint16_t& number : numbers)
                status = status ? status : archive.readPackedWord(number);
            EXPECT_EQ(numbers[0], 3);
            EXPECT_EQ(numbers[1], 4);
            EXPECT_EQ(numbers[2], 8);
            EXPECT_EQ(numbers[3], 2);
            EXPECT_EQ(numbers[4], 3);
            CString texts[4];
            for (CString& value : texts)
                status = status ? status : archive.readString(value);
            EXPECT_EQ(texts[0], CString(u"\u00a0"));
            EXPECT_EQ(texts[1], CString(u","));
            EXPECT_EQ(texts[2], CString(u"\u20ac"));
            EXPECT_EQ(texts[3], CString(u"-"));
            EXPECT_EQ(archive.bytesLeftInRecord(), 0u);
            return status ? status : archive.endRecordRead();
        });
}

TEST_F(NumericFieldFormatTest, TheLegacyFormHoldsThirteenValuesAsWordsAndThirteenFormulas)
{
    reporttest::LegacyBytes bytes([&](CSArchive& archive) {
        uint32_t status = 0;
        for (uint16_t word : {uint16_t(0x500), uint16_t(0x500), uint16_t(1), uint16_t(3), uint16_t(0), uint16_t(1),
                 uint16_t(12), uint16_t(7), uint16_t(1), uint16_t(1), uint16_t(2)})
            status = status ? status : archive.writeWordSafe(word);
        for (const char16_t* text : {u".", u",", u"kr"})
            status = status ? status : archive.writeStringSafe(CString(text));
        status = status ? status : archive.writeWordSafe(uint16_t(0));
        status = status ? status : archive.writeWordSafe(uint16_t(0x500));
        for (int32_t i = 0; i < 13 && !status; ++i)
            status = archive.writeObjectSafe(nullptr);
        return status;
    });
    RDNumericFieldFormat read;
    EXPECT_EQ(bytes.read([&](CSArchive& archive) { return read.serialize(archive); }), Status::Ok);
    EXPECT_EQ(read.getSuppressIfZero(), 1);
    EXPECT_EQ(read.getNegativeType(), 3);
    EXPECT_EQ(read.getDecimalPlaces(), 10) << "12 decimals are 10";
    EXPECT_EQ(read.getRoundingType(), 7);
    EXPECT_EQ(read.getCurrencySymbolType(), 1);
    EXPECT_EQ(read.getCurrencyPositionType(), 2);
    EXPECT_EQ(read.getCurrencySymbol(), CString(u"kr"));
    EXPECT_EQ(read.getAllowFieldClipping(), 0);
    EXPECT_EQ(read.getZeroValueString(), CString(u"<Default Format>"));
    RDNumericFieldFormat wrongVersion;
    reporttest::LegacyBytes newer([&](CSArchive& archive) {
        uint32_t status = archive.writeWordSafe(uint16_t(0x500));
        return status ? status : archive.writeWordSafe(uint16_t(0x501));
    });
    EXPECT_EQ(newer.read([&](CSArchive& archive) { return wrongVersion.serialize(archive); }), Status::BadVersion);
}

} // namespace
