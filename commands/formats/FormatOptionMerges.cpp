/*
 * Four functions of the same shape, one for each format family, prepare the format an object is to
 * get when only some options are given. Both inputs are narrowed to the concrete class, the
 * object's own format is copied, and mergeFrom brings the given options into the copy. The inputs
 * are const; the caller owns the result and must test it for null before use.
 */
#include "commands/formats/FormatOptionMerges.h"

#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"

#include <new>

std::unique_ptr<RDReportObjectFormatInterface> MergeObjectFormatOptions(const RDReportObjectFormatInterface* current,
    const RDReportObjectFormatInterface& options)
{
    const auto* own = dynamic_cast<const RDReportObjectFormat*>(current);
    const auto* taken = dynamic_cast<const RDReportObjectFormat*>(&options);
    // dynamic_cast of a null pointer gives null, so an object without a format ends here just like
    // a format of a foreign class.
    if (!own || !taken)
        return nullptr;
    std::unique_ptr<RDReportObjectFormat> merged(new (std::nothrow) RDReportObjectFormat(*own, false));
    // The nothrow allocation gives null when memory runs out, so a null result does not tell that
    // apart from an unsupported format.
    if (merged)
        merged->mergeFrom(*taken);
    return merged;
}

std::unique_ptr<RDAdornmentTypeInterface> MergeAdornmentOptions(const RDAdornmentTypeInterface* current,
    const RDAdornmentTypeInterface& options)
{
    const auto* own = dynamic_cast<const RDAdornmentType*>(current);
    const auto* taken = dynamic_cast<const RDAdornmentType*>(&options);
    if (!own || !taken)
        return nullptr;
    std::unique_ptr<RDAdornmentType> merged(new (std::nothrow) RDAdornmentType(*own, false));
    if (merged)
        merged->mergeFrom(*taken);
    return merged;
}

// Takes RDFontColourInterface but hands the copy back as RDFieldFontColourInterface.
std::unique_ptr<RDFieldFontColourInterface> MergeFontColourOptions(const RDFontColourInterface* current,
    const RDFontColourInterface& options)
{
    const auto* own = dynamic_cast<const RDFontColour*>(current);
    const auto* taken = dynamic_cast<const RDFontColour*>(&options);
    if (!own || !taken)
        return nullptr;
    std::unique_ptr<RDFontColour> merged(new (std::nothrow) RDFontColour(*own, false));
    if (merged)
        merged->mergeFrom(*taken);
    return merged;
}

std::unique_ptr<RDFieldFormatInterface> MergeFieldFormatOptions(const RDFieldFormatInterface* current,
    const RDFieldFormatInterface& options)
{
    const auto* own = dynamic_cast<const RDFieldFormat*>(current);
    const auto* taken = dynamic_cast<const RDFieldFormat*>(&options);
    if (!own || !taken)
        return nullptr;
    std::unique_ptr<RDFieldFormat> merged(new (std::nothrow) RDFieldFormat(*own, false));
    if (merged)
        merged->mergeFrom(*taken);
    return merged;
}
