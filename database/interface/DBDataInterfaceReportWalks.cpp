// The answers the report's walks get from its database: the values of a
// field as bytes (for a sample picture) and whether the server groups.
#include "database/interface/DBDataInterface.h"

#include "database/browser/DBDataBrowser.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

namespace {

// The capability number canGroupOnServer passes to getServerCapability.
constexpr int32_t PushDownGrouping = 2;

// Hands a byte-array value to `visit`; other values are passed over.
bool visitBytes(const VARIANT& value, const RDDataInterfaceBase::ValueBytesVisitor& visit)
{
    // Only a one-dimensional array of bytes is shown to the visitor. The true here means "go on",
    // so a null or a value of another type does not end the walk.
    if (value.vt != (VT_ARRAY | VT_UI1) || !value.parray || SafeArrayGetDim(value.parray) != 1)
        return true;
    // The bounds start as an empty range, so the test below also passes over an array whose upper
    // bound could not be read.
    LONG lower = 0;
    LONG upper = -1;
    SafeArrayGetLBound(value.parray, 1, &lower);
    SafeArrayGetUBound(value.parray, 1, &upper);
    void* data = nullptr;
    if (upper < lower || FAILED(SafeArrayAccessData(value.parray, &data)))
        return true;
    // Both bounds are inclusive: 0 and 9 give 10 bytes. The pointer holds only until the unaccess
    // call below, so a visitor must copy what it wants to keep.
    const bool more = visit(static_cast<const uint8_t*>(data), static_cast<size_t>(upper - lower + 1));
    SafeArrayUnaccessData(value.parray);
    return more;
}

} // namespace

uint32_t DBDataInterface::browseFieldBytes(const RDFieldDefinitionInterface* field, int32_t maxValues,
    const ValueBytesVisitor& visit)
{
    const auto* definition = dynamic_cast<const RDFieldDefinition*>(field);
    if (!definition)
        return ReportError(Status::NotSupported);
    DBDataBrowser browser(this, false, false);
    if (uint32_t status = browser.addField(definition))
        return status;
    if (uint32_t status = browser.open())
        return status;
    // The limit counts rows fetched, not values visited: a row without a value uses up a turn too.
    for (int32_t read = 0; read < maxValues; ++read) {
        bool gotRow = false;
        if (uint32_t status = browser.fetchNext(gotRow))
            return status;
        if (!gotRow)
            break;
        if (!browser.hasValue(0))
            continue;
        VARIANT value;
        VariantInit(&value);
        if (uint32_t status = browser.getValue(0, value))
            return status;
        const bool more = visitBytes(value, visit);
        VariantClear(&value);
        // A visitor that has seen enough ends the walk early, and that still counts as success.
        if (!more)
            break;
    }
    return Status::Ok;
}

bool DBDataInterface::canGroupOnServer()
{
    uint16_t flag = 0;
    // A failed question counts as a no, so the caller never sees an error status.
    return getServerCapability(PushDownGrouping, flag, false) == Status::Ok && flag != 0;
}
