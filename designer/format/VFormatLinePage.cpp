/*
 * Carries a line's border settings between the report and the shared line-and-box page. One of the
 * two init calls has to load m_values before the page opens; OnInitDialog then hides and relabels
 * controls to suit a line, and after OK a make call builds the command from the same m_values.
 */
#include "designer/format/VFormatLinePage.h"

#include "commands/framework/RDReportCommand.h"
#include "designer/format/LineBoxFormatCommand.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(VFormatLinePage, VFormatLineBoxPage)

int VFormatLinePage::initFromLine(RDLineObject& line)
{
    m_values.loadFromLine(line);
    return 1;
}

int VFormatLinePage::initFromLines(const std::vector<RDReportObject*>& lines, const RDReportObjectFormat& format,
    const RDAdornmentType& border)
{
    m_values.loadFromLines(lines, format, border);
    return 1;
}

std::unique_ptr<RDReportCommand> VFormatLinePage::makeLineCommand(RDReportDocument* document,
    RDLineObject& line) const
{
    // Format and border are read from the line as it stands now, and a line without either of the
    // expected types yields no command.
    const auto* format = dynamic_cast<const RDReportObjectFormat*>(line.getObjectFormat());
    const auto* border = dynamic_cast<const RDAdornmentType*>(line.getAdornmentType());
    if (!format || !border)
        return nullptr;
    return MakeLineBoxCommand(document, {&line}, *format, *border, m_values, nullptr);
}

std::unique_ptr<RDReportCommand> VFormatLinePage::makeLinesCommand(RDReportDocument* document,
    const std::vector<RDReportObject*>& lines, const RDReportObjectFormat& format,
    const RDAdornmentType& border) const
{
    return MakeLineBoxCommand(document, lines, format, border, m_values, nullptr);
}

BOOL VFormatLinePage::OnInitDialog()
{
    const BOOL result = VFormatLineBoxPage::OnInitDialog();
    for (int id : {FillCheckId, FillGroupId, CloseBorderId, DropShadowId, FillColourId})
        showControl(id, false);
    // A selection whose lines differ in read-only still leaves the line colour enabled, as just
    // the Set state disables it here.
    enableControl(LineColourId, m_values.readOnly != LineBoxFormatValues::Set);
    if (m_values.extendReadsMove()) {
        CString text;
        text.LoadString(MoveToBottomTextId);
        if (HWND control = GetDlgItem(ExtendId))
            ::SetWindowTextW(control, text.GetString());
    }
    return result;
}
