/*
 * Keeps the settings by which a number is shown and the condition formulas that may override them.
 * The instance class holds plain values and moves them through one shared walk for records, legacy
 * archives and option copies. The derived class adds a formula per slot and, when asked for the
 * effective format, evaluates the formulas into a fresh instance. Decimals and rounding are tied:
 * their setters narrow a rounding that keeps more decimals than are shown, so the order in which
 * the two are set matters.
 */
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"

#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/shared/FormatRecords.h"
#include "objects/formats/shared/RDFormatDefaultValue.h"
#include "objects/formats/shared/RDFormulaTable.h"
#include "objects/formats/shared/WalkedRecords.h"
#include "report/fields/ArchiveFieldIo.h"
#include "report/records/RecordFormat.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNCREATE(RDNumericFieldFormatInstance, RDFormatOptionsBase)
IMPLEMENT_DYNCREATE(RDNumericFieldFormat, RDNumericFieldFormatInstance)

namespace {

// How a formula's default value is bound, and how it is evaluated.
enum class NumericFormulaKind : uint8_t { Flag, Enumeration, Rounding, Text };

struct NumericFormulaRow {
    NumericFormulaKind kind;
    // For enumerations: the accepted whole numbers.
    int16_t low;
    // Counted from low: 4 from 0 means 0 to 3. The rounding row, 17 from -6, covers -6 to 10,
    // exactly the values roundingAsDecimals can give.
    uint16_t count;
};

// By slot of RDNumericFormulaList.
constexpr NumericFormulaRow NumericFormulaRows[RDNumericFormulaList::Count] = {
    {NumericFormulaKind::Flag, 0, 0},
    {NumericFormulaKind::Enumeration, 0, 4},
    {NumericFormulaKind::Flag, 0, 0},
    {NumericFormulaKind::Flag, 0, 0},
    {NumericFormulaKind::Flag, 0, 0},
    {NumericFormulaKind::Enumeration, 0, 11},
    {NumericFormulaKind::Rounding, -6, 17},
    {NumericFormulaKind::Enumeration, 0, 3},
    {NumericFormulaKind::Flag, 0, 0},
    {NumericFormulaKind::Enumeration, 0, 4},
    {NumericFormulaKind::Text, 0, 0},
    {NumericFormulaKind::Text, 0, 0},
    {NumericFormulaKind::Text, 0, 0},
    {NumericFormulaKind::Flag, 0, 0},
};

// The values index m_formulas, NumericFormulaRows and the work arrays of computeEffective, so this
// order and that of the rows must change together. The stored order is separate and comes from
// NumericStoredSlots.
enum NumericSlot : int32_t {
    SuppressIfZeroSlot,
    NegativeTypeSlot,
    ReverseSignSlot,
    ThousandsSeparatorsSlot,
    LeadingZeroSlot,
    DecimalPlacesSlot,
    RoundingSlot,
    CurrencySymbolTypeSlot,
    OneSymbolPerPageSlot,
    CurrencyPositionSlot,
    ThousandSymbolSlot,
    DecimalSymbolSlot,
    CurrencySymbolSlot,
    FieldClippingSlot,
};

// The records keep the formulas by internal id: 2 to 14, then 79.
constexpr int32_t NumericStoredSlots[RDNumericFormulaList::Count] = {SuppressIfZeroSlot, NegativeTypeSlot,
    ThousandsSeparatorsSlot, LeadingZeroSlot, DecimalPlacesSlot, RoundingSlot, CurrencySymbolTypeSlot,
    OneSymbolPerPageSlot, CurrencyPositionSlot, ThousandSymbolSlot, DecimalSymbolSlot, CurrencySymbolSlot,
    FieldClippingSlot, ReverseSignSlot};

// A number of the value walk: packed in the record, a 16-bit word in the
// legacy forms.
template <typename Io> uint32_t walkNumber(Io& io, int32_t& value, bool packed)
{
    // Decided at compile time, so an Io that is not a record needs no packedWord at all.
    if constexpr (Io::record) {
        if (packed) {
            uint32_t word = static_cast<uint32_t>(value);
            if (uint32_t status = io.packedWord(word))
                return status;
            // Only a reader writes back. A writer must leave the member alone, as
            // storeInstanceRecord runs the walk on a const object.
            if constexpr (Io::reads)
                value = static_cast<int32_t>(word);
            return 0;
        }
    }
    uint16_t word = static_cast<uint16_t>(value);
    if (uint32_t status = io.field(word))
        return status;
    // Goes through int16_t to restore the sign: -6 is stored as 0xFFFA, which a direct widening
    // would read as 65530.
    if constexpr (Io::reads)
        value = static_cast<int16_t>(word);
    return 0;
}

} // namespace

RDNumericFieldFormatInstance::RDNumericFieldFormatInstance()
{
    m_setMask = 0xC000FFFF;
}

// Leaves this class's fields to operator=, so a new field has to be added in that one place. The
// RDUseCountedFormat part is default-constructed, not initialised from other.
RDNumericFieldFormatInstance::RDNumericFieldFormatInstance(const RDNumericFieldFormatInstance& other)
    : RDUseCountedFormat(), RDFormatOptionsBase(other)
{
    *this = other;
}

RDNumericFieldFormatInstance& RDNumericFieldFormatInstance::operator=(const RDNumericFieldFormatInstance& other)
{
    RDFormatOptionsBase::operator=(other);
    m_accountingFormat = other.m_accountingFormat;
    m_suppressIfZero = other.m_suppressIfZero;
    m_negativeType = other.m_negativeType;
    m_displayReverseSign = other.m_displayReverseSign;
    m_useThousandsSeparators = other.m_useThousandsSeparators;
    m_useLeadingZero = other.m_useLeadingZero;
    m_decimalPlaces = other.m_decimalPlaces;
    m_roundingType = other.m_roundingType;
    m_currencySymbolType = other.m_currencySymbolType;
    m_useOneSymbolPerPage = other.m_useOneSymbolPerPage;
    m_currencyPositionType = other.m_currencyPositionType;
    m_thousandSymbol = other.m_thousandSymbol;
    m_decimalSymbol = other.m_decimalSymbol;
    m_currencySymbol = other.m_currencySymbol;
    m_allowFieldClipping = other.m_allowFieldClipping;
    m_zeroValueString = other.m_zeroValueString;
    m_extraTextA = other.m_extraTextA;
    m_extraTextB = other.m_extraTextB;
    m_extraFlag = other.m_extraFlag;
    return *this;
}

void RDNumericFieldFormatInstance::setSuppressIfZero(uint16_t value)
{
    m_suppressIfZero = value;
}

void RDNumericFieldFormatInstance::setNegativeType(int32_t value)
{
    m_negativeType = value;
}

void RDNumericFieldFormatInstance::setDisplayReverseSign(uint16_t value)
{
    m_displayReverseSign = value;
}

void RDNumericFieldFormatInstance::setUseThousandsSeparators(uint16_t value)
{
    m_useThousandsSeparators = value;
}

void RDNumericFieldFormatInstance::setUseLeadingZero(uint16_t value)
{
    m_useLeadingZero = value;
}

// Caps the count, then narrows the rounding if it keeps more decimals than are now shown: with
// rounding 7, which keeps 4, a count of 2 gives rounding 9. Going back to 4 decimals does not
// widen it again.
void RDNumericFieldFormatInstance::setDecimalPlaces(uint16_t count)
{
    m_decimalPlaces = std::min(count, MaxDecimalPlaces);
    if (decimalsKeptBy(m_roundingType) > m_decimalPlaces)
        m_roundingType = roundingForDecimals(m_decimalPlaces);
}

// Takes the type as given unless it is 0 or keeps more decimals than are shown; then the type
// matching the current count is used. With 2 decimals, 7 becomes 9, while 10 stays and keeps one
// decimal. Types from 11 up keep none and so pass.
void RDNumericFieldFormatInstance::setRoundingType(int32_t type)
{
    m_roundingType = type;
    if (type == 0 || decimalsKeptBy(type) > m_decimalPlaces)
        m_roundingType = roundingForDecimals(m_decimalPlaces);
}

void RDNumericFieldFormatInstance::setCurrencySymbolType(int32_t value)
{
    m_currencySymbolType = value;
}

void RDNumericFieldFormatInstance::setUseOneSymbolPerPage(uint16_t value)
{
    m_useOneSymbolPerPage = value;
}

void RDNumericFieldFormatInstance::setCurrencyPositionType(int32_t value)
{
    m_currencyPositionType = value;
}

void RDNumericFieldFormatInstance::setThousandSymbol(const CString& text)
{
    m_thousandSymbol = text;
}

void RDNumericFieldFormatInstance::setDecimalSymbol(const CString& text)
{
    m_decimalSymbol = text;
}

void RDNumericFieldFormatInstance::setCurrencySymbol(const CString& text)
{
    m_currencySymbol = text;
}

void RDNumericFieldFormatInstance::setAllowFieldClipping(uint16_t value)
{
    m_allowFieldClipping = value;
}

void RDNumericFieldFormatInstance::setZeroValueString(const CString& text)
{
    m_zeroValueString = text;
}

void RDNumericFieldFormatInstance::setExtraFlag(uint16_t value)
{
    m_extraFlag = value;
}

void RDNumericFieldFormatInstance::setExtraTextA(const CString& text)
{
    m_extraTextA = text;
}

void RDNumericFieldFormatInstance::setExtraTextB(const CString& text)
{
    m_extraTextB = text;
}

// Types 1 to 11 keep 10 to 0 decimals, so 9 keeps 2; higher types keep 0. Zero and negative types
// count as 11, one more than type 1.
int32_t RDNumericFieldFormatInstance::decimalsKeptBy(int32_t roundingType)
{
    if (roundingType <= 0)
        return 11;
    return roundingType <= 11 ? 11 - roundingType : 0;
}

// Gives the type that keeps just this many decimals: 2 gives 9 and 0 gives 11. The clamp means the
// result does not go above 11.
int32_t RDNumericFieldFormatInstance::roundingForDecimals(int32_t decimals)
{
    return 11 - std::clamp(decimals, 0, static_cast<int32_t>(MaxDecimalPlaces));
}

// Expresses a type as the signed number of decimals a formula works with. Unlike decimalsKeptBy it
// goes below zero: type 13 gives -2, not 0. Type 1 and types out of range give 10.
int32_t RDNumericFieldFormatInstance::roundingAsDecimals(int32_t roundingType)
{
    return roundingType >= 2 && roundingType <= 17 ? 11 - roundingType : 10;
}

// Undoes roundingAsDecimals for -6 to 10, so -2 gives type 13 again. Values beyond either end are
// held at types 17 and 1.
int32_t RDNumericFieldFormatInstance::roundingFromDecimals(int32_t decimals)
{
    if (decimals < -6)
        return 17;
    if (decimals > 10)
        return 1;
    return 11 - decimals;
}

// Expects a single option bit. A combination of bits lands in the default case and counts as no
// difference, as does a format of another class.
bool RDNumericFieldFormatInstance::isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const
{
    const auto* that = dynamic_cast<const RDNumericFieldFormatInstance*>(&other);
    if (!that)
        return false;
    switch (mask) {
    case AccountingFormatBit:
        return m_accountingFormat != that->m_accountingFormat;
    case SuppressIfZeroBit:
        return m_suppressIfZero != that->m_suppressIfZero;
    case NegativeTypeBit:
        return m_negativeType != that->m_negativeType;
    case DisplayReverseSignBit:
        return m_displayReverseSign != that->m_displayReverseSign;
    case UseThousandsSeparatorsBit:
        return m_useThousandsSeparators != that->m_useThousandsSeparators;
    case UseLeadingZeroBit:
        return m_useLeadingZero != that->m_useLeadingZero;
    case DecimalPlacesBit:
        return m_decimalPlaces != that->m_decimalPlaces;
    case RoundingTypeBit:
        return m_roundingType != that->m_roundingType;
    case CurrencySymbolTypeBit:
        return m_currencySymbolType != that->m_currencySymbolType;
    case UseOneSymbolPerPageBit:
        return m_useOneSymbolPerPage != that->m_useOneSymbolPerPage;
    case CurrencyPositionTypeBit:
        return m_currencyPositionType != that->m_currencyPositionType;
    case ThousandSymbolBit:
        return m_thousandSymbol != that->m_thousandSymbol;
    case DecimalSymbolBit:
        return m_decimalSymbol != that->m_decimalSymbol;
    case CurrencySymbolBit:
        return m_currencySymbol != that->m_currencySymbol;
    case AllowFieldClippingBit:
        return m_allowFieldClipping != that->m_allowFieldClipping;
    case ZeroValueStringBit:
        return m_zeroValueString != that->m_zeroValueString;
    case ExtraFlagBit:
        return m_extraFlag != that->m_extraFlag;
    // Both extra texts share one bit, so a difference in either counts; mergeFrom copies both
    // under it.
    case ExtraTextsBit:
        return m_extraTextA != that->m_extraTextA || m_extraTextB != that->m_extraTextB;
    default:
        return false;
    }
}

// The count of 18 equals the number of cases in isOptionDifferent. A new option needs a bit in
// OptionMasks, a case there, a line in mergeFrom and a raised count here and in wouldChange.
void RDNumericFieldFormatInstance::intersectWith(const RDNumericFieldFormatInstance& other)
{
    dropDifferentOptions(OptionMasks, 18, other);
}

bool RDNumericFieldFormatInstance::wouldChange(const RDNumericFieldFormatInstance& other) const
{
    return wouldChangeAnyOption(OptionMasks, 18, other);
}

// Takes over the options other carries and marks them as set here. The rest stays, save that fewer
// decimals may narrow a rounding that other does not carry.
void RDNumericFieldFormatInstance::mergeFrom(const RDNumericFieldFormatInstance& other)
{
    const auto take = [&](uint32_t mask, auto&& copy) {
        if (other.carries(mask)) {
            m_setMask |= mask;
            copy();
        }
    };
    take(AccountingFormatBit, [&] { m_accountingFormat = other.m_accountingFormat; });
    take(SuppressIfZeroBit, [&] { setSuppressIfZero(other.m_suppressIfZero); });
    take(NegativeTypeBit, [&] { setNegativeType(other.m_negativeType); });
    take(DisplayReverseSignBit, [&] { setDisplayReverseSign(other.m_displayReverseSign); });
    take(UseThousandsSeparatorsBit, [&] { setUseThousandsSeparators(other.m_useThousandsSeparators); });
    take(UseLeadingZeroBit, [&] { setUseLeadingZero(other.m_useLeadingZero); });
    // Decimals must precede rounding, because setRoundingType judges by the current count. Merging
    // 4 decimals and rounding 7 into a format with 2 decimals gives 4 and 7; the other order would
    // cut the rounding to 9 and leave it there.
    take(DecimalPlacesBit, [&] { setDecimalPlaces(other.m_decimalPlaces); });
    take(RoundingTypeBit, [&] { setRoundingType(other.m_roundingType); });
    take(CurrencySymbolTypeBit, [&] { setCurrencySymbolType(other.m_currencySymbolType); });
    take(UseOneSymbolPerPageBit, [&] { setUseOneSymbolPerPage(other.m_useOneSymbolPerPage); });
    take(CurrencyPositionTypeBit, [&] { setCurrencyPositionType(other.m_currencyPositionType); });
    take(ThousandSymbolBit, [&] { setThousandSymbol(other.m_thousandSymbol); });
    take(DecimalSymbolBit, [&] { setDecimalSymbol(other.m_decimalSymbol); });
    take(CurrencySymbolBit, [&] { setCurrencySymbol(other.m_currencySymbol); });
    take(AllowFieldClippingBit, [&] { setAllowFieldClipping(other.m_allowFieldClipping); });
    take(ZeroValueStringBit, [&] { setZeroValueString(other.m_zeroValueString); });
    take(ExtraFlagBit, [&] { setExtraFlag(other.m_extraFlag); });
    take(ExtraTextsBit, [&] {
        setExtraTextA(other.m_extraTextA);
        setExtraTextB(other.m_extraTextB);
    });
}

// One walk both reads and writes, as Io::reads decides, so the order of these calls is the stored
// layout. Moving a field or inserting one in the middle would make data already stored read
// wrongly.
template <typename Io> uint32_t RDNumericFieldFormatInstance::walkValues(Io& io, ValuesForm form)
{
    const bool packed = form == ValuesForm::Record;
    if (uint32_t status = io.field(m_suppressIfZero))
        return status;
    if (uint32_t status = walkNumber(io, m_negativeType, packed))
        return status;
    if (uint32_t status = io.field(m_useThousandsSeparators))
        return status;
    if (uint32_t status = io.field(m_useLeadingZero))
        return status;
    // Decimals and rounding are read into locals, so that raw values do not reach the members
    // before the rules are applied.
    uint16_t decimals = m_decimalPlaces;
    if (uint32_t status = io.field(decimals))
        return status;
    int32_t rounding = m_roundingType;
    if (uint32_t status = walkNumber(io, rounding, packed))
        return status;
    if constexpr (Io::reads) {
        // Whatever a file says, the decimals and rounding rules hold.
        m_decimalPlaces = std::min(decimals, MaxDecimalPlaces);
        // The count just read is already in place, so the rounding is judged against it and not
        // against what the object held before. A stored pair of 2 decimals and rounding 7 comes
        // out as 2 and 9.
        setRoundingType(rounding);
        setDecimalPlaces(decimals);
    }
    if (uint32_t status = walkNumber(io, m_currencySymbolType, packed))
        return status;
    if (uint32_t status = io.field(m_useOneSymbolPerPage))
        return status;
    if (uint32_t status = walkNumber(io, m_currencyPositionType, packed))
        return status;
    for (CString* text : {&m_thousandSymbol, &m_decimalSymbol, &m_currencySymbol}) {
        if (uint32_t status = io.field(*text))
            return status;
    }
    if (uint32_t status = io.field(m_allowFieldClipping))
        return status;
    // The legacy form stops after the field clipping. The other two go on only while there is
    // more, so a shorter record reads without error and the remaining members keep the values they
    // had.
    if (form == ValuesForm::Legacy || !io.more())
        return 0;
    if (uint32_t status = io.field(m_accountingFormat))
        return status;
    if (uint32_t status = io.field(m_displayReverseSign))
        return status;
    if (uint32_t status = io.field(m_zeroValueString))
        return status;
    // A second possible end: data may hold the three fields above and stop before the extra ones.
    if (!io.more())
        return 0;
    if (uint32_t status = io.field(m_extraFlag))
        return status;
    if (uint32_t status = io.field(m_extraTextA))
        return status;
    return io.field(m_extraTextB);
}

uint32_t RDNumericFieldFormatInstance::storeInstanceRecord(CSRecordArchive& archive) const
{
    // The writer only reads the fields.
    return StoreWalkedRecord(archive, RecordTag, RecordFormat::Version, 1,
        [&](auto& io) { return const_cast<RDNumericFieldFormatInstance*>(this)->walkValues(io, ValuesForm::Record); });
}

uint32_t RDNumericFieldFormatInstance::readInstanceRecord(CSRecordArchive& archive)
{
    return ReadWalkedRecord(archive, RecordTag, [&](auto& io) { return walkValues(io, ValuesForm::Record); });
}

// A layout of its own, not shared with walkValues: one byte of flags, five packed numbers, then
// four texts. The extra flag and texts are not part of it.
uint32_t RDNumericFieldFormatInstance::writePageRecord(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(PageRecordTag, FormatRecords::PageVersion, 2))
        return status;
    uint8_t flags = 0;
    const uint16_t bits[] = {m_suppressIfZero, m_useThousandsSeparators, m_useLeadingZero, m_useOneSymbolPerPage,
        m_allowFieldClipping, m_accountingFormat, m_displayReverseSign};
    // The position in the array is the bit number, so the array's order is part of the format.
    // Suppress-if-zero and leading zero together give 1 + 4 = 5. Any nonzero value counts as set.
    for (size_t bit = 0; bit < std::size(bits); ++bit) {
        if (bits[bit])
            flags |= static_cast<uint8_t>(1u << bit);
    }
    if (uint32_t status = archive.writeByte(flags))
        return status;
    for (int32_t number : {m_negativeType, static_cast<int32_t>(m_decimalPlaces), m_roundingType, m_currencySymbolType,
             m_currencyPositionType}) {
        if (uint32_t status = archive.writePackedWord(number))
            return status;
    }
    for (const CString* text : {&m_thousandSymbol, &m_decimalSymbol, &m_currencySymbol, &m_zeroValueString}) {
        if (uint32_t status = archive.writeString(*text))
            return status;
    }
    return archive.endRecord();
}

// Only loads. Members past the field clipping are not in the legacy form and keep their present
// values.
uint32_t RDNumericFieldFormatInstance::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDFormatOptionsBase::serialize(archive); }))
        return status;
    LegacyFieldReader io{archive};
    return walkValues(io, ValuesForm::Legacy);
}

// Option copies use the 16-bit numbers of the legacy form but go on past its end, so the
// accounting, reverse-sign and zero-text fields travel too.
uint32_t RDNumericFieldFormatInstance::writeOptionValues(CSArchive& archive)
{
    LegacyFieldWriter io{archive};
    return walkValues(io, ValuesForm::OptionCopy);
}

uint32_t RDNumericFieldFormatInstance::readOptionValues(CSArchive& archive, RDFieldManager*)
{
    LegacyFieldReader io{archive};
    return walkValues(io, ValuesForm::OptionCopy);
}

RDNumericFieldFormat::RDNumericFieldFormat(const RDNumericFieldFormat& other)
    : RDUseCountedFormat(), RDFormulaListFormat(other)
{
    attachDuplicatesOf(other);
}

// Number defaults are handed over as values, flags and texts by the address of their member. A
// changed number must therefore be passed on again, which is why the number setters are redefined
// below and the flag setters are not. All five go at once, since setting the decimals may also
// change the rounding.
void RDNumericFieldFormat::refreshNumberDefaults()
{
    SetDefaultNumber(m_negativeType, m_formulas[NegativeTypeSlot].defaultValue);
    SetDefaultNumber(m_decimalPlaces, m_formulas[DecimalPlacesSlot].defaultValue);
    SetDefaultNumber(roundingAsDecimals(m_roundingType), m_formulas[RoundingSlot].defaultValue);
    SetDefaultNumber(m_currencySymbolType, m_formulas[CurrencySymbolTypeSlot].defaultValue);
    SetDefaultNumber(m_currencyPositionType, m_formulas[CurrencyPositionSlot].defaultValue);
}

void RDNumericFieldFormat::setNegativeType(int32_t value)
{
    RDNumericFieldFormatInstance::setNegativeType(value);
    refreshNumberDefaults();
}

void RDNumericFieldFormat::setDecimalPlaces(uint16_t count)
{
    RDNumericFieldFormatInstance::setDecimalPlaces(count);
    refreshNumberDefaults();
}

void RDNumericFieldFormat::setRoundingType(int32_t type)
{
    RDNumericFieldFormatInstance::setRoundingType(type);
    refreshNumberDefaults();
}

void RDNumericFieldFormat::setCurrencySymbolType(int32_t value)
{
    RDNumericFieldFormatInstance::setCurrencySymbolType(value);
    refreshNumberDefaults();
}

void RDNumericFieldFormat::setCurrencyPositionType(int32_t value)
{
    RDNumericFieldFormatInstance::setCurrencyPositionType(value);
    refreshNumberDefaults();
}

void RDNumericFieldFormat::setThousandSymbol(const CString& text)
{
    RDNumericFieldFormatInstance::setThousandSymbol(text);
    // The default gets the address of the member, not of text, which belongs to the caller and may
    // be gone when a formula is evaluated.
    SetDefaultReference(&m_thousandSymbol, m_formulas[ThousandSymbolSlot].defaultValue);
}

void RDNumericFieldFormat::setDecimalSymbol(const CString& text)
{
    RDNumericFieldFormatInstance::setDecimalSymbol(text);
    SetDefaultReference(&m_decimalSymbol, m_formulas[DecimalSymbolSlot].defaultValue);
}

void RDNumericFieldFormat::setCurrencySymbol(const CString& text)
{
    RDNumericFieldFormatInstance::setCurrencySymbol(text);
    SetDefaultReference(&m_currencySymbol, m_formulas[CurrencySymbolSlot].defaultValue);
}

void RDNumericFieldFormat::setCurrencyPosition(bool leading, bool insideNegative)
{
    setCurrencyPositionType(CurrencyPositionOf(leading, insideNegative));
}

// The result is still bound by the decimals shown: a count of 4 gives type 7, and with 2 decimals
// setRoundingType turns that into 9. Types above 11 cannot be reached this way.
void RDNumericFieldFormat::setRoundingFromDecimals(uint16_t count)
{
    setRoundingType(roundingForDecimals(std::min(count, MaxDecimalPlaces)));
}

int32_t RDNumericFieldFormat::getRoundingDecimals() const
{
    return decimalsKeptBy(m_roundingType);
}

bool RDNumericFieldFormat::bindDefault(int32_t slot)
{
    RDConditionFormula& formula = m_formulas[slot];
    switch (slot) {
    case SuppressIfZeroSlot:
        return BindDefaultReference(formula.formula, &m_suppressIfZero, formula.defaultValue);
    case NegativeTypeSlot:
        return BindDefaultNumber(formula.formula, m_negativeType, formula.defaultValue);
    case ReverseSignSlot:
        return BindDefaultReference(formula.formula, &m_displayReverseSign, formula.defaultValue);
    case ThousandsSeparatorsSlot:
        return BindDefaultReference(formula.formula, &m_useThousandsSeparators, formula.defaultValue);
    case LeadingZeroSlot:
        return BindDefaultReference(formula.formula, &m_useLeadingZero, formula.defaultValue);
    case DecimalPlacesSlot:
        return BindDefaultNumber(formula.formula, m_decimalPlaces, formula.defaultValue);
    case RoundingSlot:
        // The default must be in the same terms as the formula's answer, so the type is passed as
        // decimals: 9 goes as 2.
        return BindDefaultNumber(formula.formula, roundingAsDecimals(m_roundingType), formula.defaultValue);
    case CurrencySymbolTypeSlot:
        return BindDefaultNumber(formula.formula, m_currencySymbolType, formula.defaultValue);
    case OneSymbolPerPageSlot:
        return BindDefaultReference(formula.formula, &m_useOneSymbolPerPage, formula.defaultValue);
    case CurrencyPositionSlot:
        return BindDefaultNumber(formula.formula, m_currencyPositionType, formula.defaultValue);
    case ThousandSymbolSlot:
        return BindDefaultReference(formula.formula, &m_thousandSymbol, formula.defaultValue);
    case DecimalSymbolSlot:
        return BindDefaultReference(formula.formula, &m_decimalSymbol, formula.defaultValue);
    case CurrencySymbolSlot:
        return BindDefaultReference(formula.formula, &m_currencySymbol, formula.defaultValue);
    case FieldClippingSlot:
        return BindDefaultReference(formula.formula, &m_allowFieldClipping, formula.defaultValue);
    default:
        return false;
    }
}

// With no data source or no formulas, out is this very object; otherwise it is a new plain
// instance holding the results, and callers have to expect either. This object's own settings are
// not changed by the results, so each evaluation starts from them afresh.
uint32_t RDNumericFieldFormat::computeEffective(FormulaDataSource* context, RDNumericFieldFormatInstance*& out,
    uint32_t a, uint32_t b)
{
    out = this;
    if (!context || !anyFormulaPresent())
        return 0;
    out = nullptr;
    // The copy carries over the settings no formula covers, such as the zero text and the
    // accounting flag.
    auto* instance = new (std::nothrow) RDNumericFieldFormatInstance(*this);
    if (!instance || !bindPresentDefaults()) {
        delete instance;
        return ReportError(Status::MemoryFull);
    }
    // The three arrays are indexed by slot and start from the current settings, so a slot without
    // a formula keeps its value when the results are applied.
    uint16_t flags[FormulaCount] = {};
    flags[SuppressIfZeroSlot] = m_suppressIfZero;
    flags[ReverseSignSlot] = m_displayReverseSign;
    flags[ThousandsSeparatorsSlot] = m_useThousandsSeparators;
    flags[LeadingZeroSlot] = m_useLeadingZero;
    flags[OneSymbolPerPageSlot] = m_useOneSymbolPerPage;
    flags[FieldClippingSlot] = m_allowFieldClipping;
    int32_t numbers[FormulaCount] = {};
    numbers[NegativeTypeSlot] = m_negativeType;
    numbers[DecimalPlacesSlot] = m_decimalPlaces;
    numbers[RoundingSlot] = roundingAsDecimals(m_roundingType);
    numbers[CurrencySymbolTypeSlot] = m_currencySymbolType;
    numbers[CurrencyPositionSlot] = m_currencyPositionType;
    CString texts[FormulaCount];
    texts[ThousandSymbolSlot] = m_thousandSymbol;
    texts[DecimalSymbolSlot] = m_decimalSymbol;
    texts[CurrencySymbolSlot] = m_currencySymbol;

    for (int32_t slot = 0; slot < FormulaCount; ++slot) {
        RDConditionFormula& formula = m_formulas[slot];
        if (IsNullOrEmptyFormula(formula.formula))
            continue;
        const NumericFormulaRow& row = NumericFormulaRows[slot];
        uint32_t status = 0;
        switch (row.kind) {
        case NumericFormulaKind::Flag:
            status = evaluateAsFlag(*formula.formula, context, flags[slot], formula.defaultValue, a, b);
            break;
        case NumericFormulaKind::Enumeration:
        case NumericFormulaKind::Rounding:
            // For rounding, the row's range and the start value are both in decimals; the answer
            // is turned back into a type after the loop.
            status = evaluateAsEnumeration(*formula.formula, context, row.count, row.low, numbers[slot],
                formula.defaultValue, a, b);
            break;
        case NumericFormulaKind::Text:
            status = evaluateAsString(*formula.formula, context, texts[slot], formula.defaultValue, a, b);
            break;
        }
        // The first failing formula ends the evaluation: the instance is dropped and out stays
        // null.
        if (status) {
            DropUnusedFormat(instance);
            return status;
        }
    }

    // Results are applied only after the formulas present have all succeeded.
    instance->setSuppressIfZero(flags[SuppressIfZeroSlot]);
    instance->setNegativeType(numbers[NegativeTypeSlot]);
    instance->setDisplayReverseSign(flags[ReverseSignSlot]);
    instance->setUseThousandsSeparators(flags[ThousandsSeparatorsSlot]);
    instance->setUseLeadingZero(flags[LeadingZeroSlot]);
    // Rounding first, so that the decimals have the last word.
    if (!IsNullOrEmptyFormula(m_formulas[RoundingSlot].formula))
        instance->setRoundingType(roundingFromDecimals(numbers[RoundingSlot]));
    // With a copied rounding of 9, a formula answering 1 moves the rounding to 10 as well. Without
    // a decimals formula the copied count stays.
    if (!IsNullOrEmptyFormula(m_formulas[DecimalPlacesSlot].formula))
        instance->setDecimalPlaces(static_cast<uint16_t>(numbers[DecimalPlacesSlot]));
    instance->setCurrencySymbolType(numbers[CurrencySymbolTypeSlot]);
    instance->setUseOneSymbolPerPage(flags[OneSymbolPerPageSlot]);
    instance->setCurrencyPositionType(numbers[CurrencyPositionSlot]);
    instance->setThousandSymbol(texts[ThousandSymbolSlot]);
    instance->setDecimalSymbol(texts[DecimalSymbolSlot]);
    instance->setCurrencySymbol(texts[CurrencySymbolSlot]);
    instance->setAllowFieldClipping(flags[FieldClippingSlot]);
    out = instance;
    return 0;
}

// Formulas go out in the order of NumericStoredSlots, in which readRecord takes them back;
// reordering that table would attach stored formulas to the wrong slots.
uint32_t RDNumericFieldFormat::store(CSRecordArchive& archive)
{
    return storeFormulaRecord(archive, RecordTag, 2, NumericStoredSlots);
}

uint32_t RDNumericFieldFormat::readRecord(CSRecordArchive& archive)
{
    if (uint32_t status = openFormulaRecord(archive, RecordTag))
        return status;
    // Stopping early works because the reverse-sign slot is last in the table. The break still
    // reaches endRecordRead, and that slot simply gets no formula from the record.
    for (int32_t slot : NumericStoredSlots) {
        // An older record ends before the reverse-sign formula.
        if (slot == ReverseSignSlot && archive.bytesLeftInRecord() == 0)
            break;
        if (uint32_t status = readFormulaReference(archive, slot))
            return status;
    }
    return archive.endRecordRead();
}

// The values are read first, which moves the archive on to the formulas behind them. Passing one
// slot fewer leaves out the right one only because the reverse-sign slot stands last in
// NumericStoredSlots.
uint32_t RDNumericFieldFormat::serialize(CSArchive& archive)
{
    if (uint32_t status = RDNumericFieldFormatInstance::serialize(archive))
        return status;
    // The legacy form ends before the reverse-sign formula.
    return readArchivedFormulas(archive, NumericStoredSlots, FormulaCount - 1);
}

// Values first, then the full set of formulas, the reverse-sign one included; readOptionValues
// depends on this order.
uint32_t RDNumericFieldFormat::writeOptionValues(CSArchive& archive)
{
    if (uint32_t status = RDNumericFieldFormatInstance::writeOptionValues(archive))
        return status;
    return writeFormulaValues(archive, NumericStoredSlots, FormulaCount);
}

// The field manager matters only for the formulas; the value part takes it and ignores it.
uint32_t RDNumericFieldFormat::readOptionValues(CSArchive& archive, RDFieldManager* fields)
{
    if (uint32_t status = RDNumericFieldFormatInstance::readOptionValues(archive, fields))
        return status;
    return readFormulaValues(archive, fields, NumericStoredSlots, FormulaCount);
}
