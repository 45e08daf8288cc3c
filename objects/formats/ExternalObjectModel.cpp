/*
 * Keeps one process-wide pointer to the external object model, handing back the previous one when
 * it is replaced, and turns the model's failed results into reported errors.
 */
#include "objects/formats/ExternalObjectModel.h"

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
    ExternalObjectModel* previous = g_model;
    g_model = model;
    return previous;
}

uint32_t StatusFromExternalModelResult(HRESULT result)
{
    // Success codes other than S_OK, such as S_FALSE (1), also give 0.
    if (result >= 0)
        return 0;
    char text[64];
    std::snprintf(text, sizeof text, "The external object model answered 0x%08X.", static_cast<uint32_t>(result));
    return ReportError(Status::NotSupported, 0, CString::FromUtf8(text));
}
