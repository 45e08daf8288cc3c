#pragma once
// How a number or a currency value is shown: decimals and rounding, the
// sign of negative values, separators and their symbols, the currency
// symbol and where it stands, suppression of zeros and the text shown for
// zero. One class serves both: the field format holder keeps one for
// integers and numbers and one for currency values. `RDNumericFieldFormat`
// adds fourteen condition formulas (internal ids 2 to 14 and 79).
//
// Decimals and rounding stay consistent: rounding type r (1 ten-billionth
// ... 9 hundredth, 10 tenth, 11 unit, 12 ten ... 17 million) keeps 11 - r
// decimals (none from 11 on), and the rounding never keeps more decimals
// than the format shows. The rounding formula speaks in decimals too: -6
// to 10, rounding 17 down to 1.
//
// Records: 248 the values (1-byte length), 249 record 248 and the formulas
// by name (2-byte length); page record 19.
#include "fields/formulas/ConditionFormulas.h"
#include "objects/formats/fieldformats/NumericFormatCodes.h"
#include "objects/formats/shared/RDConditionFormula.h"
#include "objects/formats/shared/RDFormatOptionsBase.h"
#include "objects/formats/shared/RDFormulaListFormat.h"
#include "platform/mfc/core/CString.h"

class CSRecordArchive;
class FormulaDataSource;

class RDNumericFieldFormatInstance : public RDFormatOptionsBase {
    DECLARE_DYNCREATE(RDNumericFieldFormatInstance)
public:
    static constexpr uint16_t RecordTag = 248;
    static constexpr uint16_t PageRecordTag = 19;
    static constexpr uint16_t MaxDecimalPlaces = 10;
    // The set-mask bits of the eighteen options, in list order.
    static constexpr uint32_t AccountingFormatBit = 0x1;
    static constexpr uint32_t SuppressIfZeroBit = 0x2;
    static constexpr uint32_t NegativeTypeBit = 0x4;
    static constexpr uint32_t DisplayReverseSignBit = 0x8;
    static constexpr uint32_t UseThousandsSeparatorsBit = 0x10;
    static constexpr uint32_t UseLeadingZeroBit = 0x20;
    static constexpr uint32_t DecimalPlacesBit = 0x40;
    static constexpr uint32_t RoundingTypeBit = 0x80;
    static constexpr uint32_t CurrencySymbolTypeBit = 0x100;
    static constexpr uint32_t UseOneSymbolPerPageBit = 0x200;
    static constexpr uint32_t CurrencyPositionTypeBit = 0x400;
    static constexpr uint32_t ThousandSymbolBit = 0x800;
    static constexpr uint32_t DecimalSymbolBit = 0x1000;
    static constexpr uint32_t CurrencySymbolBit = 0x2000;
    static constexpr uint32_t AllowFieldClippingBit = 0x4000;
    static constexpr uint32_t ZeroValueStringBit = 0x8000;
    static constexpr uint32_t ExtraFlagBit = 0x40000000;
    static constexpr uint32_t ExtraTextsBit = 0x80000000;
    static constexpr uint32_t OptionMasks[18] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400,
        0x800, 0x1000, 0x2000, 0x4000, 0x8000, ExtraFlagBit, ExtraTextsBit};

    // The defaults: leading minus, thousands separators, leading zero, two
    // decimals rounded to the hundredth, no currency symbol ("$" leading
    // inside the sign when shown), "," and ".", clipping allowed, zero
    // shown as "<Default Format>"; set mask 0xC000FFFF.
    RDNumericFieldFormatInstance();
    RDNumericFieldFormatInstance(const RDNumericFieldFormatInstance& other);
    RDNumericFieldFormatInstance& operator=(const RDNumericFieldFormatInstance& other);

    uint16_t getAccountingFormat() const { return m_accountingFormat; }
    uint16_t getSuppressIfZero() const { return m_suppressIfZero; }
    int32_t getNegativeType() const { return m_negativeType; }
    uint16_t getDisplayReverseSign() const { return m_displayReverseSign; }
    uint16_t getUseThousandsSeparators() const { return m_useThousandsSeparators; }
    uint16_t getUseLeadingZero() const { return m_useLeadingZero; }
    uint16_t getDecimalPlaces() const { return m_decimalPlaces; }
    int32_t getRoundingType() const { return m_roundingType; }
    int32_t getCurrencySymbolType() const { return m_currencySymbolType; }
    uint16_t getUseOneSymbolPerPage() const { return m_useOneSymbolPerPage; }
    int32_t getCurrencyPositionType() const { return m_currencyPositionType; }
    const CString& getThousandSymbol() const { return m_thousandSymbol; }
    const CString& getDecimalSymbol() const { return m_decimalSymbol; }
    const CString& getCurrencySymbol() const { return m_currencySymbol; }
    uint16_t getAllowFieldClipping() const { return m_allowFieldClipping; }
    const CString& getZeroValueString() const { return m_zeroValueString; }
    uint16_t getExtraFlag() const { return m_extraFlag; }
    const CString& getExtraTextA() const { return m_extraTextA; }
    const CString& getExtraTextB() const { return m_extraTextB; }

    void setAccountingFormat(uint16_t value) { m_accountingFormat = value; }
    virtual void setSuppressIfZero(uint16_t value);
    virtual void setNegativeType(int32_t value);
    virtual void setDisplayReverseSign(uint16_t value);
    virtual void setUseThousandsSeparators(uint16_t value);
    virtual void setUseLeadingZero(uint16_t value);
    // min(count, 10); a rounding that keeps more decimals becomes the one
    // for the new count.
    virtual void setDecimalPlaces(uint16_t count);
    // A rounding of 0, or one that keeps more decimals than are shown,
    // becomes the rounding for the decimals shown.
    virtual void setRoundingType(int32_t type);
    virtual void setCurrencySymbolType(int32_t value);
    virtual void setUseOneSymbolPerPage(uint16_t value);
    virtual void setCurrencyPositionType(int32_t value);
    virtual void setThousandSymbol(const CString& text);
    virtual void setDecimalSymbol(const CString& text);
    virtual void setCurrencySymbol(const CString& text);
    virtual void setAllowFieldClipping(uint16_t value);
    virtual void setZeroValueString(const CString& text);
    virtual void setExtraFlag(uint16_t value);
    virtual void setExtraTextA(const CString& text);
    virtual void setExtraTextB(const CString& text);

    // The decimals rounding type r keeps: 11 for 0, 11 - r up to 11, then 0.
    static int32_t decimalsKeptBy(int32_t roundingType);
    // The rounding that keeps d decimals (0 to 10).
    static int32_t roundingForDecimals(int32_t decimals);
    // The rounding as the rounding formula gives it: 2 to 17 as 9 down to
    // -6 decimals, anything else as 10; and back (below -6 gives 17, above
    // 10 gives 1).
    static int32_t roundingAsDecimals(int32_t roundingType);
    static int32_t roundingFromDecimals(int32_t decimals);

    bool isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const override;
    void intersectWith(const RDNumericFieldFormatInstance& other);
    bool wouldChange(const RDNumericFieldFormatInstance& other) const;
    void mergeFrom(const RDNumericFieldFormatInstance& other);

    [[nodiscard]] uint32_t storeInstanceRecord(CSRecordArchive& archive) const;
    // Fields 14 to 16, and 17 to 19, only while the record holds more.
    [[nodiscard]] uint32_t readInstanceRecord(CSRecordArchive& archive);
    // Page record 19: a flag byte, the numbers packed, four texts.
    [[nodiscard]] virtual uint32_t writePageRecord(CSRecordArchive& archive) const;
    // The legacy form: the base's, a version word 0x500 and the first
    // thirteen values, numbers as 16-bit words.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override;

protected:
    enum class ValuesForm : uint8_t { Record, OptionCopy, Legacy };
    template <typename Io> uint32_t walkValues(Io& io, ValuesForm form);

    uint16_t m_accountingFormat = 0;
    uint16_t m_suppressIfZero = 0;
    int32_t m_negativeType = 1;
    uint16_t m_displayReverseSign = 0;
    uint16_t m_useThousandsSeparators = 1;
    uint16_t m_useLeadingZero = 1;
    uint16_t m_decimalPlaces = 2;
    int32_t m_roundingType = 9;
    int32_t m_currencySymbolType = 0;
    uint16_t m_useOneSymbolPerPage = 0;
    int32_t m_currencyPositionType = 0;
    CString m_thousandSymbol{u","};
    CString m_decimalSymbol{u"."};
    CString m_currencySymbol{u"$"};
    uint16_t m_allowFieldClipping = 1;
    CString m_zeroValueString{u"<Default Format>"};
    CString m_extraTextA;
    CString m_extraTextB;
    uint16_t m_extraFlag = 0;
};

// The numeric format's formulas, slot k at formula bit 0x10000 << k:
// suppress if zero, negative type, reverse sign, thousands separators,
// leading zero, decimals, rounding, currency symbol type, one symbol per
// page, currency position, the three symbols, field clipping; copied,
// destroyed, bound and traversed in slot order.
struct RDNumericFormulaList {
    static constexpr int32_t Count = 14;
    static constexpr RDConditionFormulaRow Rows[Count] = {{0x10000, 2}, {0x20000, 3}, {0x40000, 79}, {0x80000, 4},
        {0x100000, 5}, {0x200000, 6}, {0x400000, 7}, {0x800000, 8}, {0x1000000, 9}, {0x2000000, 10},
        {0x4000000, 11}, {0x8000000, 12}, {0x10000000, 13}, {0x20000000, 14}};
    static constexpr int32_t Category = ConditionFormulaCategory::NumericField;
    static constexpr int32_t StorageOrder[Count] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    static constexpr const int32_t (&BindOrder)[Count] = StorageOrder;
};

class RDNumericFieldFormat : public RDFormulaListFormat<RDNumericFieldFormatInstance, RDNumericFormulaList> {
    DECLARE_DYNCREATE(RDNumericFieldFormat)
public:
    static constexpr uint16_t RecordTag = 249;
    static constexpr uint32_t FormulaBits = 0x3FFF0000;

    // Set mask 0xFFFFFFFF; owned by its holder.
    RDNumericFieldFormat() = default;
    // The values, duplicates of other's formulas, other's set mask.
    RDNumericFieldFormat(const RDNumericFieldFormat& other);
    RDNumericFieldFormat& operator=(const RDNumericFieldFormat& other) = default;

    // The setters keep the default values bound by number or text current.
    void setNegativeType(int32_t value) override;
    void setDecimalPlaces(uint16_t count) override;
    void setRoundingType(int32_t type) override;
    void setCurrencySymbolType(int32_t value) override;
    void setCurrencyPositionType(int32_t value) override;
    void setThousandSymbol(const CString& text) override;
    void setDecimalSymbol(const CString& text) override;
    void setCurrencySymbol(const CString& text) override;

    // Position 0 leading outside the negative sign ("$-5"), 1 leading inside
    // ("-$5"), 2 trailing outside ("5-$"), 3 trailing inside ("5$-"), as the
    // value texts place the symbol (NumericFormatCodes.h).
    void setCurrencyPosition(bool leading, bool insideNegative);
    bool isCurrencyLeading() const { return IsLeadingCurrencyPosition(m_currencyPositionType); }
    bool isCurrencyInsideNegative() const { return IsInsideNegativeCurrencyPosition(m_currencyPositionType); }
    // The rounding that keeps min(count, 10) decimals.
    void setRoundingFromDecimals(uint16_t count);
    // The decimals the rounding keeps (0 for unit and coarser).
    int32_t getRoundingDecimals() const;

    // This format without a context or formulas; otherwise a new instance
    // with every present formula's result (evaluated in list order, the
    // first failure ending it), set so that the decimals have the last
    // word over the rounding.
    [[nodiscard]] uint32_t computeEffective(FormulaDataSource* context, RDNumericFieldFormatInstance*& out, uint32_t a,
        uint32_t b);

    // Record 249: record 248 and the formulas for ids 2 to 14, then 79
    // (read only while the record holds more).
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive);
    // The instance's legacy form, a version word 0x500 and thirteen
    // formulas (ids 2 to 14).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override;

private:
    [[nodiscard]] bool bindDefault(int32_t slot) override;
    void refreshNumberDefaults();
};
