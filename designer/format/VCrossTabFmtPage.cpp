/*
 * Passes the choices of the grid style page on to a cross-tab description: apart from getCaption,
 * the overrides hand their arguments unchanged to the object given by setDescription. That pointer
 * is the state they share, and it is not owned. Until it is set the setters do nothing and the
 * counts are 0, so it has to be set before a style is committed.
 */
#include "designer/format/VCrossTabFmtPage.h"

#include "analysis/crosstab/CrossTabDescription.h"

IMPLEMENT_DYNAMIC(VCrossTabFmtPage, VGridFmtPage)

void VCrossTabFmtPage::getCaption(CString& caption) const
{
    // The caption is the host's window text at the time of the call, or empty when there is no
    // host or its window does not exist.
    caption = m_host && m_host->m_hWnd ? m_host->GetWindowText() : CString();
}

void VCrossTabFmtPage::setShowCellMargins(uint16_t value)
{
    if (m_description)
        m_description->setShowCellMargins(value);
}

void VCrossTabFmtPage::setColumnTotalsOnTop(uint16_t value)
{
    if (m_description)
        m_description->setColumnTotalsOnTop(value);
}

void VCrossTabFmtPage::setRowTotalsOnLeft(uint16_t value)
{
    if (m_description)
        m_description->setRowTotalsOnLeft(value);
}

void VCrossTabFmtPage::setIndentRowLabels(uint16_t value)
{
    if (m_description)
        m_description->setIndentRowLabels(value);
}

void VCrossTabFmtPage::setRowLabelIndent(uint32_t twips)
{
    if (m_description)
        m_description->setRowLabelIndent(twips);
}

void VCrossTabFmtPage::setShowGridLines(uint16_t value)
{
    if (m_description)
        m_description->setShowGridLines(value);
}

uint16_t VCrossTabFmtPage::getRowCount() const
{
    // With no description the count is 0, so a loop bounded by it finds no row to colour.
    return m_description ? m_description->getRowCount() : 0;
}

uint16_t VCrossTabFmtPage::getColumnCount() const
{
    return m_description ? m_description->getColumnCount() : 0;
}

void VCrossTabFmtPage::setRowColour(uint16_t index, uint32_t colour)
{
    if (m_description)
        m_description->setRowColour(index, colour);
}

void VCrossTabFmtPage::setColumnColour(uint16_t index, uint32_t colour)
{
    if (m_description)
        m_description->setColumnColour(index, colour);
}

void VCrossTabFmtPage::setColumnGrandTotalColour(uint32_t colour)
{
    if (m_description)
        m_description->setColumnGrandTotalColour(colour);
}

void VCrossTabFmtPage::setRowGrandTotalColour(uint32_t colour)
{
    if (m_description)
        m_description->setRowGrandTotalColour(colour);
}

uint32_t VCrossTabFmtPage::setRowLabelFormats(const TextAndFieldLabelInGridFmtArray& formats)
{
    // The status comes from the description. 0 is also the answer when there is none, so 0 alone
    // does not prove that the formats were stored.
    return m_description ? m_description->setRowLabelFormats(formats) : 0;
}

uint32_t VCrossTabFmtPage::setColumnLabelFormats(const TextAndFieldLabelInGridFmtArray& formats)
{
    return m_description ? m_description->setColumnLabelFormats(formats) : 0;
}

uint32_t VCrossTabFmtPage::setCellFormats(const ObjectInGridFmtOptionsArray& formats)
{
    return m_description ? m_description->setCellFormats(formats) : 0;
}

void VCrossTabFmtPage::setGridLine(uint16_t line, uint16_t draw, uint32_t colour, int32_t width, int32_t style)
{
    if (m_description)
        m_description->setGridLine(line, draw, colour, width, style);
}
