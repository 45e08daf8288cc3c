/*
 * Wraps the face name in a font change and leaves all the work to the base, which applies it on
 * perform.
 */
#include "commands/formats/RDMultipleObjectFontNameCommand.h"

#include <utility>

IMPLEMENT_DYNAMIC(RDMultipleObjectFontNameCommand, RDMultipleObjectFontChange)

RDMultipleObjectFontNameCommand::RDMultipleObjectFontNameCommand(RDReportDocument* document,
    std::vector<RDReportObject*> objects, const CString& faceName)
    : RDMultipleObjectFontChange(document, std::move(objects), RDFontChange::face(faceName))
{
}
