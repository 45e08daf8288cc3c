#include "objects/formats/fieldformats/RDStringFieldFormat.h"

#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/shared/FormatNumberWalk.h"
#include "objects/formats/shared/FormatRecords.h"
#include "objects/formats/shared/RDFormatDefaultValue.h"
#include "objects/formats/shared/WalkedRecords.h"
#include "report/fields/ArchiveFieldIo.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/records/RecordFormat.h"

#include <new>

IMPLEMENT_DYNCREATE(RDStringFieldFormatInstance, RDFormatOptionsBase)
IMPLEMENT_DYNCREATE(RDStringFieldFormat, RDStringFieldFormatInstance)

namespace {

} // namespace

RDStringFieldFormatInstance::RDStringFieldFormatInstance()
{
    m_setMask = 0x7F;
}

RDStringFieldFormatInstance::RDStringFieldFormatInstance(const RDStringFieldFormatInstance& other)
    : RDUseCountedFormat(), RDFormatOptionsBase(other)
{
    *this = other;
}

RDStringFieldFormatInstance& RDStringFieldFormatInstance::operator=(const RDStringFieldFormatInstance& other)
{
    RDFormatOptionsBase::operator=(other);
    m_wordWrap = other.m_wordWrap;
    m_firstLineIndent = other.m_firstLineIndent;
    m_leftIndent = other.m_leftIndent;
    m_rightIndent = other.m_rightIndent;
    m_lineSpacing = other.m_lineSpacing;
    m_lineSpacingType = other.m_lineSpacingType;
    m_characterSpacing = other.m_characterSpacing;
    m_maxNumberOfLines = other.m_maxNumberOfLines;
    m_textInterpretation = other.m_textInterpretation;
    m_readingOrder = other.m_readingOrder;
    return *this;
}

void RDStringFieldFormatInstance::setWordWrap(int32_t value)
{
    m_wordWrap = value;
}

void RDStringFieldFormatInstance::setFirstLineIndent(int32_t value)
{
    m_firstLineIndent = value;
}

void RDStringFieldFormatInstance::setLeftIndent(int32_t value)
{
    m_leftIndent = value;
}

void RDStringFieldFormatInstance::setRightIndent(int32_t value)
{
    m_rightIndent = value;
}

void RDStringFieldFormatInstance::setLineSpacing(uint32_t value, int32_t type)
{
    m_lineSpacing = value;
    m_lineSpacingType = type;
}

void RDStringFieldFormatInstance::setCharacterSpacing(int32_t value)
{
    m_characterSpacing = value;
}

void RDStringFieldFormatInstance::setMaxNumberOfLines(uint16_t value)
{
    m_maxNumberOfLines = value;
}

void RDStringFieldFormatInstance::setTextInterpretation(int32_t value)
{
    m_textInterpretation = value;
}

void RDStringFieldFormatInstance::setReadingOrder(int32_t value)
{
    m_readingOrder = value;
}

bool RDStringFieldFormatInstance::isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const
{
    const auto* that = dynamic_cast<const RDStringFieldFormatInstance*>(&other);
    if (!that)
        return false;
    switch (mask) {
    case WordWrapBit:
        return m_wordWrap != that->m_wordWrap;
    case IndentsBit:
        return m_firstLineIndent != that->m_firstLineIndent || m_leftIndent != that->m_leftIndent
            || m_rightIndent != that->m_rightIndent;
    case LineSpacingBit:
        return m_lineSpacingType != that->m_lineSpacingType || m_lineSpacing != that->m_lineSpacing;
    case CharacterSpacingBit:
        return m_characterSpacing != that->m_characterSpacing;
    case MaxNumberOfLinesBit:
        return m_maxNumberOfLines != that->m_maxNumberOfLines;
    case TextInterpretationBit:
        return m_textInterpretation != that->m_textInterpretation;
    case ReadingOrderBit:
        return m_readingOrder != that->m_readingOrder;
    default:
        return false;
    }
}

void RDStringFieldFormatInstance::intersectWith(const RDStringFieldFormatInstance& other)
{
    dropDifferentOptions(OptionMasks, 7, other);
}

bool RDStringFieldFormatInstance::wouldChange(const RDStringFieldFormatInstance& other) const
{
    return wouldChangeAnyOption(OptionMasks, 7, other);
}

void RDStringFieldFormatInstance::mergeFrom(const RDStringFieldFormatInstance& other)
{
    const auto take = [&](uint32_t mask, auto&& copy) {
        if (other.carries(mask)) {
            m_setMask |= mask;
            copy();
        }
    };
    take(WordWrapBit, [&] { setWordWrap(other.m_wordWrap); });
    take(IndentsBit, [&] {
        setFirstLineIndent(other.m_firstLineIndent);
        setLeftIndent(other.m_leftIndent);
        setRightIndent(other.m_rightIndent);
    });
    take(LineSpacingBit, [&] { setLineSpacing(other.m_lineSpacing, other.m_lineSpacingType); });
    take(CharacterSpacingBit, [&] { setCharacterSpacing(other.m_characterSpacing); });
    take(MaxNumberOfLinesBit, [&] { setMaxNumberOfLines(other.m_maxNumberOfLines); });
    take(TextInterpretationBit, [&] { setTextInterpretation(other.m_textInterpretation); });
    take(ReadingOrderBit, [&] { setReadingOrder(other.m_readingOrder); });
}

template <typename Io> uint32_t RDStringFieldFormatInstance::walkValues(Io& io, ValuesForm form)
{
    if (uint32_t status = WalkFormatNumber(io, m_wordWrap))
        return status;
    for (int32_t* indent : {&m_firstLineIndent, &m_leftIndent, &m_rightIndent}) {
        if (uint32_t status = io.field(*indent))
            return status;
    }
    if (uint32_t status = io.field(m_maxNumberOfLines))
        return status;
    // Older records end after the line limit, the interpretation or the
    // spacing.
    if (form == ValuesForm::Legacy || !io.more())
        return 0;
    if (uint32_t status = WalkFormatNumber(io, m_textInterpretation))
        return status;
    if (!io.more())
        return 0;
    if (uint32_t status = WalkFormatNumber(io, m_lineSpacingType))
        return status;
    if (uint32_t status = io.field(m_lineSpacing))
        return status;
    if (uint32_t status = io.field(m_characterSpacing))
        return status;
    if (!io.more())
        return 0;
    return WalkFormatNumber(io, m_readingOrder);
}

uint32_t RDStringFieldFormatInstance::storeInstanceRecord(CSRecordArchive& archive) const
{
    // The writer only reads the fields.
    return StoreWalkedRecord(archive, RecordTag, RecordFormat::Version, 1,
        [&](auto& io) { return const_cast<RDStringFieldFormatInstance*>(this)->walkValues(io, ValuesForm::Record); });
}

uint32_t RDStringFieldFormatInstance::readInstanceRecord(CSRecordArchive& archive)
{
    return ReadWalkedRecord(archive, RecordTag, [&](auto& io) { return walkValues(io, ValuesForm::Record); });
}

uint32_t RDStringFieldFormatInstance::writePageRecord(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(PageRecordTag, FormatRecords::PageVersion, 2))
        return status;
    if (uint32_t status = archive.writePackedWord(0))
        return status;
    if (uint32_t status = archive.writePackedWord(m_leftIndent))
        return status;
    if (uint32_t status = archive.writePackedWord(m_rightIndent))
        return status;
    if (uint32_t status = archive.writeLong(m_firstLineIndent))
        return status;
    return archive.endRecord();
}

uint32_t RDStringFieldFormatInstance::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDFormatOptionsBase::serialize(archive); }))
        return status;
    LegacyFieldReader io{archive};
    return walkValues(io, ValuesForm::Legacy);
}

uint32_t RDStringFieldFormatInstance::writeOptionValues(CSArchive& archive)
{
    LegacyFieldWriter io{archive};
    return walkValues(io, ValuesForm::OptionCopy);
}

uint32_t RDStringFieldFormatInstance::readOptionValues(CSArchive& archive, RDFieldManager*)
{
    LegacyFieldReader io{archive};
    return walkValues(io, ValuesForm::OptionCopy);
}

RDStringFieldFormat::RDStringFieldFormat(const RDStringFieldFormat& other) : RDUseCountedFormat(), RDFormulaListFormat(other)
{
    attachDuplicatesOf(other);
}

void RDStringFieldFormat::setWordWrap(int32_t value)
{
    RDStringFieldFormatInstance::setWordWrap(value);
    SetDefaultNumber(value, m_formulas[WordWrapFormula].defaultValue);
}

void RDStringFieldFormat::setFirstLineIndent(int32_t value)
{
    RDStringFieldFormatInstance::setFirstLineIndent(value);
    SetDefaultNumber(value, m_formulas[FirstLineIndentFormula].defaultValue);
}

void RDStringFieldFormat::setLeftIndent(int32_t value)
{
    RDStringFieldFormatInstance::setLeftIndent(value);
    SetDefaultNumber(value, m_formulas[LeftIndentFormula].defaultValue);
}

void RDStringFieldFormat::setRightIndent(int32_t value)
{
    RDStringFieldFormatInstance::setRightIndent(value);
    SetDefaultNumber(value, m_formulas[RightIndentFormula].defaultValue);
}

void RDStringFieldFormat::setMaxNumberOfLines(uint16_t value)
{
    RDStringFieldFormatInstance::setMaxNumberOfLines(value);
    SetDefaultNumber(value, m_formulas[MaxNumberOfLinesFormula].defaultValue);
}

void RDStringFieldFormat::setTextInterpretation(int32_t value)
{
    RDStringFieldFormatInstance::setTextInterpretation(value);
    SetDefaultNumber(value, m_formulas[TextInterpretationFormula].defaultValue);
}

void RDStringFieldFormat::setReadingOrder(int32_t value)
{
    RDStringFieldFormatInstance::setReadingOrder(value);
    SetDefaultNumber(value, m_formulas[ReadingOrderFormula].defaultValue);
}

bool RDStringFieldFormat::bindDefault(int32_t slot)
{
    RDConditionFormula& formula = m_formulas[slot];
    const int32_t values[FormulaCount] = {m_wordWrap, m_firstLineIndent, m_leftIndent, m_rightIndent,
        m_maxNumberOfLines, m_textInterpretation, m_readingOrder};
    return BindDefaultNumber(formula.formula, values[slot], formula.defaultValue);
}

void RDStringFieldFormat::setFormula(Formula which, RDFormulaFieldDefinition* formula)
{
    attachFormula(which, formula);
}

uint32_t RDStringFieldFormat::computeEffective(FormulaDataSource* context, RDStringFieldFormatInstance*& out,
    uint32_t a, uint32_t b)
{
    out = this;
    if (!context || !anyFormulaPresent())
        return 0;
    out = nullptr;
    auto* instance = new (std::nothrow) RDStringFieldFormatInstance(*this);
    if (!instance || !bindPresentDefaults()) {
        delete instance;
        return ReportError(Status::MemoryFull);
    }
    int32_t wordWrap = m_wordWrap;
    int32_t indents[3] = {m_firstLineIndent, m_leftIndent, m_rightIndent};
    uint16_t maxLines = m_maxNumberOfLines;
    int32_t interpretation = m_textInterpretation;
    int32_t readingOrder = m_readingOrder;
    const auto present = [&](int32_t slot) { return !IsNullOrEmptyFormula(m_formulas[slot].formula); };
    const auto evaluate = [&](int32_t slot) -> uint32_t {
        RDConditionFormula& formula = m_formulas[slot];
        switch (slot) {
        case WordWrapFormula:
            return evaluateAsIndex(*formula.formula, context, 2, wordWrap, formula.defaultValue, a, b);
        case FirstLineIndentFormula:
        case LeftIndentFormula:
        case RightIndentFormula:
            return evaluateAsLong(*formula.formula, context, indents[slot - FirstLineIndentFormula],
                formula.defaultValue, a, b);
        case MaxNumberOfLinesFormula:
            return evaluateAsWord(*formula.formula, context, maxLines, formula.defaultValue, a, b);
        case TextInterpretationFormula:
            return evaluateAsIndex(*formula.formula, context, 3, interpretation, formula.defaultValue, a, b);
        default:
            return evaluateAsIndex(*formula.formula, context, 2, readingOrder, formula.defaultValue, a, b);
        }
    };
    for (int32_t slot = 0; slot < FormulaCount; ++slot) {
        if (!present(slot))
            continue;
        if (uint32_t status = evaluate(slot)) {
            DropUnusedFormat(instance);
            return status;
        }
    }
    instance->setWordWrap(wordWrap);
    instance->setFirstLineIndent(indents[0]);
    instance->setLeftIndent(indents[1]);
    instance->setRightIndent(indents[2]);
    instance->setLineSpacing(m_lineSpacing, m_lineSpacingType);
    instance->setCharacterSpacing(m_characterSpacing);
    instance->setMaxNumberOfLines(maxLines);
    instance->setTextInterpretation(interpretation);
    instance->setReadingOrder(readingOrder);
    out = instance;
    return 0;
}

uint32_t RDStringFieldFormat::store(CSRecordArchive& archive)
{
    return storeFormulaRecord(archive, RecordTag, 2, RDStringFormulaList::StorageOrder);
}

uint32_t RDStringFieldFormat::readRecord(CSRecordArchive& archive)
{
    if (uint32_t status = openFormulaRecord(archive, RecordTag))
        return status;
    for (int32_t slot = WordWrapFormula; slot <= MaxNumberOfLinesFormula; ++slot) {
        if (uint32_t status = readFormulaReference(archive, slot))
            return status;
    }
    // Older records end after the first five formulas, or the sixth. The
    // sixth is kept under its own name, and only as a number formula.
    if (archive.bytesLeftInRecord() > 0) {
        const auto numberFormula = [](const RDFormulaFieldDefinition& formula) {
            return formula.getValueType() == RDFieldDefinitionInterface::NumberType;
        };
        if (uint32_t status = readFormulaReference(archive, TextInterpretationFormula, numberFormula, true))
            return status;
    }
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = readFormulaReference(archive, ReadingOrderFormula))
            return status;
    }
    return archive.endRecordRead();
}

uint32_t RDStringFieldFormat::serialize(CSArchive& archive)
{
    if (uint32_t status = RDStringFieldFormatInstance::serialize(archive))
        return status;
    return readArchivedFormulas(archive, RDStringFormulaList::StorageOrder, MaxNumberOfLinesFormula + 1);
}

uint32_t RDStringFieldFormat::writeOptionValues(CSArchive& archive)
{
    if (uint32_t status = RDStringFieldFormatInstance::writeOptionValues(archive))
        return status;
    return writeFormulaValues(archive, RDStringFormulaList::StorageOrder, FormulaCount);
}

uint32_t RDStringFieldFormat::readOptionValues(CSArchive& archive, RDFieldManager* fields)
{
    if (uint32_t status = RDStringFieldFormatInstance::readOptionValues(archive, fields))
        return status;
    return readFormulaValues(archive, fields, RDStringFormulaList::StorageOrder, FormulaCount);
}
