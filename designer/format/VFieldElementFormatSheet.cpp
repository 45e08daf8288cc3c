/*
 * Edits the field format of one element through a sample built from it, with no report object
 * behind the sheet. The constructor takes the printer and managers from the definition and sets a
 * starting paragraph state, createSample makes the working sample, and addPages binds the value
 * type's page to it. The caller's format changes only in copyBack.
 */
#include "designer/format/VFieldElementFormatSheet.h"

#include "designer/format/ReportObjectSample.h"
#include "fields/manager/RDFieldManager.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "report/definition/RDReportDefinition.h"

IMPLEMENT_DYNAMIC(VFieldElementFormatSheet, VFieldFormatSheetBase)

VFieldElementFormatSheet::VFieldElementFormatSheet(CWnd* parent, RDReportDefinition* definition, int32_t valueType,
    RDFieldFormat& format, UINT startPage)
    : VFieldFormatSheetBase(parent, valueType, startPage), m_elementFormat(format)
{
    m_reportDefinition = definition;
    m_fieldManager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (definition) {
        m_printer = definition->getPrinter();
        m_fontManager = definition->getFontManager();
    }
    // A virtual call made in a constructor runs this class's version, which is the one wanted
    // here.
    initFontState();
}

void VFieldElementFormatSheet::initFontState()
{
    m_paragraph = FormatAttributeSet();
    // The mask marks both groups as present; the words below are their values.
    m_paragraph.words[FormatAttributeSet::MaskWord] = FormatAttributeSet::LineSpacingGroup
        | FormatAttributeSet::IndentsGroup;
    m_paragraph.words[FormatAttributeSet::LineSpacingWord] = 0;
    m_paragraph.words[FormatAttributeSet::LineSpacingKindWord] = 1;
    m_paragraph.words[FormatAttributeSet::LeftIndentWord] = 0;
    m_paragraph.words[FormatAttributeSet::FirstLineIndentWord] = 0;
    m_paragraph.words[FormatAttributeSet::RightIndentWord] = 0;
}

bool VFieldElementFormatSheet::createSample()
{
    const RDFontColour fontColour(getDefaultFont(), 0, false);
    m_sample.reset(ReportObjectSample::createForFieldValue(fontColour, m_elementFormat, m_valueType, 0, nullptr));
    return m_sample != nullptr;
}

bool VFieldElementFormatSheet::addPages()
{
    if (!addValueTypePage())
        return false;
    // addValueTypePage also succeeds when it adds nothing, for example when a display string
    // formula suppresses the page, so the page count decides.
    return GetPageCount() > 0;
}

void VFieldElementFormatSheet::copyBack()
{
    if (const RDFieldFormat* format = m_sample ? m_sample->getFieldFormat() : nullptr)
        m_elementFormat = *format;
}
