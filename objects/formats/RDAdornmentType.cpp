/*
 * Pairs the plain border values of RDAdornmentTypeInstance with condition formulas, one slot per
 * formula bit, and keeps the default value of a slot in step with the border value behind it. A
 * setter stores the value in the base class first and then refreshes the slot's default; attaching
 * a formula binds that default to it. Copying, merging and intersecting treat values first and
 * formulas second, guided by the option bits in m_setMask. The tight-vertical slot has a place in
 * the tables but takes no formula, so attaching, copying and visiting step round it. Highlight
 * formulas sit in a second array with its own clearing.
 */
#include "objects/formats/RDAdornmentType.h"

#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/RDFormatDefaultValue.h"
#include "report/records/RecordFormat.h"

#include <new>

CObject* RDAdornmentType::CreateObject()
{
    // The class has several bases, so the cast names the one through which the new object becomes
    // a CObject. Null when memory runs out.
    return static_cast<RDAdornmentTypeInstance*>(new (std::nothrow) RDAdornmentType);
}
LUMORA_IMPLEMENT_RUNTIMECLASS(RDAdornmentType, RDAdornmentTypeInstance, 0xFFFF, RDAdornmentType::CreateObject)
static const AFX_CLASSINIT classInitRDAdornmentType(RUNTIME_CLASS(RDAdornmentType));

namespace {

// How a slot's formula gets its default: as a number copied from the border value, through the
// address of the member itself, or not at all.
enum class DefaultBinding : uint8_t { Number, Reference, Never };

struct BorderFormulaRow {
    uint32_t mask;
    DefaultBinding binding;
};

// In member order; the internal id is 41 + slot.
constexpr BorderFormulaRow BorderFormulaRows[RDAdornmentType::FormulaCount] = {
    {0x10000, DefaultBinding::Number},
    {0x20000, DefaultBinding::Number},
    {0x80000, DefaultBinding::Number},
    {0x40000, DefaultBinding::Number},
    {0x100000, DefaultBinding::Reference},
    {0x200000, DefaultBinding::Never},
    {0x400000, DefaultBinding::Reference},
    {0x800000, DefaultBinding::Number},
    {0x1000000, DefaultBinding::Number},
    {0x2000000, DefaultBinding::Number},
    {0x4000000, DefaultBinding::Number},
};

// Listed in the table to keep the later slots at their ids, but left out wherever a formula is
// attached, compared or merged.
constexpr uint32_t TightVerticalFormulaBit = 0x200000;

// The slot of a formula bit; -1 for other masks and the tight-vertical bit.
int32_t slotOfFormulaBit(uint32_t mask)
{
    // A linear search, because bit order and slot order differ: 0x80000 is slot 2 and 0x40000 is
    // slot 3.
    for (int32_t slot = 0; slot < RDAdornmentType::FormulaCount; ++slot)
        if (BorderFormulaRows[slot].mask == mask && mask != TightVerticalFormulaBit)
            return slot;
    return -1;
}

// The slot of an internal id that can be attached by id: 41 to 45, 47 to 49.
int32_t slotOfAttachableId(int32_t id)
{
    // Id 46 is the tight-vertical slot, and 50 and 51 (slots 9 and 10) are reached through their
    // option bits instead. Id 47 gives 47 - 41 = slot 6.
    if ((id >= 41 && id <= 45) || (id >= 47 && id <= 49))
        return id - RDAdornmentType::FirstFormulaId;
    return -1;
}

bool isActiveSlot(int32_t slot)
{
    return slot != RDAdornmentType::TightVerticalSlot;
}

// Taking one use and giving it back lets the formula's own use count decide its fate, so a formula
// that someone else still holds is not pulled away from them.
void throwAway(RDFormulaFieldDefinition* formula)
{
    if (!formula)
        return;
    formula->addUse();
    formula->releaseUse();
}

struct BorderFormatMakers {
    static RDAdornmentTypeInterface* make() { return new (std::nothrow) RDAdornmentType; }
    static uint32_t read(CSRecordArchive& archive, RDAdornmentTypeInterface*& format)
    {
        RDAdornmentType* made = nullptr;
        const uint32_t status = RDAdornmentType::loadAdornmentType(archive, made);
        // Set on failure as well, so the caller gets whatever the loader left, or null when it
        // left nothing.
        format = made;
        return status;
    }
    static uint32_t loadLegacy(CSArchive& archive, RDAdornmentTypeInterface*& format)
    {
        format = nullptr;
        auto* made = new (std::nothrow) RDAdornmentType;
        if (!made)
            return ReportError(Status::MemoryFull);
        // The caller sees a border only when it was read whole: a half-read one is deleted here
        // and `format` stays null.
        if (uint32_t status = made->serialize(archive)) {
            delete made;
            return status;
        }
        format = made;
        return 0;
    }
    static inline const RDFormatMakers<RDAdornmentTypeInterface> makers{make, read, loadLegacy};
};

} // namespace

// The bits that intersecting, comparing and merging walk through, without the tight-vertical one.
// An index into this list is not a slot number: index 2 holds 0x40000, which is slot 3. Go through
// slotOfFormulaBit to get from one to the other.
const uint32_t RDAdornmentType::FormulaMasks[FormulaMaskCount] = {0x10000, 0x20000, 0x40000, 0x80000, 0x100000,
    0x400000, 0x800000, 0x1000000, 0x2000000, 0x4000000};

void RDAdornmentType::installMakers()
{
    RDAdornmentTypeInterface::setMakers(&BorderFormatMakers::makers);
}

RDAdornmentType::RDAdornmentType()
{
    // A new border counts as carrying every option, including its still empty formulas.
    m_setMask = AllOptionBits | AllFormulaBits;
    setDeleteWhenUnused(false);
}

// Takes values, formulas and option bits from `other`, but starts its own use count and takes its
// deletion rule from the caller. The option bits come last, so that they equal the source's
// whatever the earlier steps did to them.
RDAdornmentType::RDAdornmentType(const RDAdornmentType& other, bool deletesWhenUnused)
    : RDUseCountedFormat(), RDAdornmentTypeInstance(other), RDAdornmentTypeInterface()
{
    setDeleteWhenUnused(deletesWhenUnused);
    copyFormulasFrom(other);
    m_setMask = other.getSetMask();
}

RDAdornmentType::~RDAdornmentType()
{
    // The formulas are let go before the default values they were bound to are released. The
    // highlight formulas need a call of their own, as the reset does not reach them.
    resetToDefaults();
    for (RDConditionFormula& slot : m_formulas)
        ReleaseDefaultValue(slot.defaultValue);
    clearHighlightFormulas();
}

// The values must be in place before the formulas are copied, since binding a formula's default
// reads the value from this border.
void RDAdornmentType::assign(const RDAdornmentType& other)
{
    if (&other == this)
        return;
    assignValues(other);
    copyFormulasFrom(other);
    m_setMask = other.getSetMask();
}

// Gives this border duplicates, so that the two borders do not hold the same formula objects. An
// empty slot in `other` should leave this one empty too, which is why the existing formula is
// replaced without looking at the option bits.
void RDAdornmentType::copyFormulasFrom(const RDAdornmentType& other)
{
    for (int32_t slot = 0; slot < FormulaCount; ++slot)
        if (isActiveSlot(slot))
            setFormula(static_cast<Slot>(slot), DuplicateConditionFormula(other.m_formulas[slot].formula));
}

// The border value behind a slot, as the number its formula falls back on. A double holds every
// 32-bit integer exactly, so colours come through unrounded. The slots bound by reference, and the
// tight-vertical one, have no number here and give 0.
double RDAdornmentType::slotNumber(int32_t slot) const
{
    switch (slot) {
    case LeftSlot:
        return m_leftLineStyle;
    case RightSlot:
        return m_rightLineStyle;
    case TopSlot:
        return m_topLineStyle;
    case BottomSlot:
        return m_bottomLineStyle;
    case BorderColorSlot:
        return m_borderColor;
    case BackColorSlot:
        return m_backColor;
    case LineWidthSlot:
        return m_lineWidth;
    case FillStyleSlot:
        return m_fillStyle;
    default:
        return 0;
    }
}

// Must run after the border value has been stored, because it reads the member back through
// slotNumber.
void RDAdornmentType::refreshDefault(int32_t slot)
{
    SetDefaultNumber(slotNumber(slot), m_formulas[slot].defaultValue);
}

void RDAdornmentType::attachFormula(int32_t slot, RDFormulaFieldDefinition* formula)
{
    // The format is named as holder through its RDFormatOptionsBase part, here and in
    // clearHighlightFormulas, so a formula meets one and the same holder address whichever array
    // it is in.
    HoldConditionFormula(m_formulas[slot], formula, static_cast<RDFormatOptionsBase*>(this));
}

// A number is a copy and goes stale when the border value changes, hence refreshDefault in the
// setters. A reference points at the member, so it follows changes unaided but is good only as
// long as this border lives. Slots 4 and 6 are the two bound that way.
bool RDAdornmentType::bindDefault(int32_t slot)
{
    RDConditionFormula& held = m_formulas[slot];
    switch (BorderFormulaRows[slot].binding) {
    case DefaultBinding::Number:
        return BindDefaultNumber(held.formula, slotNumber(slot), held.defaultValue);
    case DefaultBinding::Reference:
        return BindDefaultReference(
            held.formula, slot == TightHorizontalSlot ? &m_tightHorizontal : &m_hasDropShadow, held.defaultValue);
    case DefaultBinding::Never:
        return true;
    }
    return true;
}

// Puts `formula` in the slot in place of the one held there; null empties the slot. The option
// bits are not touched, so a caller that means the formula to count as set must see to the bit
// itself, as mergeFrom does.
void RDAdornmentType::setFormula(Slot slot, RDFormulaFieldDefinition* formula)
{
    if (!isActiveSlot(slot)) {
        throwAway(formula);
        return;
    }
    attachFormula(slot, formula);
    static_cast<void>(bindDefault(slot));
}

// The base class stores the value first; the default is then taken from what was stored, not from
// the argument. The other setters of numbered slots keep the same order, and a new one has to as
// well, or a formula would fall back on the old value.
void RDAdornmentType::setLeftLineStyle(int32_t style)
{
    RDAdornmentTypeInstance::setLeftLineStyle(style);
    refreshDefault(LeftSlot);
}

void RDAdornmentType::setRightLineStyle(int32_t style)
{
    RDAdornmentTypeInstance::setRightLineStyle(style);
    refreshDefault(RightSlot);
}

void RDAdornmentType::setTopLineStyle(int32_t style)
{
    RDAdornmentTypeInstance::setTopLineStyle(style);
    refreshDefault(TopSlot);
}

void RDAdornmentType::setBottomLineStyle(int32_t style)
{
    RDAdornmentTypeInstance::setBottomLineStyle(style);
    refreshDefault(BottomSlot);
}

// Colours are numbered slots like the line styles, so their defaults need the same refresh.
void RDAdornmentType::setBorderColor(uint32_t colour)
{
    RDAdornmentTypeInstance::setBorderColor(colour);
    refreshDefault(BorderColorSlot);
}

void RDAdornmentType::setBackColor(uint32_t colour)
{
    RDAdornmentTypeInstance::setBackColor(colour);
    refreshDefault(BackColorSlot);
}

void RDAdornmentType::setLineWidth(int32_t twips)
{
    RDAdornmentTypeInstance::setLineWidth(twips);
    refreshDefault(LineWidthSlot);
}

void RDAdornmentType::setFillStyle(int32_t style)
{
    RDAdornmentTypeInstance::setFillStyle(style);
    refreshDefault(FillStyleSlot);
}

// Slots are emptied through attachFormula rather than setFormula, as there is no formula left to
// bind a default to. The formula bits are then set: "no formula" is itself a set option, which a
// later merge passes on. Highlight formulas stay.
void RDAdornmentType::resetToDefaults()
{
    RDAdornmentTypeInstance::resetToDefaults();
    for (int32_t slot = 0; slot < FormulaCount; ++slot)
        if (isActiveSlot(slot))
            attachFormula(slot, nullptr);
    m_setMask |= AllFormulaBits;
}

int32_t RDAdornmentType::getConditionCategory() const
{
    return ConditionFormulaCategory::Border;
}

// Id 43 sets slot 2. An id that cannot be attached, such as 46 or 50, does nothing, and the
// formula is left with the caller instead of being thrown away.
void RDAdornmentType::setConditionFormula(RDFormulaFieldDefinition* formula, int32_t id)
{
    const int32_t slot = slotOfAttachableId(id);
    if (slot >= 0)
        setFormula(static_cast<Slot>(slot), formula);
}

void RDAdornmentType::setConditionFormula(RDFieldDefinitionInterface* formula, int32_t id)
{
    // A field that is not a formula is ignored, whereas null passes on and empties the slot.
    auto* conditionFormula = dynamic_cast<RDFormulaFieldDefinition*>(formula);
    if (formula && !conditionFormula)
        return;
    setConditionFormula(conditionFormula, id);
}

// Null stands both for an empty slot and for an id that has none.
RDFormulaFieldDefinition* RDAdornmentType::getConditionFormula(int32_t id) const
{
    const int32_t slot = slotOfAttachableId(id);
    return slot >= 0 ? m_formulas[slot].formula : nullptr;
}

// The base class decides whether the option goes. When a formula bit goes, its formula is let go
// too, so that no formula lingers behind an option the border no longer carries.
bool RDAdornmentType::dropOptionIfDifferent(uint32_t mask, const RDFormatOptionsBase& other)
{
    if (!RDAdornmentTypeInstance::dropOptionIfDifferent(mask, other))
        return false;
    const int32_t slot = slotOfFormulaBit(mask);
    if (slot >= 0)
        setFormula(static_cast<Slot>(slot), nullptr);
    return true;
}

bool RDAdornmentType::isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const
{
    // Has to come before the slot lookup, which gives -1 for this bit and would pass the question
    // on to the base class.
    if (mask == TightVerticalFormulaBit)
        return false;
    const int32_t slot = slotOfFormulaBit(mask);
    if (slot < 0)
        return RDAdornmentTypeInstance::isOptionDifferent(mask, other);
    // A format of another class cannot hold border formulas, so it counts as different.
    const auto* that = dynamic_cast<const RDAdornmentType*>(&other);
    return !that || !IsSameConditionFormula(m_formulas[slot].formula, that->m_formulas[slot].formula);
}

void RDAdornmentType::intersectWith(const RDAdornmentType& other)
{
    RDAdornmentTypeInstance::intersectWith(other);
    dropDifferentOptions(FormulaMasks, FormulaMaskCount, other);
}

bool RDAdornmentType::wouldChange(const RDAdornmentType& other) const
{
    return RDAdornmentTypeInstance::wouldChange(other) || wouldChangeAnyOption(FormulaMasks, FormulaMaskCount, other);
}

// Merged values go in first, so that the formulas copied afterwards bind to the new defaults. For
// a bit that `other` carries with an empty slot, the formula held here is removed.
void RDAdornmentType::mergeFrom(const RDAdornmentType& other)
{
    RDAdornmentTypeInstance::mergeFrom(other);
    for (uint32_t mask : FormulaMasks) {
        if (!other.carries(mask))
            continue;
        const int32_t slot = slotOfFormulaBit(mask);
        if (slot < 0)
            continue;
        m_setMask |= mask;
        setFormula(static_cast<Slot>(slot), DuplicateConditionFormula(other.m_formulas[slot].formula));
    }
}

uint32_t RDAdornmentType::bindConditionFormulasToOwner(RDReportObject* owner)
{
    return BindFormulasToOwner(m_formulas, FormulaCount, owner);
}

uint32_t RDAdornmentType::setConditionFormulaCurrentField(RDFieldDefinition* field)
{
    return SetFormulasCurrentField(m_formulas, FormulaCount, field);
}

void RDAdornmentType::visitConditionFormulas(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly,
    bool passOn, bool includeFormatFormulas) const
{
    // VisitFormulas wants slots it may write to, hence the cast. The slots go one at a time to
    // leave out the tight-vertical one, while the highlights can go as a single run.
    auto* formulas = const_cast<RDConditionFormula*>(m_formulas);
    for (int32_t slot = 0; slot < FormulaCount; ++slot)
        if (isActiveSlot(slot))
            VisitFormulas(&formulas[slot], 1, visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    VisitFormulas(const_cast<RDConditionFormula*>(m_highlights), HighlightCount, visitor, printTimeFormulasOnly,
        passOn, includeFormatFormulas);
}

void RDAdornmentType::collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
    bool includeFormatFormulas) const
{
    visitConditionFormulas(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
}

// Left and right lines and colours do not count; of the highlights, just the first four are asked.
// A formula that is present but empty counts as none.
bool RDAdornmentType::hasGeometryConditionFormula() const
{
    for (int32_t slot : {TopSlot, BottomSlot, DropShadowSlot, LineWidthSlot})
        if (!IsNullOrEmptyFormula(m_formulas[slot].formula))
            return true;
    for (int32_t slot = 0; slot < 4; ++slot)
        if (!IsNullOrEmptyFormula(m_highlights[slot].formula))
            return true;
    return false;
}

// Drops the compiled code and keeps the formulas attached; those not compiled are left as they
// are.
void RDAdornmentType::discardHighlightCode()
{
    for (RDConditionFormula& held : m_highlights)
        if (held.formula && held.formula->isCompiled())
            held.formula->invalidateCode();
}

void RDAdornmentType::clearHighlightFormulas()
{
    for (RDConditionFormula& held : m_highlights)
        HoldConditionFormula(held, nullptr, static_cast<RDFormatOptionsBase*>(this));
}

void RDAdornmentType::update(CSObject* sender, int32_t hint, void* data)
{
    // The sender is about to be gone, so both arrays must forget it before the base class hears of
    // the change; a slot still pointing at it would dangle.
    if (hint == RDFormulaFieldDefinition::DestroyedHint) {
        ForgetDestroyedFormula(m_formulas, FormulaCount, sender);
        ForgetDestroyedFormula(m_highlights, HighlightCount, sender);
    }
    RDAdornmentTypeInstance::update(sender, hint, data);
}

uint32_t RDAdornmentType::getLineStyle(Side side) const
{
    switch (side) {
    case Left:
        return static_cast<uint32_t>(m_leftLineStyle);
    case Right:
        return static_cast<uint32_t>(m_rightLineStyle);
    case Top:
        return static_cast<uint32_t>(m_topLineStyle);
    case Bottom:
        return static_cast<uint32_t>(m_bottomLineStyle);
    }
    // Reached only by a value outside the four sides.
    return RDAdornmentTypeInterface::NoLine;
}

// Goes through this class's setters and not the members, so the formula defaults are refreshed as
// well. A value outside the four sides changes nothing.
void RDAdornmentType::setLineStyle(Side side, uint32_t style)
{
    int32_t value = static_cast<int32_t>(style);
    switch (side) {
    case Left:
        setLeftLineStyle(value);
        break;
    case Right:
        setRightLineStyle(value);
        break;
    case Top:
        setTopLineStyle(value);
        break;
    case Bottom:
        setBottomLineStyle(value);
        break;
    }
}

// The copy is made to delete itself once unused, unlike a border from the default constructor.
// Null when memory runs out.
RDAdornmentTypeInterface* RDAdornmentType::clone() const
{
    return new (std::nothrow) RDAdornmentType(*this, true);
}

uint32_t RDAdornmentType::assign(const RDAdornmentTypeInterface& other)
{
    // A border of another class is refused before anything here has changed.
    const auto* that = dynamic_cast<const RDAdornmentType*>(&other);
    if (!that)
        return ReportError(Status::NotSupported);
    assign(*that);
    return 0;
}
