/*
 * Translates a style kind and an on/off word into the base's font change. An unknown kind is
 * handled by emptying the object list, since a constructor cannot refuse it.
 */
#include "commands/formats/RDMultipleObjectFontStyleCommand.h"

#include <utility>

IMPLEMENT_DYNAMIC(RDMultipleObjectFontStyleCommand, RDMultipleObjectFontChange)

namespace {

// Kind 2 passes the list through; kind 3 gives an empty one, so perform has no object to change.
std::vector<RDReportObject*> styledObjects(std::vector<RDReportObject*> objects, uint16_t kind)
{
    return kind <= RDMultipleObjectFontStyleCommand::Underline ? std::move(objects) : std::vector<RDReportObject*>();
}

// Any kind but bold and italic gives underline, which has no effect for an unknown kind because
// its list is empty.
RDFontChange::Part styledPart(uint16_t kind)
{
    return kind == RDMultipleObjectFontStyleCommand::Bold     ? RDFontChange::Bold
        : kind == RDMultipleObjectFontStyleCommand::Italic ? RDFontChange::Italic
                                                            : RDFontChange::Underline;
}

} // namespace

RDMultipleObjectFontStyleCommand::RDMultipleObjectFontStyleCommand(RDReportDocument* document,
    std::vector<RDReportObject*> objects, uint16_t kind, uint16_t on)
    : RDMultipleObjectFontChange(document, styledObjects(std::move(objects), kind),
          RDFontChange::oneStyle(styledPart(kind), on != 0))
{
}
