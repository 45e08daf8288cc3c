/*
 * Reads one repository object into a listing: first the title, identifier and property set, then
 * the three texts held in that set. Each call runs only if the one before succeeded, and the first
 * failure decides the status. After a failure the listing may be partly filled, so only a return
 * of 0 makes it usable.
 */
#include "formula/repository/RepositoryFunctionListing.h"

#include "formula/repository/CustomFunctionTexts.h"
#include "formula/repository/RepositoryStatuses.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/repository/RepositoryServices.h"

uint32_t ReadRepositoryFunctionListing(IRepositoryObject& object, RepositoryFunctionListing& listing)
{
    HRESULT result = object.getTitle(listing.title);
    if (SUCCEEDED(result))
        result = object.getId(listing.id);
    if (SUCCEEDED(result))
        result = object.getProperties(listing.properties.out());
    if (FAILED(result))
        return MapRepositoryResult(result);
    if (!listing.properties)
        return ReportError(RepositoryStatus::FunctionRefused);
    CString returnType;
    CString exposed;
    result = listing.properties->getText(u"Category", listing.category);
    if (SUCCEEDED(result))
        result = listing.properties->getText(u"ReturnType", returnType);
    if (SUCCEEDED(result))
        result = listing.properties->getText(u"ExposedInExperts", exposed);
    if (FAILED(result))
        return MapRepositoryResult(result);
    if (!ParseBooleanText(exposed, listing.exposedInExperts))
        return ReportError(RepositoryStatus::FunctionRefused, 0, u"ExposedInExperts: " + exposed);
    // Set last, so a listing refused earlier still has the return type it came with.
    listing.returnType = ParseCustomFunctionTypeName(returnType);
    return 0;
}
