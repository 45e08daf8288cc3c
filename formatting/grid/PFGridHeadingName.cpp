/*
 * Words a group's value through FormatGroupValueText, passing on the heading's design format only
 * when the heading is a field whose format does not use the system defaults, and null otherwise.
 */
#include "formatting/grid/PFGridHeadingName.h"

#include "data/records/GroupNameText.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectFormats.h"

uint32_t FormatGridHeadingName(CString& name, DSDataValue* value, const RDGroupOptions& options,
    const RDReportObject* heading)
{
    const auto* field = dynamic_cast<const RDFieldObject*>(heading);
    RDFieldFormatInterface* own = field ? field->getDesignFieldFormat() : nullptr;
    const RDFieldFormat* format = own && !own->usesSystemDefaults() ? own->asFieldFormat() : nullptr;
    return FormatGroupValueText(name, nullptr, value, nullptr, options, format);
}
