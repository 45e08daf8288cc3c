/*
 * Converts the points to twips for the base's font change: 12 points become 12 * 20 = 240.
 */
#include "commands/formats/RDMultipleObjectFontSizeCommand.h"

#include <utility>

IMPLEMENT_DYNAMIC(RDMultipleObjectFontSizeCommand, RDMultipleObjectFontChange)

RDMultipleObjectFontSizeCommand::RDMultipleObjectFontSizeCommand(RDReportDocument* document,
    std::vector<RDReportObject*> objects, int16_t points)
    : RDMultipleObjectFontChange(document, std::move(objects), RDFontChange::size(points * TwipsPerPoint))
{
}
