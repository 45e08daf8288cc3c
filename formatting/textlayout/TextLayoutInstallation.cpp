/*
 * Lets the text objects create complex-script formatters and renderers through two function
 * pointers, which the install function hands to InstallTextLayoutMakers.
 */
#include "formatting/textlayout/TextLayoutInstallation.h"

#include "formatting/textlayout/RDUniscribeFormatter.h"
#include "formatting/textlayout/RDUniscribeRenderer.h"

#include <new>

namespace {

RDTextFormatter* makeFormatter(RDTextDefinition* definition, uint16_t recordCodeSet, uint16_t characterWrap,
                               uint16_t glyphShaping)
{
    // Gives null, not an exception, when memory is short.
    return new (std::nothrow) RDUniscribeFormatter(definition, recordCodeSet, characterWrap, glyphShaping);
}

RDTextRenderer* makeRenderer(RDTextLayout* layout, const uint32_t* start, int32_t lineBudget, uint32_t colourOverride)
{
    // A layout of another class, or a null one, yields no renderer instead of being read as
    // complex-script data.
    auto* laidOut = dynamic_cast<RDUniscribeTextLayout*>(layout);
    return laidOut ? new (std::nothrow) RDUniscribeRenderer(laidOut, start, lineBudget, colourOverride) : nullptr;
}

} // namespace

void InstallFormattingTextLayout()
{
    TextLayoutMakers makers;
    makers.formatter = makeFormatter;
    makers.renderer = makeRenderer;
    InstallTextLayoutMakers(makers);
}
