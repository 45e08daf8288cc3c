/*
 * Finds, adds and applies the special fields of a view, and reads the texts that headings carry
 * under those field names. EnsureOlapField and ApplyOlapFields each fetch the field collection
 * anew from the view, so nothing is kept between calls. The two text readers share one search over
 * a heading's values and differ in what they expect there: a string for filters, an object for
 * sorts. A failure is reported where it is met, and callers pass the status on without a second
 * report.
 */
#include "database/olap/OlapHeadingFields.h"

#include "database/engine/QETexts.h"
#include "database/olap/OlapStatus.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

namespace {

uint32_t fieldsOf(IOlapView* view, ComPtr<IOlapFields>& fields)
{
    auto owner = ComPtr<IOlapViewFields>::query(view, IID_IOlapViewFields);
    // The last test covers a call that succeeds but hands back no object, so callers can use
    // `fields` without a check of their own.
    if (!owner || FAILED(owner->getFields(fields.out())) || !fields)
        return ReportError(OlapStatus::FilterFailed);
    return Status::Ok;
}

// The first value of the heading whose field is `name`, VT_EMPTY when none
// is.
uint32_t headingValue(IOlapHeading* heading, const CString& name, ScopedVariant& value)
{
    ComPtr<IOlapHeadingValues> values;
    LONG count = 0;
    if (!heading || FAILED(heading->getValues(values.out())) || FAILED(values->getCount(&count)))
        return ReportError(OlapStatus::FilterFailed);
    // The component numbers items from 1, so the loop includes `count` itself.
    for (LONG number = 1; number <= count; ++number) {
        ComPtr<IOlapHeadingValue> item;
        if (FAILED(values->getItem(IndexKey(number), item.out())))
            return ReportError(OlapStatus::FilterFailed);
        BSTR field = nullptr;
        const HRESULT read = item->getFieldName(&field);
        // The comparison has to be finished before the string is freed on the next line. The free
        // comes ahead of the failure check so that both ways out release it; SysFreeString accepts
        // null.
        const bool named = SUCCEEDED(read) && field && CString(field) == name;
        SysFreeString(field);
        if (FAILED(read))
            return ReportError(OlapStatus::FilterFailed);
        if (!named)
            continue;
        if (FAILED(item->getValue(value.ptr())))
            return ReportError(OlapStatus::FilterFailed);
        return Status::Ok;
    }
    // A heading without the field is no error: `value` stays empty, and the callers turn that into
    // an empty text.
    return Status::Ok;
}

} // namespace

LONG OlapFieldType(const CString& name)
{
    if (name == CString(OlapHeadingSortsField))
        return 1;
    if (name == CString(OlapHeadingFiltersField))
        return 2;
    if (name == CString(OlapSubtotalField))
        return 12;
    // EnsureOlapField hands this on as the type for an ordinary name.
    return -1;
}

uint32_t FindOlapField(IOlapFields* fields, const CString& name, ComPtr<IOlapField>& field)
{
    LONG count = 0;
    // Cleared before anything can fail, so a null `field` with status 0 means that the name was
    // not found.
    field = ComPtr<IOlapField>();
    if (!fields || FAILED(fields->getCount(&count)))
        return ReportError(OlapStatus::FilterFailed);
    for (LONG number = 1; number <= count; ++number) {
        ComPtr<IOlapField> item;
        BSTR text = nullptr;
        if (FAILED(fields->getItem(IndexKey(number), item.out())) || FAILED(item->getName(&text))) {
            SysFreeString(text);
            return ReportError(OlapStatus::FilterFailed);
        }
        // The length is passed along so that the whole string is compared, even past an embedded
        // null character; SysStringLen gives 0 for a null string.
        const bool same = CString(text ? text : u"", static_cast<int>(SysStringLen(text))) == name;
        SysFreeString(text);
        if (same) {
            field = std::move(item);
            return Status::Ok;
        }
    }
    return Status::Ok;
}

uint32_t EnsureOlapField(IOlapView* view, const CString& name)
{
    ComPtr<IOlapFields> fields;
    ComPtr<IOlapField> found;
    if (const uint32_t status = fieldsOf(view, fields))
        return status;
    if (const uint32_t status = FindOlapField(fields.get(), name, found))
        return status;
    // A field that is already there is left alone, so repeated calls for one name add it once.
    if (found)
        return Status::Ok;
    if (FAILED(fields->add(name.GetString(), OlapFieldType(name), 0, nullptr)))
        return ReportError(OlapStatus::FilterFailed);
    return Status::Ok;
}

uint32_t ApplyOlapFields(IOlapView* view)
{
    ComPtr<IOlapFields> fields;
    if (const uint32_t status = fieldsOf(view, fields))
        return status;
    if (FAILED(fields->apply()))
        return ReportError(OlapStatus::FilterFailed);
    return Status::Ok;
}

uint32_t GetHeadingFilterText(IOlapHeading* heading, CString& text)
{
    ScopedVariant value;
    text = CString();
    if (const uint32_t status = headingValue(heading, OlapHeadingFiltersField, value))
        return status;
    // A value of another type, or a null string, leaves `text` empty and still counts as success.
    if (value.get().vt == VT_BSTR && value.get().bstrVal)
        text = CString(value.get().bstrVal, static_cast<int>(SysStringLen(value.get().bstrVal)));
    return Status::Ok;
}

uint32_t GetHeadingSortText(IOlapHeading* heading, CString& text)
{
    ScopedVariant value;
    text = CString();
    if (const uint32_t status = headingValue(heading, OlapHeadingSortsField, value))
        return status;
    const VARIANT& held = value.get();
    // VT_EMPTY is what the search leaves when no value matches; VT_NULL is a value that was found
    // but holds nothing. Both mean no sort.
    if (held.vt == VT_EMPTY || held.vt == VT_NULL)
        return Status::Ok;
    // IDispatch derives from IUnknown and both pointers share the variant's union, so punkVal
    // serves either type. The pointer is borrowed from `value`, which has to outlive its use.
    IUnknown* object = held.vt == VT_UNKNOWN || held.vt == VT_DISPATCH ? held.punkVal : nullptr;
    auto sort = ComPtr<IOlapSortDescription>::query(object, IID_IOlapSortDescription);
    if (!sort)
        return ReportError(OlapStatus::SortFailed);
    BSTR description = nullptr;
    if (FAILED(sort->getDescription(&description))) {
        SysFreeString(description);
        return ReportError(OlapStatus::SortFailed);
    }
    text = CString(description ? description : u"", static_cast<int>(SysStringLen(description)));
    SysFreeString(description);
    return Status::Ok;
}
