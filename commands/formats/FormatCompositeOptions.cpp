/*
 * Makes owned copies of option sets, computes an object's font and colour format, and fills a
 * composite command with children made object by object. The option copies come back null both for
 * a source of another class and for a failed allocation, so a caller must test the result.
 * MakeObjectFontColour and AddChildPerObject answer a status instead, and clear their output when
 * they fail.
 */
#include "commands/formats/FormatCompositeOptions.h"

#include "commands/formats/FormatOptionMerges.h"
#include "commands/framework/RDMultipleCommandCommand.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportPartBookmark.h"
#include "report/objects/RDSubreportObject.h"

#include <new>

std::unique_ptr<RDReportObjectFormat> CopyObjectFormatOptions(const RDReportObjectFormatInterface& options)
{
    const auto* format = dynamic_cast<const RDReportObjectFormat*>(&options);
    return std::unique_ptr<RDReportObjectFormat>(format ? new (std::nothrow) RDReportObjectFormat(*format) : nullptr);
}

std::unique_ptr<RDAdornmentType> CopyAdornmentOptions(const RDAdornmentTypeInterface& options)
{
    const auto* adornment = dynamic_cast<const RDAdornmentType*>(&options);
    return std::unique_ptr<RDAdornmentType>(
        adornment ? new (std::nothrow) RDAdornmentType(*adornment, false) : nullptr);
}

std::unique_ptr<RDFieldFormat> CopyFieldFormatOptions(const RDFieldFormatInterface& options)
{
    const auto* format = dynamic_cast<const RDFieldFormat*>(&options);
    std::unique_ptr<RDFieldFormat> copy(format ? new (std::nothrow) RDFieldFormat(*format) : nullptr);
    // A holder that could not make all its sub-formats merges nothing.
    return copy && copy->isComplete() ? std::move(copy) : nullptr;
}

std::unique_ptr<RDFontColour> CopyFontColourOptions(const RDFontColourInterface& options)
{
    const auto* fontColour = dynamic_cast<const RDFontColour*>(&options);
    return std::unique_ptr<RDFontColour>(fontColour ? new (std::nothrow) RDFontColour(*fontColour, false) : nullptr);
}

std::unique_ptr<RDReportPartBookmark> CopyBookmark(const RDReportPartBookmark* bookmark)
{
    return std::unique_ptr<RDReportPartBookmark>(bookmark ? new (std::nothrow) RDReportPartBookmark(*bookmark)
                                                          : nullptr);
}

const RDFontColourInterface* GetObjectFontColour(const RDReportObject& object)
{
    if (const auto* field = dynamic_cast<const RDFieldObject*>(&object))
        return field->getFontColour();
    if (const auto* subreport = dynamic_cast<const RDSubreportObject*>(&object))
        return subreport->getCaptionFontColour();
    return nullptr;
}

uint32_t MakeObjectFontColour(const RDReportObject& object, const RDFontColourInterface* options,
    const CSFontDescription& font, uint32_t colour, std::unique_ptr<RDFieldFontColourInterface>& made)
{
    // Cleared first, so a failure leaves the caller without a format, never with an old one.
    made.reset();
    const RDFontColourInterface* own = GetObjectFontColour(object);
    RDReportDefinition* definition = object.getReportDefinition();
    FontManager* fonts = definition ? definition->getFontManager() : nullptr;
    LogicalFont* current = own ? own->getFont() : nullptr;
    // The checks chain through null: no current font or no font manager gives no merged format,
    // and that skips the font lookup below, which needs both. Each of these cases ends in the same
    // MemoryFull report.
    std::unique_ptr<RDFieldFontColourInterface> fontColour =
        current && fonts ? MergeFontColourOptions(own, options ? *options : *own) : nullptr;
    LogicalFont* wanted = fontColour ? fonts->getFontWithOverrides(font, *current) : nullptr;
    if (!wanted)
        return ReportError(Status::MemoryFull);
    fontColour->setFont(wanted);
    if (colour != KeepColour)
        fontColour->setColour(colour);
    made = std::move(fontColour);
    return Status::Ok;
}

uint32_t AddChildPerObject(RDMultipleCommandCommand& composite, const std::vector<RDReportObject*>& objects,
    const std::function<uint32_t(RDReportObject&, CSCommand*&)>& make, uint32_t emptyPlace)
{
    uint32_t status = Status::Ok;
    // The loop condition ends the list at the first failure, so later objects are not looked at. A
    // null object counts as a failure; an Ok status without a child just goes on to the next
    // object.
    for (size_t i = 0; status == Status::Ok && i < objects.size(); ++i) {
        CSCommand* child = nullptr;
        if (!objects[i])
            status = ReportError(emptyPlace);
        else if ((status = make(*objects[i], child)) == Status::Ok && child && !composite.addCommand(child))
            status = ReportError(Status::MemoryFull);
    }
    // If the third of five objects fails, the children of the first two go as well, along with
    // those the composite held before this call.
    if (status != Status::Ok)
        composite.deleteCommands();
    return status;
}
