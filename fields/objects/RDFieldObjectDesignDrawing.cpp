// What a field object shows in design view, and the drawer page formatting
// installs for it.
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldDesignDrawing.h"
#include "fields/objects/RDFieldObject.h"
#include "report/definition/RDDesignerOptions.h"
#include "report/objects/RDReportObjectFormatInterface.h"

namespace {

// Null until a drawer is installed. The pointer is held without ownership, so whoever installs a
// drawer keeps it alive until another call replaces it.
RDFieldDesignDrawer* installedDrawer = nullptr;

// Numbers, currencies and the integers stand at the right.
constexpr int32_t LastRightAlignedType = 7;

} // namespace

// Passing null uninstalls the drawer, after which drawDesignContent draws nothing; the returned
// pointer lets a caller put the earlier drawer back.
RDFieldDesignDrawer* SetFieldDesignDrawer(RDFieldDesignDrawer* drawer)
{
    RDFieldDesignDrawer* previous = installedDrawer;
    installedDrawer = drawer;
    return previous;
}

RDFieldDesignDrawer* GetFieldDesignDrawer()
{
    return installedDrawer;
}

void RDFieldObject::drawDesignContent(CSPort& port, int32_t dx, int32_t dy, uint32_t colour)
{
    RDFieldDesignDrawer* drawer = GetFieldDesignDrawer();
    if (!drawer || !m_field)
        return;
    const RECT bounds = getBounds();
    const RECT& margins = getLayoutRect();
    // Offsets move the rectangle and margins shrink it: left 100, dx 20 and a left margin of 5
    // give 125, while right 300 with a right margin of 5 gives 315.
    const RECT rect{bounds.left + dx + margins.left, bounds.top + dy + margins.top, bounds.right + dx - margins.right,
        bounds.bottom + dy - margins.bottom};
    CString name;
    uint32_t alignment = 0;
    if (getDesignViewName(name, alignment)) {
        static_cast<void>(drawer->drawDesignText(port, rect, *this, &name, alignment, colour));
        return;
    }
    static_cast<void>(drawer->drawDesignText(port, rect, *this, nullptr, 0, colour));
}

// On false neither output has been touched, and drawDesignContent hands the drawer a null name
// with alignment 0.
bool RDFieldObject::getDesignViewName(CString& name, uint32_t& alignment) const
{
    if (!m_field || !GetDesignerOptions().showFields || !getSection())
        return false;
    name = m_field->isDatabaseField() ? m_field->getDatabaseDisplayName(false, false) : m_field->getShortName();
    const RDReportObjectFormatInterface* format = getObjectFormat();
    int32_t aligned = format ? format->getHorizontalAlignment() : 0;
    // Only an alignment of 0 lets the value type decide: type 7 gives 3, type 8 or a negative type
    // gives 1.
    if (aligned == 0) {
        const int32_t type = m_field->getValueType();
        aligned = type >= 0 && type <= LastRightAlignedType ? 3 : 1;
    }
    alignment = static_cast<uint32_t>(aligned);
    return true;
}
