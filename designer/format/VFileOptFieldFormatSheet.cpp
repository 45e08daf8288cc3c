/*
 * Binds the field format sheet to three formats that belong to the caller. The constructor keeps
 * references to them, createSample builds the sample from those references, and copyBackDefaults
 * assigns the sample's formats back through them. The references must therefore stay valid until
 * the copy back is done, and the caller decides whether it happens.
 */
#include "designer/format/VFileOptFieldFormatSheet.h"

#include "designer/format/ReportObjectSample.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDFontColour.h"

IMPLEMENT_DYNAMIC(VFileOptFieldFormatSheet, VFieldFormatSheetBase)

namespace {

// The sample text kind of the defaults sheet.
constexpr int32_t DefaultsSampleKind = 10;

} // namespace

VFileOptFieldFormatSheet::VFileOptFieldFormatSheet(CWnd* parent, int32_t valueType,
    RDReportObjectFormat& objectFormat, RDAdornmentType& border, RDFieldFormat& fieldFormat)
    : VFieldFormatSheetBase(parent, valueType, DefaultStartPage), m_defaultObjectFormat(objectFormat),
      m_defaultBorder(border), m_defaultFieldFormat(fieldFormat)
{
    m_objectFormat = objectFormat;
    m_borderFormat.assign(border);
}

bool VFileOptFieldFormatSheet::createSample()
{
    LogicalFont* font = getDefaultFont();
    const RDFontColour fontColour(font, 0, false);
    m_sample.reset(ReportObjectSample::createForFieldObject(m_defaultObjectFormat, m_defaultBorder, fontColour,
        m_defaultFieldFormat, m_valueType, 0));
    if (!m_sample)
        return false;
    m_sample->setKind(DefaultsSampleKind);
    return true;
}

bool VFileOptFieldFormatSheet::addPages()
{
    // The chain stops at the first page that fails. Hyperlink goes in last because the value-type
    // page is later put back in front of it.
    if (!addFormatPage(m_commonPage, CommonStartPage) || !addValueTypePage()
        || !addFormatPage(m_borderPage, BorderStartPage))
        return false;
    return addFormatPage(m_hyperlinkPage, HyperlinkStartPage);
}

void VFileOptFieldFormatSheet::copyBackDefaults()
{
    // Without a sample nothing is written, and a format the sample does not hold leaves the
    // caller's value as it was.
    if (!m_sample)
        return;
    if (const RDReportObjectFormat* format = m_sample->getObjectFormat())
        m_defaultObjectFormat = *format;
    if (const RDAdornmentType* border = m_sample->getBorderFormat())
        m_defaultBorder.assign(*border);
    if (const RDFieldFormat* format = m_sample->getFieldFormat())
        m_defaultFieldFormat = *format;
}
