#pragma once
// An in-place subreport: the subreport formatted right inside its object
// into a sub-page, drawn, searched and written as part of the main page.
// A subreport that does not end on this page leaves the start record of
// its next sub-page in the next page's start record; one that keeps
// together, or whose sub-page shows no body section, is pushed whole to
// the next page instead. With blank suppression a subreport without data
// shows nothing.
//
// Record 66 into an encapsulated page (two-byte length): the common part,
// the caption's font colour index and the object's index among the
// page's subreport instances, the tool tip, the hyperlink, the drill-down
// tab text and the report-part record.
#include "formatting/subreport/PFFormattedSubReportObject.h"
#include "formatting/subreport/PFSubreportInstance.h"

class PFFormattedPage;

class PFFormattedInPlaceSubReportObject : public PFFormattedSubReportObject {
public:
    static constexpr uint16_t InPlaceRecord = 66;

    PFFormattedInPlaceSubReportObject(RDSubreportObject* object, PFFormattedSection* section);
    // Shares the sub-page and the run it came from.
    PFFormattedInPlaceSubReportObject(const PFFormattedInPlaceSubReportObject& other);
    PFFormattedInPlaceSubReportObject& operator=(const PFFormattedInPlaceSubReportObject&) = delete;
    ~PFFormattedInPlaceSubReportObject() override;

    // Cuts the object at `limit.y`: hidden, its box; shown, the sub-page
    // before its first section reaching below the limit, from which the
    // next page's sub-page starts. 29821 and 29804 with the cause.
    [[nodiscard]] uint32_t fitIntoSpaceLeft(uint16_t& fits, POINT limit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, uint16_t mustSplit, CSPort* measuringPort) override;
    uint16_t applyTightHorizontal(uint32_t) override { return isVisible() ? 1 : 0; }
    // Searches the sub-page.
    bool findText(const CString& request, uint32_t& found, uint16_t forward, int32_t, int32_t) override;
    bool canBePlaceholder() const override;
    bool containsPlaceholder() const override;
    bool isPlaceholder() const override;
    [[nodiscard]] uint32_t writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset) override;
    PFFormattedReportObjectBase* clone() const override;
    // Also lists itself among the page's subreport instances (a hidden
    // one, or one without sub-page, writes an empty page) and registers
    // what its sub-page shares.
    void registerSharedInstances(PFEncapsulatedPageLists& lists, const PFSectionWriteSettings& settings) override;

    [[nodiscard]] uint32_t drawSubreportContent(CSPort& port, const RECT* band, int32_t left, int32_t top,
        int32_t right, int32_t bottom) override;
    // Runs the subreport for the record and formats its sub-page into the
    // space the object has on the page. 14596 without a subreport
    // document; 29818 with the cause.
    [[nodiscard]] uint32_t formatSubreportContent(int32_t rightEdge, int32_t bottomLimit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort,
        RDFontColourInstance* captionFontColour, void* processingContext, uint16_t topOfPage,
        uint16_t allowPlaceholders) override;

    PFFormattedPage* getSubPage() const { return subPage; }
    // The run of the subreport the sub-page came from; none before the
    // object was formatted.
    const PFSubreportInstanceRef& getSubreportInstance() const { return instance; }
    // Whether some body section (not of the page areas) of the page is
    // printed.
    static bool hasPrintedBodySection(const PFFormattedPage& page);


private:
    void setSubPage(PFFormattedPage* page);

    PFFormattedPage* subPage = nullptr;
    PFSubreportInstanceRef instance;
};
