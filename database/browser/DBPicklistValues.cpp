/*
 * Fills a parameter's pick list by browsing one field for its distinct values. Each row is read
 * twice over: as a VARIANT for numbers and text, and straight from the buffer slot for dates and
 * times. Rows are fetched until the data ends or enough values are added, and the local browser
 * closes its rows on every way out.
 */
#include "database/browser/DBPicklistValues.h"

#include "database/browser/DBDataBrowser.h"
#include "fields/parameters/RDParameterPicklist.h"
#include "foundation/errors/StatusCodes.h"

#include <cstring>

namespace {

// The browsed value of the first field as a parameter value: its number
// or date parts by its type, and its text form for text parameters.
RDPromptingVarFieldDefinition::Value parameterValue(const DBDataBrowser& browser, const VARIANT& read)
{
    RDPromptingVarFieldDefinition::Value value;
    value.isNull = false;
    const int32_t type = browser.getBuffer().getItem(0).valueType;
    const uint8_t* slot = browser.getValueAddress(0);
    // Dates and times are taken from the slot, because getValue() has already turned them into an
    // automation date. Day number 2415020 stays 2415020 here, where the VARIANT counts from 1899;
    // for type 15 the seconds go to timePart.
    if (type == 9 || type == 10 || type == 15) {
        int32_t parts[2] = {0, 0};
        std::memcpy(parts, slot, type == 15 ? sizeof parts : sizeof parts[0]);
        value.integer = parts[0];
        value.timePart = type == 15 ? parts[1] : 0;
    } else if (read.vt == VT_I4) {
        value.integer = read.lVal;
        value.number = read.lVal;
    } else if (read.vt == VT_R8) {
        value.number = read.dblVal;
        value.integer = static_cast<int32_t>(read.dblVal);
    } else if (read.vt == VT_BOOL) {
        value.integer = read.boolVal ? 1 : 0;
    }
    // A string is taken directly; other types are converted into a separate VARIANT, so `read`
    // stays as it was for the caller to free. If the conversion fails, the value simply gets no
    // text.
    VARIANT text;
    VariantInit(&text);
    if (read.vt == VT_BSTR)
        value.text = read.bstrVal;
    else if (SUCCEEDED(VariantChangeType(&text, &read, 0, VT_BSTR)) && text.bstrVal)
        value.text = text.bstrVal;
    VariantClear(&text);
    return value;
}

} // namespace

uint32_t FillPicklistFromDatabase(DBDataInterface& owner, const RDFieldDefinition& field, RDParameterPicklist& picklist,
    size_t maxValues)
{
    DBDataBrowser browser(&owner, true, false);
    if (const uint32_t status = browser.addField(&field))
        return status;
    if (const uint32_t status = browser.open())
        return status;
    // Only added values count. With maxValues 2 and rows null, A, B, C, three rows are fetched and
    // A and B are added; with 0 none is fetched.
    for (size_t added = 0; added < maxValues;) {
        bool gotRow = false;
        if (const uint32_t status = browser.fetchNext(gotRow))
            return status;
        if (!gotRow)
            break;
        // parameterValue() marks its result as not null, so nulls have to be left out here.
        if (!browser.hasValue(0))
            continue;
        // Left uninitialized on purpose of the call below: getValue() initializes it.
        VARIANT read;
        if (const uint32_t status = browser.getValue(0, read))
            return status;
        picklist.addValue(parameterValue(browser, read), CString());
        VariantClear(&read);
        ++added;
    }
    return Status::Ok;
}
