/*
 * Forwards value-text requests to one installed services object, held in a file-level pointer.
 * SetDSValueTextServices must install it before the other calls can succeed. Until then each of
 * them reports NotImplemented, having first reset its pure outputs.
 */
#include "data/values/DSValueTextServices.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

namespace {

DSValueTextServices* g_valueTextServices = nullptr;

} // namespace

DSValueTextServices* SetDSValueTextServices(DSValueTextServices* services)
{
    DSValueTextServices* previous = g_valueTextServices;
    g_valueTextServices = services;
    // The returned pointer can be passed back in later to restore the earlier installation.
    return previous;
}

DSValueTextServices* GetDSValueTextServices()
{
    return g_valueTextServices;
}

uint32_t FormatValueText(int32_t type, const void* value, CString& text, bool& made)
{
    text.Empty();
    made = false;
    if (!g_valueTextServices)
        return ReportError(Status::NotImplemented);
    return g_valueTextServices->formatValueText(type, value, text, made);
}

uint32_t ParseValueText(int32_t type, const CString& text, void*& value)
{
    // A null value with status 0 means the text did not parse, so callers need to check both the
    // status and the pointer.
    value = nullptr;
    if (!g_valueTextServices)
        return ReportError(Status::NotImplemented);
    return g_valueTextServices->parseValueText(type, text, value);
}

uint32_t ParseDateTimeLiteral(const CString& text, bool& parsed, int32_t& type, int32_t& date, int32_t& time)
{
    parsed = false;
    type = -1;
    date = -1;
    time = -1;
    if (!g_valueTextServices)
        return ReportError(Status::NotImplemented);
    return g_valueTextServices->parseDateTimeLiteral(text, parsed, type, date, time);
}

uint32_t GroupDateValue(int32_t type, int32_t condition, int32_t& date, int32_t& time)
{
    // date and time are inputs as well as outputs, so they are not reset and keep the caller's
    // values when nothing is installed.
    if (!g_valueTextServices)
        return ReportError(Status::NotImplemented);
    return g_valueTextServices->groupDateValue(type, condition, date, time);
}

uint32_t FormatGroupValueText(DSDataValue& value, int32_t condition, const RDFieldFormat* format, CString& text)
{
    text.Empty();
    if (!g_valueTextServices)
        return ReportError(Status::NotImplemented);
    return g_valueTextServices->formatGroupValueText(value, condition, format, text);
}
