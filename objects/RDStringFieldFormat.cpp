/*
 * Holds the options of a string format and, in the derived class, seven condition formulas that
 * can replace seven of those options when a value is shown. One value walk serves reading and
 * writing in all forms, so the order of its steps is the stored layout. Each formula has a default
 * value mirroring its plain option, which the derived setters and attachFormula keep current.
 * computeEffective evaluates the formulas into a separate instance and leaves the options held
 * here unchanged.
 */
#include "objects/RDStringFieldFormat.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "fields/ConditionFormulas.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "objects/FormatRecords.h"
#include "objects/RDFormatDefaultValue.h"
#include "objects/RDFormulaTable.h"
#include "report/fields/ArchiveFieldIo.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/records/RecordFormat.h"

#include <new>

IMPLEMENT_DYNCREATE(RDStringFieldFormatInstance, RDFormatOptionsBase)
IMPLEMENT_DYNCREATE(RDStringFieldFormat, RDStringFieldFormatInstance)

namespace {

// The index of a row is the formula's slot, so the order must agree with the slot constants, with
// the values in bindDefault and with the references in the record. Slots 0 to 4 have no set-mask
// bit; bit 0x10000 leads to slot 5 and 0x20000 to slot 6.
constexpr RDConditionFormulaRow StringFormulaRows[RDStringFieldFormat::FormulaCount] = {{0, 36}, {0, 37}, {0, 38},
    {0, 39}, {0, 40}, {0x10000, 77}, {0x20000, 90}};
// The bits of the two formulas that can be carried or dropped by themselves; the calls below pass
// the length 2 as a literal.
constexpr uint32_t StringFormulaMasks[] = {0x10000, 0x20000};

// A number of the value walk: packed in the record, a 16-bit word in the
// legacy forms.
template <typename Io> uint32_t walkStringNumber(Io& io, int32_t& value)
{
    // The choice is made at compile time, so each walker contains only the code of its own form.
    if constexpr (Io::record) {
        uint32_t word = static_cast<uint32_t>(value);
        if (uint32_t status = io.packedWord(word))
            return status;
        if constexpr (Io::reads)
            value = static_cast<int32_t>(word);
        return 0;
    } else {
        uint16_t word = static_cast<uint16_t>(value);
        if (uint32_t status = io.field(word))
            return status;
        // Going through a signed 16-bit type restores negative numbers: -1 is written as 0xFFFF
        // and comes back as -1, not 65535.
        if constexpr (Io::reads)
            value = static_cast<int16_t>(word);
        return 0;
    }
}

} // namespace

RDStringFieldFormatInstance::RDStringFieldFormatInstance()
{
    // Sets the seven low bits; the derived constructor adds its formula bits to them.
    m_setMask = 0x7F;
}

RDStringFieldFormatInstance::RDStringFieldFormatInstance(const RDStringFieldFormatInstance& other)
    : RDFormatOptionsBase(other)
{
    *this = other;
}

RDStringFieldFormatInstance& RDStringFieldFormatInstance::operator=(const RDStringFieldFormatInstance& other)
{
    // The fields are copied directly, without the setters, so the default values of a derived
    // format are brought up to date by its own assignment afterwards.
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
    // Size and type are set together because one mask bit stands for both.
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
    // A format of another class counts as not different, so comparing with it drops no option.
    if (!that)
        return false;
    switch (mask) {
    case WordWrapBit:
        return m_wordWrap != that->m_wordWrap;
    case IndentsBit:
        // The three indents share one bit, so a difference in any one of them makes the whole
        // group differ.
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
    // Masks outside the seven plain options, a formula bit for example, are no difference at this
    // level; the derived class answers for its formulas first.
    default:
        return false;
    }
}

void RDStringFieldFormatInstance::intersectWith(const RDStringFieldFormatInstance& other)
{
    // The 7 is the number of entries in OptionMasks and has to grow with it; the same holds for
    // wouldChange.
    dropDifferentOptions(OptionMasks, 7, other);
}

bool RDStringFieldFormatInstance::wouldChange(const RDStringFieldFormatInstance& other) const
{
    return wouldChangeAnyOption(OptionMasks, 7, other);
}

void RDStringFieldFormatInstance::mergeFrom(const RDStringFieldFormatInstance& other)
{
    // Only options the other format carries come over, and each then counts as set here. Options
    // it does not carry keep both their value and their bit.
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

// The one definition of the stored layout: a reading walker assigns the members, a writing one
// only looks at them. Inserting or moving a step changes records, legacy data and option copies at
// once, so new values belong at the end behind another check for more.
template <typename Io> uint32_t RDStringFieldFormatInstance::walkValues(Io& io, ValuesForm form)
{
    if (uint32_t status = walkStringNumber(io, m_wordWrap))
        return status;
    for (int32_t* indent : {&m_firstLineIndent, &m_leftIndent, &m_rightIndent}) {
        // Indents are passed on in full, without walkStringNumber, so they are not narrowed to 16
        // bits in the legacy forms.
        if (uint32_t status = io.field(*indent))
            return status;
    }
    if (uint32_t status = io.field(m_maxNumberOfLines))
        return status;
    // Older records end after the line limit, the interpretation or the
    // spacing.
    if (form == ValuesForm::Legacy || !io.more())
        return 0;
    if (uint32_t status = walkStringNumber(io, m_textInterpretation))
        return status;
    // Where the data ends early, the members not reached keep what the object had before, which
    // for a new object is its defaults.
    if (!io.more())
        return 0;
    // The type comes before the spacing itself, the reverse of the parameter order in
    // setLineSpacing.
    if (uint32_t status = walkStringNumber(io, m_lineSpacingType))
        return status;
    if (uint32_t status = io.field(m_lineSpacing))
        return status;
    if (uint32_t status = io.field(m_characterSpacing))
        return status;
    if (!io.more())
        return 0;
    return walkStringNumber(io, m_readingOrder);
}

uint32_t RDStringFieldFormatInstance::storeInstanceRecord(CSRecordArchive& archive) const
{
    // The last argument is the width of the length in bytes, so whatever the walk writes has to
    // fit a one-byte length.
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    RecordFieldWriter io{archive};
    // The writer only reads the fields.
    if (uint32_t status = const_cast<RDStringFieldFormatInstance*>(this)->walkValues(io, ValuesForm::Record))
        return status;
    return archive.endRecord();
}

uint32_t RDStringFieldFormatInstance::readInstanceRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    RecordFieldReader io{archive};
    if (uint32_t status = walkValues(io, ValuesForm::Record))
        return status;
    // Closing the record also belongs to the short older forms, where the walk stopped early.
    return archive.endRecordRead();
}

uint32_t RDStringFieldFormatInstance::writePageRecord(CSRecordArchive& archive) const
{
    // The page record has its own layout and does not use the value walk: only the indents go in,
    // and the first-line indent comes last instead of first.
    if (uint32_t status = archive.beginRecord(PageRecordTag, FormatRecords::PageVersion, 2))
        return status;
    // This leading number is 0 for every format; no option is stored in it.
    if (uint32_t status = archive.writePackedWord(0))
        return status;
    if (uint32_t status = archive.writePackedWord(m_leftIndent))
        return status;
    if (uint32_t status = archive.writePackedWord(m_rightIndent))
        return status;
    // Written as a plain long, unlike the two packed indents before it.
    if (uint32_t status = archive.writeLong(m_firstLineIndent))
        return status;
    return archive.endRecord();
}

uint32_t RDStringFieldFormatInstance::serialize(CSArchive& archive)
{
    // The base reads its part inside the callback, ahead of the values read here.
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDFormatOptionsBase::serialize(archive); }))
        return status;
    LegacyFieldReader io{archive};
    // The legacy form ends with the line limit, so interpretation, spacing and reading order are
    // left untouched.
    return walkValues(io, ValuesForm::Legacy);
}

uint32_t RDStringFieldFormatInstance::writeOptionValues(CSArchive& archive)
{
    LegacyFieldWriter io{archive};
    // This form goes on past the line limit, where the legacy form stops; readOptionValues must
    // use the same form to stay in step.
    return walkValues(io, ValuesForm::OptionCopy);
}

uint32_t RDStringFieldFormatInstance::readOptionValues(CSArchive& archive, RDFieldManager*)
{
    LegacyFieldReader io{archive};
    return walkValues(io, ValuesForm::OptionCopy);
}

RDStringFieldFormat::RDStringFieldFormat()
{
    m_setMask |= FormulaBits;
    // The format belongs to its holder, so losing its last use must not delete it.
    setDeleteWhenUnused(false);
}

RDStringFieldFormat::RDStringFieldFormat(const RDStringFieldFormat& other) : RDStringFieldFormatInstance(other)
{
    setDeleteWhenUnused(false);
    // Each format gets formulas of its own. The plain options were copied by the base constructor
    // already, and attaching binds each duplicate to them.
    for (int32_t slot = 0; slot < FormulaCount; ++slot)
        attachFormula(slot, DuplicateConditionFormula(other.m_formulas[slot].formula));
    // The copy ends with exactly the source's mask, so formula bits the source has dropped are
    // missing here too.
    m_setMask = other.getSetMask();
}

RDStringFieldFormat& RDStringFieldFormat::operator=(const RDStringFieldFormat& other)
{
    // Assigning a format to itself would otherwise replace each of its formulas with a duplicate.
    if (this == &other)
        return *this;
    RDStringFieldFormatInstance::operator=(other);
    for (int32_t slot = 0; slot < FormulaCount; ++slot)
        attachFormula(slot, DuplicateConditionFormula(other.m_formulas[slot].formula));
    m_setMask = other.getSetMask();
    return *this;
}

RDStringFieldFormat::~RDStringFieldFormat()
{
    // Gives up the use this format has of each formula, so that no formula keeps a destroyed
    // format as its user.
    for (RDConditionFormula& formula : m_formulas)
        HoldConditionFormula(formula, nullptr, this);
}

void RDStringFieldFormat::setWordWrap(int32_t value)
{
    RDStringFieldFormatInstance::setWordWrap(value);
    // The default is a separate number bound to the formula; left alone, it would still show the
    // old option. Line and character spacing have no formula and so need no such setter.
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
    // Listed in slot order, so that slot 4 picks the line limit and slot 6 the reading order; a
    // new formula needs its entry at the matching place.
    const int32_t values[FormulaCount] = {m_wordWrap, m_firstLineIndent, m_leftIndent, m_rightIndent,
        m_maxNumberOfLines, m_textInterpretation, m_readingOrder};
    return BindDefaultNumber(formula.formula, values[slot], formula.defaultValue);
}

void RDStringFieldFormat::attachFormula(int32_t slot, RDFormulaFieldDefinition* formula)
{
    // The formula goes into the slot first, since binding works on whatever the slot holds. A
    // failed binding is not reported here: computeEffective binds again and reports it. A null
    // formula empties the slot.
    HoldConditionFormula(m_formulas[slot], formula, this);
    (void)bindDefault(slot);
}

void RDStringFieldFormat::setFormula(Formula which, RDFormulaFieldDefinition* formula)
{
    attachFormula(which, formula);
}

int32_t RDStringFieldFormat::getConditionCategory() const
{
    return ConditionFormulaCategory::StringField;
}

void RDStringFieldFormat::setConditionFormula(RDFormulaFieldDefinition* formula, int32_t id)
{
    // Ids of other categories are ignored without an error. Within the category the table decides:
    // id 36 goes to slot 0, id 77 to slot 5.
    if (GetFormatFormulaCategory(id) != ConditionFormulaCategory::StringField)
        return;
    if (const int32_t slot = FormulaSlotOfId(StringFormulaRows, FormulaCount, id); slot >= 0)
        attachFormula(slot, formula);
}

RDFormulaFieldDefinition* RDStringFieldFormat::getConditionFormula(int32_t id) const
{
    if (GetFormatFormulaCategory(id) != ConditionFormulaCategory::StringField)
        return nullptr;
    const int32_t slot = FormulaSlotOfId(StringFormulaRows, FormulaCount, id);
    return slot >= 0 ? m_formulas[slot].formula : nullptr;
}

bool RDStringFieldFormat::dropOptionIfDifferent(uint32_t mask, const RDFormatOptionsBase& other)
{
    // The formula goes only if the option was really dropped. For a plain option no slot is found
    // and clearing its bit is all that happens.
    if (!RDStringFieldFormatInstance::dropOptionIfDifferent(mask, other))
        return false;
    if (const int32_t slot = FormulaSlotOfBit(StringFormulaRows, FormulaCount, mask); slot >= 0)
        attachFormula(slot, nullptr);
    return true;
}

bool RDStringFieldFormat::isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const
{
    const int32_t slot = FormulaSlotOfBit(StringFormulaRows, FormulaCount, mask);
    // A mask without a slot means a plain option, which the base class compares by value.
    if (slot < 0)
        return RDStringFieldFormatInstance::isOptionDifferent(mask, other);
    const auto* that = dynamic_cast<const RDStringFieldFormat*>(&other);
    // A format that has no formulas at all counts as different, the opposite of the answer the
    // base class gives for plain options.
    return !that || !IsSameConditionFormula(m_formulas[slot].formula, that->m_formulas[slot].formula);
}

void RDStringFieldFormat::intersectWith(const RDStringFieldFormat& other)
{
    RDStringFieldFormatInstance::intersectWith(other);
    // The seven plain options are dealt with before this; the formulas in slots 0 to 4 have no bit
    // and take no part.
    dropDifferentOptions(StringFormulaMasks, 2, other);
}

bool RDStringFieldFormat::wouldChange(const RDStringFieldFormat& other) const
{
    return RDStringFieldFormatInstance::wouldChange(other) || wouldChangeAnyOption(StringFormulaMasks, 2, other);
}

void RDStringFieldFormat::mergeFrom(const RDStringFieldFormat& other)
{
    RDStringFieldFormatInstance::mergeFrom(other);
    // Only these two formulas have a bit by which the other format can carry them; the formulas in
    // slots 0 to 4 stay as they are.
    for (int32_t slot : {static_cast<int32_t>(TextInterpretationFormula), static_cast<int32_t>(ReadingOrderFormula)}) {
        const uint32_t bit = StringFormulaRows[slot].mask;
        if (!other.carries(bit))
            continue;
        m_setMask |= bit;
        // By now the plain options are merged, so the duplicate is bound to the new option value
        // and not the old one.
        attachFormula(slot, DuplicateConditionFormula(other.m_formulas[slot].formula));
    }
}

uint32_t RDStringFieldFormat::setConditionFormulaCurrentField(RDFieldDefinition* field)
{
    return SetFormulasCurrentField(m_formulas, FormulaCount, field);
}

uint32_t RDStringFieldFormat::bindConditionFormulasToOwner(RDReportObject* owner)
{
    return BindFormulasToOwner(m_formulas, FormulaCount, owner);
}

void RDStringFieldFormat::visitConditionFormulas(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly,
    bool passOn, bool includeFormatFormulas)
{
    VisitFormulas(m_formulas, FormulaCount, visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
}

uint32_t RDStringFieldFormat::computeEffective(FormulaDataSource* context, RDStringFieldFormatInstance*& out,
    uint32_t a, uint32_t b)
{
    // Without a context or any formula to evaluate, the caller gets this object itself. It has to
    // tell this from a new instance before disposing of the result.
    out = this;
    if (!context || !AnyConditionFormulaPresent(m_formulas, FormulaCount))
        return 0;
    // From here on out stays null until all formulas have succeeded, so an error never comes with
    // a partial result.
    out = nullptr;
    // Copies only the plain part, so the instance has the options but none of the formulas.
    auto* instance = new (std::nothrow) RDStringFieldFormatInstance(*this);
    bool bound = instance != nullptr;
    // Rebinds every formula held, so each sees the present option as its default; the loop ends at
    // the first failure or if the instance could not be made.
    for (int32_t slot = 0; bound && slot < FormulaCount; ++slot)
        bound = !m_formulas[slot].formula || bindDefault(slot);
    if (!bound) {
        delete instance;
        return ReportError(Status::MemoryFull);
    }
    // The results start as the plain options, so an option without a formula goes into the
    // instance unchanged.
    int32_t wordWrap = m_wordWrap;
    int32_t indents[3] = {m_firstLineIndent, m_leftIndent, m_rightIndent};
    uint16_t maxLines = m_maxNumberOfLines;
    int32_t interpretation = m_textInterpretation;
    int32_t readingOrder = m_readingOrder;
    // A formula without text is held but not evaluated, so its option stands.
    const auto present = [&](int32_t slot) { return !IsNullOrEmptyFormula(m_formulas[slot].formula); };
    const auto evaluate = [&](int32_t slot) -> uint32_t {
        RDConditionFormula& formula = m_formulas[slot];
        switch (slot) {
        case WordWrapFormula:
            return evaluateAsIndex(*formula.formula, context, 2, wordWrap, formula.defaultValue, a, b);
        case FirstLineIndentFormula:
        case LeftIndentFormula:
        case RightIndentFormula:
            // The subtraction turns a slot into an index of the indents array: slots 1, 2 and 3
            // become 0, 1 and 2.
            return evaluateAsLong(*formula.formula, context, indents[slot - FirstLineIndentFormula],
                formula.defaultValue, a, b);
        case MaxNumberOfLinesFormula:
            return evaluateAsWord(*formula.formula, context, maxLines, formula.defaultValue, a, b);
        case TextInterpretationFormula:
            return evaluateAsIndex(*formula.formula, context, 3, interpretation, formula.defaultValue, a, b);
        // Only the reading order in slot 6 is left for the default case; a formula added later
        // needs a case of its own.
        default:
            return evaluateAsIndex(*formula.formula, context, 2, readingOrder, formula.defaultValue, a, b);
        }
    };
    for (int32_t slot = 0; slot < FormulaCount; ++slot) {
        if (!present(slot))
            continue;
        if (uint32_t status = evaluate(slot)) {
            // The first failing formula ends the evaluation, and the instance made for the result
            // is dropped with it.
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
    // The length is two bytes wide here, as the record encloses the whole instance record and the
    // references after it.
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 2))
        return status;
    if (uint32_t status = storeInstanceRecord(archive))
        return status;
    // One reference is written for every slot, filled or not, because the reader assigns them by
    // position.
    for (const RDConditionFormula& formula : m_formulas) {
        if (uint32_t status = StoreFormulaReference(archive, formula.formula))
            return status;
    }
    return archive.endRecord();
}

uint32_t RDStringFieldFormat::readRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    // The values have to be read before the formulas, as attaching a formula binds it to the
    // option held at that moment.
    if (uint32_t status = readInstanceRecord(archive))
        return status;
    for (int32_t slot = 0; slot < FormulaCount; ++slot) {
        // Older records end after the first five formulas, or the sixth.
        if (slot >= TextInterpretationFormula && archive.bytesLeftInRecord() == 0)
            break;
        RDFormulaFieldDefinition* formula = nullptr;
        if (uint32_t status = LoadFormulaReference(archive, formula))
            return status;
        if (slot == TextInterpretationFormula) {
            // Kept under its own name, and only as a number formula.
            if (formula && formula->getValueType() == RDFieldDefinitionInterface::NumberType)
                attachFormula(slot, formula);
            // Skips the renaming below. A formula of another type is not attached, and the slot
            // keeps what it had.
            continue;
        }
        attachFormula(slot, formula);
        // Names the formula by the internal id of its slot, for instance 36 for word wrap and 90
        // for reading order.
        NameConditionFormula(formula, StringFormulaRows[slot].internalId);
    }
    return archive.endRecordRead();
}

uint32_t RDStringFieldFormat::serialize(CSArchive& archive)
{
    if (uint32_t status = RDStringFieldFormatInstance::serialize(archive))
        return status;
    // The formulas have a version word of their own, after the values the instance part has read.
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    // The legacy form holds five formulas, slots 0 to 4; interpretation and reading order keep
    // theirs.
    for (int32_t slot = WordWrapFormula; slot <= MaxNumberOfLinesFormula; ++slot) {
        RDFormulaFieldDefinition* formula = nullptr;
        if (uint32_t status = ReadArchivedFormula(archive, formula))
            return status;
        attachFormula(slot, formula);
        NameConditionFormula(formula, StringFormulaRows[slot].internalId);
    }
    return 0;
}

uint32_t RDStringFieldFormat::writeOptionValues(CSArchive& archive)
{
    if (uint32_t status = RDStringFieldFormatInstance::writeOptionValues(archive))
        return status;
    // The values go first, so that on reading they are in place when the formulas are bound to
    // them.
    return WriteFormulaValues(archive, m_formulas, FormulaCount);
}

uint32_t RDStringFieldFormat::readOptionValues(CSArchive& archive, RDFieldManager* fields)
{
    if (uint32_t status = RDStringFieldFormatInstance::readOptionValues(archive, fields))
        return status;
    // Passing each formula through attachFormula takes the use and binds the default in one step.
    return ReadFormulaValues(archive, fields, FormulaCount,
        [&](int32_t slot, RDFormulaFieldDefinition* formula) { attachFormula(slot, formula); });
}

void RDStringFieldFormat::update(CSObject* sender, int32_t hint, void* data)
{
    // The slot must let go of a destroyed formula, or the destructor and later evaluations would
    // work on a dead pointer. Other hints go straight to the base class.
    if (hint == RDFormulaFieldDefinition::DestroyedHint)
        ForgetDestroyedFormula(m_formulas, FormulaCount, sender);
    RDStringFieldFormatInstance::update(sender, hint, data);
}
