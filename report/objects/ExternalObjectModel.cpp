/*
 * Keeps the one model pointer shared by the whole program, wraps plain values for property calls
 * and turns an HRESULT into a status. Each value maker sets the kind and its one matching field,
 * leaving the others at their defaults.
 */
#include "report/objects/ExternalObjectModel.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <cstdio>

namespace {
ExternalObjectModel* g_model = nullptr;
}

ExternalObjectModel* GetExternalObjectModel()
{
    return g_model;
}

ExternalObjectModel* SetExternalObjectModel(ExternalObjectModel* model)
{
    // The old pointer is handed back so that a caller can reinstate it later.
    ExternalObjectModel* previous = g_model;
    g_model = model;
    return previous;
}

ExternalModelValue ModelNumber(int32_t number)
{
    ExternalModelValue value;
    value.kind = ExternalModelValue::Kind::Number;
    value.number = number;
    return value;
}

ExternalModelValue ModelFlag(uint16_t flag)
{
    ExternalModelValue value;
    value.kind = ExternalModelValue::Kind::Boolean;
    value.boolean = ToAutomationBoolean(flag);
    return value;
}

ExternalModelValue ModelText(const CString& text)
{
    ExternalModelValue value;
    value.kind = ExternalModelValue::Kind::Text;
    value.text = text;
    return value;
}

ExternalModelValue ModelReal(double real)
{
    ExternalModelValue value;
    value.kind = ExternalModelValue::Kind::Real;
    value.real = real;
    return value;
}

ExternalModelValue ModelObject(ExternalModelObject* object)
{
    ExternalModelValue value;
    value.kind = ExternalModelValue::Kind::Object;
    // No reference is added here, so the object must outlive the value.
    value.object = object;
    return value;
}

uint32_t StatusFromExternalModelResult(HRESULT result)
{
    // Success codes are not negative, so S_FALSE (1) also gives 0, while E_NOINTERFACE
    // (0x80004002) is negative and is reported.
    if (result >= 0)
        return 0;
    char text[64];
    std::snprintf(text, sizeof text, "The external object model answered 0x%08X.", static_cast<uint32_t>(result));
    return ReportError(Status::NotSupported, 0, CString::FromUtf8(text));
}
