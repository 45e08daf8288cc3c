/*
 * Holds the common base of laid-out texts and renderers, and the hook through which page
 * formatting supplies the concrete kinds. Each base object keeps a use of its text definition from
 * construction to destruction, so the definition outlives it. The create functions forward to the
 * installed makers and answer none until InstallTextLayoutMakers has supplied them.
 */
#include "objects/text/RDTextLayout.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDTextDefinition.h"

IMPLEMENT_DYNAMIC(RDTextLayout, CSObject)
IMPLEMENT_DYNAMIC(RDTextRenderer, CSObject)

RDTextLayout::RDTextLayout(RDTextDefinition* definition) : m_definition(definition)
{
    if (m_definition)
        m_definition->addUse();
}

RDTextLayout::~RDTextLayout()
{
    if (m_definition)
        m_definition->release();
}

// The count starts at 0, so a holder must have a use before it releases one: with two uses the
// first release leaves 1 and the second reaches 0 and deletes.
void RDTextLayout::release()
{
    if (--m_referenceCount <= 0)
        delete this;
}

uint32_t RDTextLayout::lineNumberToPosition(int32_t, uint32_t&) const
{
    return ReportError(Status::NotImplemented);
}

uint32_t RDTextLayout::positionToLineNumber(uint32_t, int32_t&) const
{
    return ReportError(Status::NotImplemented);
}

uint32_t RDTextLayout::getParagraphLine(int32_t, int32_t&, int32_t&) const
{
    return ReportError(Status::NotImplemented);
}

RDTextRenderer::RDTextRenderer(RDTextDefinition* definition) : m_definition(definition)
{
    if (m_definition)
        m_definition->addUse();
}

RDTextRenderer::~RDTextRenderer()
{
    if (m_definition)
        m_definition->release();
}

namespace {

// Being local to the function, the makers are constructed at the first call, whatever the order of
// static initialisation.
TextLayoutMakers& installedMakers()
{
    static TextLayoutMakers makers;
    return makers;
}

} // namespace

void InstallTextLayoutMakers(const TextLayoutMakers& makers)
{
    installedMakers() = makers;
}

bool TextLayoutMakersInstalled()
{
    return installedMakers().formatter != nullptr;
}

RDTextFormatter* CreateTextFormatter(RDTextDefinition* definition, uint16_t recordCodeSet, uint16_t characterWrap,
                                     uint16_t glyphShaping)
{
    const TextLayoutMakers& makers = installedMakers();
    return makers.formatter ? makers.formatter(definition, recordCodeSet, characterWrap, glyphShaping) : nullptr;
}

RDTextRenderer* CreateTextRenderer(RDTextLayout* layout, const uint32_t* start, int32_t lineBudget,
                                   uint32_t colourOverride)
{
    const TextLayoutMakers& makers = installedMakers();
    // A missing layout is answered here, so a maker is not called without one.
    return makers.renderer && layout ? makers.renderer(layout, start, lineBudget, colourOverride) : nullptr;
}
