/*
 * Wires a box page and a rounding page together, loads both from one box or from several, and
 * turns their values into a single command. Each page holds a pointer to the other or its values;
 * both are members of the sheet, so these pointers last as long as the sheet does.
 */
#include "designer/format/VFormatBoxSheet.h"

#include "commands/framework/RDReportCommand.h"
#include "designer/format/LineBoxFormatCommand.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"

IMPLEMENT_DYNAMIC(VFormatBoxSheet, CSPropertySheet)

VFormatBoxSheet::VFormatBoxSheet(UINT captionId, CWnd* parent, UINT startPage)
    : CSPropertySheet(captionId, parent, startPage)
{
    m_boxPage.setRoundingPage(&m_roundingPage);
    m_roundingPage.setBoxValues(&m_boxPage.values());
}

void VFormatBoxSheet::addPages()
{
    AddPage(&m_boxPage);
    AddPage(&m_roundingPage);
}

int VFormatBoxSheet::initFromBox(RDBoxObject& box)
{
    m_boxPage.initFromBox(box);
    m_roundingPage.initFromBox(box);
    // Has to come after both loads, since it reads the rounding page's values and adjusts the box
    // page's with them.
    m_boxPage.followRounding();
    addPages();
    return 1;
}

int VFormatBoxSheet::initFromBoxes(const std::vector<RDReportObject*>& boxes, const RDReportObjectFormat& format,
    const RDAdornmentType& border)
{
    m_boxPage.initFromBoxes(boxes, format, border);
    m_roundingPage.initFromBoxes(boxes, border);
    m_boxPage.followRounding();
    addPages();
    return 1;
}

std::unique_ptr<RDReportCommand> VFormatBoxSheet::makeBoxCommand(RDReportDocument* document, RDBoxObject& box)
{
    const auto* format = dynamic_cast<const RDReportObjectFormat*>(box.getObjectFormat());
    const auto* border = dynamic_cast<const RDAdornmentType*>(box.getAdornmentType());
    // Without an object format and a border of these types there is nothing to compare the pages
    // with, so the caller gets null, just as when nothing changed.
    if (!format || !border)
        return nullptr;
    return MakeLineBoxCommand(document, {&box}, *format, *border, m_boxPage.values(), &m_roundingPage.values());
}

std::unique_ptr<RDReportCommand> VFormatBoxSheet::makeBoxesCommand(RDReportDocument* document,
    const std::vector<RDReportObject*>& boxes, const RDReportObjectFormat& format, const RDAdornmentType& border)
{
    return MakeLineBoxCommand(document, boxes, format, border, m_boxPage.values(), &m_roundingPage.values());
}
