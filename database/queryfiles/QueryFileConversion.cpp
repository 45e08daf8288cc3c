#include "database/queryfiles/QueryFileConversion.h"

#include "database/legacy/LegacyStatusCodes.h"
#include "database/queryfiles/CQueryFileReader.h"
#include "database/queryfiles/QueryFileReader.h"
#include "database/queryfiles/QueryFileTextDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"

uint32_t ReadQueryFileAsText(const CString& path, CString& text)
{
    text.Empty();
    std::vector<uint8_t> bytes;
    if (const uint32_t status = OpenQueryFileBytes(path, bytes))
        return status;
    if (IsQueryFileText(bytes))
        return OpenQueryObject(path, text);
    CQueryFileReader reader;
    if (const uint32_t status = reader.open(path))
        return status;
    if (!reader.read())
        return ReportError(Status::NotSupported, 0, path + u": " + CString(FromUtf8(reader.getFailure())));
    QueryFileTextDefinition definition;
    bool prompts = false;
    HRESULT result = reader.buildQueryDefinition(definition, false, prompts);
    if (SUCCEEDED(result))
        result = definition.makeText(text);
    if (SUCCEEDED(result))
        return Status::Ok;
    text.Empty();
    if (!definition.getUnavailableDriver().IsEmpty())
        return ReportError(Status::LegacyDriverUnavailable, 0, definition.getUnavailableDriver());
    const CString why = !reader.getFailure().empty() ? CString(FromUtf8(reader.getFailure()))
                                                      : definition.getFailure();
    return ReportError(Status::NotSupported, 0, path + u": " + why);
}
