#pragma once
// The Format Editor of boxes: the "Box" page and the "Rounding" page, in
// this order. After OK it makes the one command of what changed.
#include "designer/format/VFormatBoxPage.h"
#include "designer/format/VFormatRoundBoxPage.h"
#include "widgets/sheets/CSPropertySheet.h"

#include <memory>
#include <vector>

class RDReportCommand;
class RDReportDocument;

class VFormatBoxSheet : public CSPropertySheet {
    DECLARE_DYNAMIC(VFormatBoxSheet)
public:
    static constexpr UINT CaptionId = 17006;

    VFormatBoxSheet(UINT captionId, CWnd* parent, UINT startPage);

    // Both pages loaded and added, the box page first.
    int initFromBox(RDBoxObject& box);
    int initFromBoxes(const std::vector<RDReportObject*>& boxes, const RDReportObjectFormat& format,
        const RDAdornmentType& border);
    // The command, none when nothing changed.
    std::unique_ptr<RDReportCommand> makeBoxCommand(RDReportDocument* document, RDBoxObject& box);
    std::unique_ptr<RDReportCommand> makeBoxesCommand(RDReportDocument* document,
        const std::vector<RDReportObject*>& boxes, const RDReportObjectFormat& format, const RDAdornmentType& border);

    VFormatBoxPage& boxPage() { return m_boxPage; }
    VFormatRoundBoxPage& roundingPage() { return m_roundingPage; }

private:
    void addPages();

    VFormatBoxPage m_boxPage;
    VFormatRoundBoxPage m_roundingPage;
};
