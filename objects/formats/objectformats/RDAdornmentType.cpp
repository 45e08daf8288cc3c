/*
 * Keeps a border's designed option values in step with the condition formulas attached to them,
 * and plugs this class in as the report structure's border format. A changed number goes to the
 * base setter first and then into the bound default of its slot, so the two agree. Copying,
 * assigning and resetting treat values and formulas as separate steps, values first.
 */
#include "objects/formats/objectformats/RDAdornmentType.h"

#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/shared/RDFormatDefaultValue.h"
#include "report/records/RecordFormat.h"

#include <new>

CObject* RDAdornmentType::CreateObject()
{
    return static_cast<RDAdornmentTypeInstance*>(new (std::nothrow) RDAdornmentType);
}
LUMORA_IMPLEMENT_RUNTIMECLASS(RDAdornmentType, RDAdornmentTypeInstance, 0xFFFF, RDAdornmentType::CreateObject)
static const AFX_CLASSINIT classInitRDAdornmentType(RUNTIME_CLASS(RDAdornmentType));

namespace {

struct BorderFormatMakers {
    static RDAdornmentTypeInterface* make() { return new (std::nothrow) RDAdornmentType; }
    static uint32_t read(CSRecordArchive& archive, RDAdornmentTypeInterface*& format)
    {
        // A reference to an interface pointer cannot bind to a pointer of the derived type, so the
        // result lands in a local of the exact type and converts on assignment, null included.
        RDAdornmentType* made = nullptr;
        const uint32_t status = RDAdornmentType::loadAdornmentType(archive, made);
        format = made;
        return status;
    }
    static uint32_t loadLegacy(CSArchive& archive, RDAdornmentTypeInterface*& format)
    {
        // Cleared first so that both failure paths leave the caller with null; the border is
        // handed over only once it has been read completely.
        format = nullptr;
        auto* made = new (std::nothrow) RDAdornmentType;
        if (!made)
            return ReportError(Status::MemoryFull);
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

void RDAdornmentType::installMakers()
{
    RDAdornmentTypeInterface::setMakers(&BorderFormatMakers::makers);
}

RDAdornmentType::RDAdornmentType()
{
    m_setMask = AllOptionBits | AllFormulaBits;
}

// The use-count base starts afresh instead of copying other's, since the users of the original do
// not hold the copy.
RDAdornmentType::RDAdornmentType(const RDAdornmentType& other, bool deletesWhenUnused)
    : RDUseCountedFormat(), RDFormulaListFormat(other), RDAdornmentTypeInterface()
{
    setDeleteWhenUnused(deletesWhenUnused);
    attachDuplicatesOf(other);
}

// The formulas go through the reset, then the highlighting formulas.
RDAdornmentType::~RDAdornmentType()
{
    // Inside a destructor this resolves to the class's own version, so an override in a subclass
    // would not run here.
    resetToDefaults();
}

void RDAdornmentType::assign(const RDAdornmentType& other)
{
    // Source and target slots would be the same ones in attachDuplicatesOf, so self-assignment
    // stops here.
    if (&other == this)
        return;
    assignValues(other);
    attachDuplicatesOf(other);
}

// A double holds every 32-bit integer exactly, so one numeric type serves styles, widths and
// colours: colour 0xFFFFFFFF becomes 4294967295 without rounding.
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
        // Reached by the two flag slots and the tight-vertical slot. bindDefault binds the flags
        // by reference and does not ask for their number.
        return 0;
    }
}

// For the numeric slots only; a flag slot would get 0 whatever its option holds.
void RDAdornmentType::refreshDefault(int32_t slot)
{
    SetDefaultNumber(slotNumber(slot), m_formulas[slot].defaultValue);
}

// The two flags hand over the address of the option itself, so their setters need no override
// here. The other slots hand over a copied number, which goes stale until refreshDefault rewrites
// it.
bool RDAdornmentType::bindDefault(int32_t slot)
{
    RDConditionFormula& held = m_formulas[slot];
    switch (slot) {
    case TightHorizontalSlot:
        return BindDefaultReference(held.formula, &m_tightHorizontal, held.defaultValue);
    case DropShadowSlot:
        return BindDefaultReference(held.formula, &m_hasDropShadow, held.defaultValue);
    default:
        return BindDefaultNumber(held.formula, slotNumber(slot), held.defaultValue);
    }
}

// The base setter has to run first, because refreshDefault reads the member back through
// slotNumber. The other seven setters keep the same order.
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

void RDAdornmentType::resetToDefaults()
{
    // The qualified name avoids virtual dispatch, which would call this override again without
    // end.
    RDAdornmentTypeInstance::resetToDefaults();
    for (int32_t slot = 0; slot < FormulaCount; ++slot)
        attachFormula(slot, nullptr);
    // Added after the loop so that the formula bits end up set whatever detaching does to the
    // mask. 0x7FF0000 is eleven consecutive bits, 0x10000 to 0x4000000, and includes 0x200000,
    // which no formula row uses.
    m_setMask |= AllFormulaBits;
}

void RDAdornmentType::setConditionFormula(RDFieldDefinitionInterface* formula, int32_t id)
{
    // Null also casts to null, so the test on `formula` tells a request to detach from a field of
    // another kind, which leaves the held formula alone.
    auto* conditionFormula = dynamic_cast<RDFormulaFieldDefinition*>(formula);
    if (formula && !conditionFormula)
        return;
    // The static type of the argument picks the other overload; passing `formula` would recurse
    // into this one.
    setConditionFormula(conditionFormula, id);
}

void RDAdornmentType::collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
    bool includeFormatFormulas) const
{
    const_cast<RDAdornmentType*>(this)->visitConditionFormulas(visitor, printTimeFormulasOnly, passOn,
        includeFormatFormulas);
}

bool RDAdornmentType::hasGeometryConditionFormula() const
{
    for (int32_t slot : {TopSlot, BottomSlot, DropShadowSlot, LineWidthSlot})
        if (!IsNullOrEmptyFormula(m_formulas[slot].formula))
            return true;
    // Highlight slots 0 to 3 are the line styles. Slot 4 is the background colour, which cannot
    // change the extent, so the bound is 4 and not HighlightCount.
    for (int32_t slot = 0; slot < 4; ++slot)
        if (!IsNullOrEmptyFormula(m_highlights[slot].formula))
            return true;
    return false;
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
    return RDAdornmentTypeInterface::NoLine;
}

// Goes through the overridden setters and not the members, so the formula defaults are refreshed
// too. A side outside the four changes nothing.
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

RDAdornmentTypeInterface* RDAdornmentType::clone() const
{
    return new (std::nothrow) RDAdornmentType(*this, true);
}

uint32_t RDAdornmentType::assign(const RDAdornmentTypeInterface& other)
{
    // Another implementation of the interface has no slots to copy from, so it is refused and this
    // border stays unchanged.
    const auto* that = dynamic_cast<const RDAdornmentType*>(&other);
    if (!that)
        return ReportError(Status::NotSupported);
    assign(*that);
    return 0;
}
