#pragma once
// An on-demand subreport: only its caption is printed (the caption
// formula's value for the record, else the subreport's name), one
// paragraph per line of the caption text (a line ends at a carriage return
// or a line feed); a viewer that follows it opens the subreport in a view
// of its own. The caption splits between pages by whole lines.
//
// Records into an encapsulated page (two-byte length): 96, the drawing
// object index and the caption position shown first, then 80: the common
// part, the font colour index, the caption, the drill-down tab text, the
// tool tip, the hyperlink and the report-part record.
#include "formatting/subreport/PFFormattedSubReportObject.h"

#include <vector>

// What an on-demand caption cut at a page's bottom leaves: the first line
// the next page shows, and whether the caption goes on (restart 1) or only
// its box does.
class PFFormattedOnDemandSubReportObjectState : public PFFormattedReportObjectState {
public:
    PFFormattedOnDemandSubReportObjectState(RDReportObject* object, int32_t shown, int32_t position, uint16_t again)
        : PFFormattedReportObjectState(object, shown), captionPosition(position), restart(again)
    {
    }
    int32_t captionPosition;
    uint16_t restart;
};

class PFFormattedOnDemandSubReportObject : public PFFormattedSubReportObject {
public:
    static constexpr uint16_t CaptionPositionRecord = 96;
    static constexpr uint16_t OnDemandRecord = 80;
    // The line height without a font to measure.
    static constexpr int32_t DefaultLineHeight = 240;

    PFFormattedOnDemandSubReportObject(RDSubreportObject* object, PFFormattedSection* section);
    PFFormattedOnDemandSubReportObject(const PFFormattedOnDemandSubReportObject& other) = default;
    PFFormattedOnDemandSubReportObject& operator=(const PFFormattedOnDemandSubReportObject&) = delete;

    // Splits the caption by whole lines at `limit.y`; one line is forced at
    // the top of a page with `mustSplit`. 29804 with the cause.
    [[nodiscard]] uint32_t fitIntoSpaceLeft(uint16_t& fits, POINT limit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, uint16_t mustSplit, CSPort* measuringPort) override;
    // The box fits the caption's widest line.
    uint16_t applyTightHorizontal(uint32_t) override;
    [[nodiscard]] uint32_t writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset) override;
    PFFormattedReportObjectBase* clone() const override;

    [[nodiscard]] uint32_t drawSubreportContent(CSPort& port, const RECT* band, int32_t left, int32_t top,
        int32_t right, int32_t bottom) override;
    // The caption's lines from where this page continues it; 14596
    // without a measuring port.
    [[nodiscard]] uint32_t formatSubreportContent(int32_t rightEdge, int32_t bottomLimit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort,
        RDFontColourInstance* captionFontColour, void* processingContext, uint16_t topOfPage,
        uint16_t allowPlaceholders) override;

    // The caption split into its lines.
    static std::vector<CString> SplitCaption(const CString& caption);

    const std::vector<CString>& getCaptionLines() const { return captionLines; }

    CString caption;
    uint16_t restart = 1;
    // The lines [startPosition, endPosition) are shown on this page.
    int32_t startPosition = 0;
    int32_t endPosition = 0;

private:
    int32_t captionHeight(int32_t from, int32_t to) const { return (to - from) * lineHeight; }
    int32_t insets() const;

    std::vector<CString> captionLines;
    int32_t lineHeight = DefaultLineHeight;
    int32_t widestLine = 0;
};
