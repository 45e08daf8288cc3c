/*
 * Looks up the starting formats for a field's value type in one process-wide source and applies
 * them to a field object. Both lookups load the source pointer afresh on each call and answer null
 * when none is installed, in which case applyToField skips that step.
 */
#include "objects/formats/objectformats/NewObjectFormats.h"

#include "fields/objects/RDFieldObject.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"

#include <atomic>

namespace NewObjectFormats {
namespace {

// Borrowed pointer. The exchange is atomic but does not wait for a lookup already using the old
// source, so a replaced source has to outlive such calls.
std::atomic<const Source*> g_source{nullptr};

} // namespace

const Source* installSource(const Source* source)
{
    return g_source.exchange(source);
}

const RDReportObjectFormatInterface* getObjectFormat(int32_t valueType)
{
    const Source* source = g_source.load();
    return source ? source->objectFormat(valueType) : nullptr;
}

const RDAdornmentTypeInterface* getBorderFormat(int32_t valueType)
{
    const Source* source = g_source.load();
    return source ? source->borderFormat(valueType) : nullptr;
}

uint32_t applyToField(RDFieldObject& object)
{
    const RDFieldDefinitionInterface* field = object.getFieldDefinition();
    if (field) {
        const int32_t valueType = field->getValueType();
        if (const RDReportObjectFormatInterface* format = getObjectFormat(valueType))
            if (uint32_t status = object.setObjectFormat(*format))
                return status;
        if (const RDAdornmentTypeInterface* border = getBorderFormat(valueType))
            if (uint32_t status = object.setAdornmentType(*border))
                return status;
    }
    // Runs last, and is the only step for an object without a field definition.
    return object.applyDefaultFieldFormat();
}

} // namespace NewObjectFormats
