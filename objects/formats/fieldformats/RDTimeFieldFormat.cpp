#include "objects/formats/fieldformats/RDTimeFieldFormat.h"

#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/shared/FormatNumberWalk.h"
#include "objects/formats/shared/FormatRecords.h"
#include "objects/formats/shared/PictureText.h"
#include "objects/formats/shared/RDFormatDefaultValue.h"
#include "objects/formats/shared/WalkedRecords.h"
#include "report/fields/ArchiveFieldIo.h"
#include "report/records/RecordFormat.h"

#include <new>
#include <string>

IMPLEMENT_DYNCREATE(RDTimeFieldFormatInstance, RDFormatOptionsBase)
IMPLEMENT_DYNCREATE(RDTimeFieldFormat, RDTimeFieldFormatInstance)

namespace {

// The slots of RDTimeFormulaList.
enum TimeFormulaSlot : int32_t {
    TimeBaseSlot,
    AmPmSlot,
    HourSlot,
    MinuteSlot,
    SecondSlot,
    PmStringSlot,
    AmStringSlot,
    MinuteSecondSlot,
    HourMinuteSlot,
};

bool isTimePictureLetter(char16_t c)
{
    return c == u'h' || c == u'H' || c == u'm' || c == u's' || c == u't';
}

} // namespace

RDTimeFieldFormatInstance::RDTimeFieldFormatInstance()
{
    m_setMask = 0x1FF;
}

RDTimeFieldFormatInstance::RDTimeFieldFormatInstance(const RDTimeFieldFormatInstance& other)
    : RDUseCountedFormat(), RDFormatOptionsBase(other)
{
    *this = other;
}

RDTimeFieldFormatInstance& RDTimeFieldFormatInstance::operator=(const RDTimeFieldFormatInstance& other)
{
    RDFormatOptionsBase::operator=(other);
    m_timeBase = other.m_timeBase;
    m_amPmType = other.m_amPmType;
    m_hourType = other.m_hourType;
    m_minuteType = other.m_minuteType;
    m_secondType = other.m_secondType;
    m_pmString = other.m_pmString;
    m_amString = other.m_amString;
    m_minuteSecondSeparator = other.m_minuteSecondSeparator;
    m_hourMinuteSeparator = other.m_hourMinuteSeparator;
    return *this;
}

void RDTimeFieldFormatInstance::setTimeBase(int32_t value)
{
    m_timeBase = value;
}

void RDTimeFieldFormatInstance::setAmPmType(int32_t value)
{
    m_amPmType = value;
}

void RDTimeFieldFormatInstance::setHourType(int32_t value)
{
    m_hourType = value;
}

void RDTimeFieldFormatInstance::setMinuteType(int32_t value)
{
    m_minuteType = value;
}

void RDTimeFieldFormatInstance::setSecondType(int32_t value)
{
    m_secondType = value;
}

void RDTimeFieldFormatInstance::setHourMinuteSeparator(const CString& text)
{
    m_hourMinuteSeparator = text;
}

void RDTimeFieldFormatInstance::setMinuteSecondSeparator(const CString& text)
{
    m_minuteSecondSeparator = text;
}

void RDTimeFieldFormatInstance::setAmString(const CString& text)
{
    m_amString = text;
}

void RDTimeFieldFormatInstance::setPmString(const CString& text)
{
    m_pmString = text;
}

uint16_t RDTimeFieldFormatInstance::setFromTimePicture(std::u16string_view picture)
{
    if (CheckPicture(picture))
        return 0;
    setSecondType(NoPart);
    if (picture.empty() || !isTimePictureLetter(picture[0]))
        return 0;
    size_t position = 0;
    bool amPmSeen = false;
    const auto skipDesignator = [&] {
        position += position + 1 < picture.size() && picture[position + 1] == u't' ? 2 : 1;
    };
    if (picture[0] == u't') {
        setAmPmType(AmPmBefore);
        skipDesignator();
        amPmSeen = true;
    }
    const auto doubled = [&](bool alsoCapital) {
        const bool twice = position + 1 < picture.size()
            && (picture[position + 1] == picture[position] || (alsoCapital && picture[position + 1] == u'H')
                || (alsoCapital && picture[position + 1] == u'h'));
        position += twice ? 2 : 1;
        return twice;
    };
    while (position < picture.size()) {
        const char16_t c = picture[position];
        std::u16string literal;
        switch (c) {
        case u'h':
        case u'H':
            setTimeBase(c == u'h' ? TwelveHour : TwentyFourHour);
            setHourType(doubled(true) ? Numeric : NumericNoLeadingZero);
            position = ReadPictureLiteral(picture, position, u"hHmst", literal);
            setHourMinuteSeparator(CString(literal));
            break;
        case u'm':
            setMinuteType(doubled(false) ? Numeric : NumericNoLeadingZero);
            position = ReadPictureLiteral(picture, position, u"smthH", literal);
            setMinuteSecondSeparator(CString(literal));
            break;
        case u's':
            setSecondType(doubled(false) ? Numeric : NumericNoLeadingZero);
            break;
        case u't':
            if (amPmSeen)
                return 0;
            setAmPmType(AmPmAfter);
            skipDesignator();
            return position == picture.size() ? 1 : 0;
        case u' ':
            ++position;
            break;
        default:
            return 0;
        }
    }
    return 1;
}

bool RDTimeFieldFormatInstance::isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const
{
    const auto* that = dynamic_cast<const RDTimeFieldFormatInstance*>(&other);
    if (!that)
        return false;
    switch (mask) {
    case TimeBaseBit:
        return m_timeBase != that->m_timeBase;
    case AmPmTypeBit:
        return m_amPmType != that->m_amPmType;
    case HourTypeBit:
        return m_hourType != that->m_hourType;
    case MinuteTypeBit:
        return m_minuteType != that->m_minuteType;
    case SecondTypeBit:
        return m_secondType != that->m_secondType;
    case PmStringBit:
        return m_pmString != that->m_pmString;
    case AmStringBit:
        return m_amString != that->m_amString;
    case MinuteSecondSeparatorBit:
        return m_minuteSecondSeparator != that->m_minuteSecondSeparator;
    case HourMinuteSeparatorBit:
        return m_hourMinuteSeparator != that->m_hourMinuteSeparator;
    default:
        return false;
    }
}

void RDTimeFieldFormatInstance::intersectWith(const RDTimeFieldFormatInstance& other)
{
    dropDifferentOptions(OptionMasks, 9, other);
}

bool RDTimeFieldFormatInstance::wouldChange(const RDTimeFieldFormatInstance& other) const
{
    return wouldChangeAnyOption(OptionMasks, 9, other);
}

void RDTimeFieldFormatInstance::mergeFrom(const RDTimeFieldFormatInstance& other)
{
    const auto take = [&](uint32_t mask, auto&& copy) {
        if (other.carries(mask)) {
            m_setMask |= mask;
            copy();
        }
    };
    take(TimeBaseBit, [&] { setTimeBase(other.m_timeBase); });
    take(AmPmTypeBit, [&] { setAmPmType(other.m_amPmType); });
    take(HourTypeBit, [&] { setHourType(other.m_hourType); });
    take(MinuteTypeBit, [&] { setMinuteType(other.m_minuteType); });
    take(SecondTypeBit, [&] { setSecondType(other.m_secondType); });
    take(PmStringBit, [&] { setPmString(other.m_pmString); });
    take(AmStringBit, [&] { setAmString(other.m_amString); });
    take(MinuteSecondSeparatorBit, [&] { setMinuteSecondSeparator(other.m_minuteSecondSeparator); });
    take(HourMinuteSeparatorBit, [&] { setHourMinuteSeparator(other.m_hourMinuteSeparator); });
}

template <typename Io> uint32_t RDTimeFieldFormatInstance::walkValues(Io& io)
{
    for (int32_t* number : {&m_timeBase, &m_amPmType, &m_hourType, &m_minuteType, &m_secondType}) {
        if (uint32_t status = WalkFormatNumber(io, *number))
            return status;
    }
    for (CString* text : {&m_amString, &m_pmString, &m_hourMinuteSeparator, &m_minuteSecondSeparator}) {
        if (uint32_t status = io.field(*text))
            return status;
    }
    return 0;
}

uint32_t RDTimeFieldFormatInstance::storeInstanceRecord(CSRecordArchive& archive) const
{
    // The writer only reads the fields.
    return StoreWalkedRecord(archive, RecordTag, RecordFormat::Version, 1,
        [&](auto& io) { return const_cast<RDTimeFieldFormatInstance*>(this)->walkValues(io); });
}

uint32_t RDTimeFieldFormatInstance::readInstanceRecord(CSRecordArchive& archive)
{
    return ReadWalkedRecord(archive, RecordTag, [&](auto& io) { return walkValues(io); });
}

uint32_t RDTimeFieldFormatInstance::writePageRecord(CSRecordArchive& archive) const
{
    // The writer only reads the fields.
    return StoreWalkedRecord(archive, PageRecordTag, FormatRecords::PageVersion, 2,
        [&](auto& io) { return const_cast<RDTimeFieldFormatInstance*>(this)->walkValues(io); });
}

uint32_t RDTimeFieldFormatInstance::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDFormatOptionsBase::serialize(archive); }))
        return status;
    LegacyFieldReader io{archive};
    return walkValues(io);
}

uint32_t RDTimeFieldFormatInstance::writeOptionValues(CSArchive& archive)
{
    LegacyFieldWriter io{archive};
    return walkValues(io);
}

uint32_t RDTimeFieldFormatInstance::readOptionValues(CSArchive& archive, RDFieldManager*)
{
    LegacyFieldReader io{archive};
    return walkValues(io);
}

RDTimeFieldFormat::RDTimeFieldFormat(const RDTimeFieldFormat& other) : RDUseCountedFormat(), RDFormulaListFormat(other)
{
    attachDuplicatesOf(other);
}

const RDTimeFieldFormat::Option RDTimeFieldFormat::Options[FormulaCount] = {
    NumberOption(TimeBaseSlot, &RDTimeFieldFormat::m_timeBase, 2),
    NumberOption(AmPmSlot, &RDTimeFieldFormat::m_amPmType, 2),
    NumberOption(HourSlot, &RDTimeFieldFormat::m_hourType, 3),
    NumberOption(MinuteSlot, &RDTimeFieldFormat::m_minuteType, 3),
    NumberOption(SecondSlot, &RDTimeFieldFormat::m_secondType, 3),
    TextOption(PmStringSlot, &RDTimeFieldFormat::m_pmString),
    TextOption(AmStringSlot, &RDTimeFieldFormat::m_amString),
    TextOption(MinuteSecondSlot, &RDTimeFieldFormat::m_minuteSecondSeparator),
    TextOption(HourMinuteSlot, &RDTimeFieldFormat::m_hourMinuteSeparator),
};

void RDTimeFieldFormat::setTimeBase(int32_t value)
{
    RDTimeFieldFormatInstance::setTimeBase(value);
    followOption(Options[TimeBaseSlot]);
}

void RDTimeFieldFormat::setAmPmType(int32_t value)
{
    RDTimeFieldFormatInstance::setAmPmType(value);
    followOption(Options[AmPmSlot]);
}

void RDTimeFieldFormat::setHourType(int32_t value)
{
    RDTimeFieldFormatInstance::setHourType(value);
    followOption(Options[HourSlot]);
}

void RDTimeFieldFormat::setMinuteType(int32_t value)
{
    RDTimeFieldFormatInstance::setMinuteType(value);
    followOption(Options[MinuteSlot]);
}

void RDTimeFieldFormat::setSecondType(int32_t value)
{
    RDTimeFieldFormatInstance::setSecondType(value);
    followOption(Options[SecondSlot]);
}

void RDTimeFieldFormat::setHourMinuteSeparator(const CString& text)
{
    RDTimeFieldFormatInstance::setHourMinuteSeparator(text);
    followOption(Options[HourMinuteSlot]);
}

void RDTimeFieldFormat::setMinuteSecondSeparator(const CString& text)
{
    RDTimeFieldFormatInstance::setMinuteSecondSeparator(text);
    followOption(Options[MinuteSecondSlot]);
}

void RDTimeFieldFormat::setAmString(const CString& text)
{
    RDTimeFieldFormatInstance::setAmString(text);
    followOption(Options[AmStringSlot]);
}

void RDTimeFieldFormat::setPmString(const CString& text)
{
    RDTimeFieldFormatInstance::setPmString(text);
    followOption(Options[PmStringSlot]);
}

bool RDTimeFieldFormat::bindDefault(int32_t slot)
{
    return bindOptionDefault(Options[slot]);
}

uint32_t RDTimeFieldFormat::computeEffective(FormulaDataSource* context, RDTimeFieldFormatInstance*& out, uint32_t a,
    uint32_t b)
{
    out = this;
    if (!context || !anyFormulaPresent())
        return 0;
    out = nullptr;
    auto* instance = new (std::nothrow) RDTimeFieldFormatInstance(*this);
    if (!instance || !bindPresentDefaults()) {
        delete instance;
        return ReportError(Status::MemoryFull);
    }
    // The instance starts as a copy of the options: each formula's result
    // replaces its own.
    for (int32_t slot : RDTimeFormulaList::StorageOrder) {
        RDConditionFormula& formula = m_formulas[slot];
        if (IsNullOrEmptyFormula(formula.formula))
            continue;
        const Option& option = Options[slot];
        const uint32_t status = option.kind == Option::Kind::Number
            ? evaluateAsIndex(*formula.formula, context, option.accepted, instance->*option.number,
                  formula.defaultValue, a, b)
            : evaluateAsString(*formula.formula, context, instance->*option.text, formula.defaultValue, a, b);
        if (status) {
            DropUnusedFormat(instance);
            return status;
        }
    }
    out = instance;
    return 0;
}

uint32_t RDTimeFieldFormat::store(CSRecordArchive& archive)
{
    return storeFormulaRecord(archive, RecordTag, 2, RDTimeFormulaList::StorageOrder);
}

uint32_t RDTimeFieldFormat::readRecord(CSRecordArchive& archive)
{
    if (uint32_t status = openFormulaRecord(archive, RecordTag))
        return status;
    for (int32_t slot : RDTimeFormulaList::StorageOrder) {
        if (uint32_t status = readFormulaReference(archive, slot))
            return status;
    }
    return archive.endRecordRead();
}

uint32_t RDTimeFieldFormat::serialize(CSArchive& archive)
{
    if (uint32_t status = RDTimeFieldFormatInstance::serialize(archive))
        return status;
    return readArchivedFormulas(archive, RDTimeFormulaList::StorageOrder, FormulaCount);
}

uint32_t RDTimeFieldFormat::writeOptionValues(CSArchive& archive)
{
    if (uint32_t status = RDTimeFieldFormatInstance::writeOptionValues(archive))
        return status;
    return writeFormulaValues(archive, RDTimeFormulaList::StorageOrder, FormulaCount);
}

uint32_t RDTimeFieldFormat::readOptionValues(CSArchive& archive, RDFieldManager* fields)
{
    if (uint32_t status = RDTimeFieldFormatInstance::readOptionValues(archive, fields))
        return status;
    return readFormulaValues(archive, fields, RDTimeFormulaList::StorageOrder, FormulaCount);
}
