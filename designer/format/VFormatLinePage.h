#pragma once
// The Format Editor's "Line" page: the line-and-box page without fill,
// drop shadow or close-border, whose extend check box reads "&Move to
// Bottom of Section when Printing" unless every line is vertical. It makes
// the line's command itself, the line sheet holding no other page.
#include "designer/format/VFormatLineBoxPage.h"

#include <memory>
#include <vector>

class RDLineObject;
class RDReportCommand;
class RDReportDocument;

class VFormatLinePage : public VFormatLineBoxPage {
    DECLARE_DYNAMIC(VFormatLinePage)
public:
    static constexpr UINT MoveToBottomTextId = 17174;
    static constexpr UINT HelpId = 16513;

    VFormatLinePage() : VFormatLineBoxPage(LineCaptionId, false) {}

    int initFromLine(RDLineObject& line);
    int initFromLines(const std::vector<RDReportObject*>& lines, const RDReportObjectFormat& format,
        const RDAdornmentType& border);
    // After OK: the command, none when nothing changed.
    std::unique_ptr<RDReportCommand> makeLineCommand(RDReportDocument* document, RDLineObject& line) const;
    std::unique_ptr<RDReportCommand> makeLinesCommand(RDReportDocument* document,
        const std::vector<RDReportObject*>& lines, const RDReportObjectFormat& format,
        const RDAdornmentType& border) const;

    BOOL OnInitDialog() override;
};
