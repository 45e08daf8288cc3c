#pragma once
// A subreport object printed in a section. In place, the subreport is
// formatted right there into a sub-page of its own that may continue on
// the next page; on demand only a caption is printed, which a viewer
// follows into a view of its own. This base does what both kinds share:
// the caption's font and colour, the placement rules of format, drawing
// inside the insets, the view state a viewer opens and the hot spot.
#include "formatting/pages/PFFormattedReportObject.h"
#include "report/objects/PFFormattingInterfaces.h"

#include <cstdint>

class PFEncapsulatedPageLists;
class RDFieldDefinitionInterface;
class RDFontColourInstance;
class RDSubreportObject;
struct PFSectionWriteSettings;

class PFFormattedSubReportObject : public PFFormattedReportObjectBase, public PFFormattedSubreportObject {
public:
    // Formatting the subreport failed, with the cause.
    static constexpr uint32_t SubreportNotFormatted = 29818;
    // The subreport's format information could not be set up.
    static constexpr uint32_t FormatInfoFailed = 29834;
    // A split could not keep its start record or state, with the cause.
    static constexpr uint32_t SplitStartFailed = 29821;
    static constexpr uint32_t SplitFailed = 29804;
    // How far below the bottom limit an object pushed to the next page
    // claims to reach.
    static constexpr int32_t PushBelowLimit = 10;

    PFFormattedSubReportObject(RDSubreportObject* object, PFFormattedSection* section);
    PFFormattedSubReportObject(const PFFormattedSubReportObject& other);
    PFFormattedSubReportObject& operator=(const PFFormattedSubReportObject&) = delete;
    ~PFFormattedSubReportObject() override;

    // ---- PFFormattedSubreportObject ----
    void clearFirstFlag() override { formatsWithoutRecordValues = 0; }

    // ---- the base's operations ----
    bool isVisible() const override { return PFFormattedReportObjectBase::isVisible() && hasContent != 0; }
    // The insets' rectangle at the object's place handed to the kind.
    [[nodiscard]] uint32_t draw(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin,
        uint16_t throughImage, uint16_t contentOnly) override;
    // Formats, resolves the caption's font and colour, places the object
    // and lets the kind format its content. 29818 with the cause.
    [[nodiscard]] uint32_t format(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort, uint32_t passOn,
        void* processingContext, uint16_t topOfPage, uint16_t allowPlaceholders) override;
    bool canDrillDown() const override { return true; }
    bool findText(const CString&, uint32_t&, uint16_t, int32_t, int32_t) override { return false; }
    // A view state over the parameters `document` runs with, the
    // subreport's linked to the instance's record; 14596 without a
    // subreport document or section.
    [[nodiscard]] uint32_t createViewState(RDReportDocument& document, VSViewState*& state) override;
    // The subreport's identifier and centre.
    [[nodiscard]] uint32_t getHyperlinkText(uint32_t, uint32_t, uint32_t, PFHyperlinkInfo& info) override;
    bool checkFitWhenPlaceholder() const override { return false; }

    // What the object's records share on the page being written: the
    // caption's font and colour.
    virtual void registerSharedInstances(PFEncapsulatedPageLists& lists, const PFSectionWriteSettings& settings);

    // ---- what the kinds add ----
    // Draws the content into the rectangle inside the insets.
    [[nodiscard]] virtual uint32_t drawSubreportContent(CSPort& port, const RECT* band, int32_t left, int32_t top,
        int32_t right, int32_t bottom) = 0;
    // Lays out the content for this record; a status.
    [[nodiscard]] virtual uint32_t formatSubreportContent(int32_t rightEdge, int32_t bottomLimit,
        PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort,
        RDFontColourInstance* captionFontColour, void* processingContext, uint16_t topOfPage,
        uint16_t allowPlaceholders) = 0;

    RDSubreportObject* subreportObject() const;
    RDFontColourInstance* getFontColour() const { return fontColour; }

    // 0 once the subreport turned out empty (blank suppression).
    uint16_t hasContent = 1;
    // The subreport may be formatted without values the main report reads
    // with its records; cleared when a link passes such a value.
    uint16_t formatsWithoutRecordValues = 1;
    // The drill-down tab's text for this record; empty without formula.
    CString drillDownTabText;

protected:
    // The report object's height less what earlier pages showed.
    int32_t remainingDesignHeight() const;
    // The value of `formula` for the record being formatted, as a string
    // field shows its value (empty for a record without one); `given` is
    // false without formula or without a record to evaluate it for (the
    // section formats outside a data context). A failing fetch is returned
    // as it is.
    [[nodiscard]] uint32_t formulaText(RDFieldDefinitionInterface* formula, CString& text, bool& given) const;
    void setFontColour(RDFontColourInstance* resolved);

private:
    RDFontColourInstance* fontColour = nullptr;
};
