#pragma once
// The Format Editor of subreport objects: the base sheet's Common and
// Border pages, a Font page for the subreport's caption font and, for one
// subreport, the Subreport page of its own options; no Hyperlink page. It
// keeps a working copy of the caption's font and colour, its description
// and colour, and after OK builds one "Format Object" command of what
// changed (for a selection, one command over every object).
#include "designer/format/VObjectPropertySheet.h"
#include "designer/format/VSubreportFormatPage.h"
#include "designer/format/VSubreportTextFontPage.h"
#include "foundation/fonts/CSFontDescription.h"
#include "objects/formats/objectformats/RDFontColour.h"

class VSubreportPropertySheet : public VObjectPropertySheet {
    DECLARE_DYNAMIC(VSubreportPropertySheet)
public:
    // Start pages of the Font and Subreport pages.
    static constexpr UINT FontStartPage = 3;
    static constexpr UINT SubreportStartPage = 5;
    // The sample's kinds of a selection: subreports only, some field
    // objects among them, and any other object among them ("Multiple
    // Objects" all three).
    static constexpr int32_t SubreportSelectionKind = 4;
    static constexpr int32_t FieldSelectionKind = 3;
    static constexpr int32_t MixedSelectionKind = 13;

    // "Format Editor" on one subreport: the working font colour, its
    // font's description and its colour are the object's caption's.
    VSubreportPropertySheet(CWnd* parent, RDReportObject* object, UINT startPage);
    // A selection whose formats the caller merged; `fontColour` (copied)
    // may be none.
    VSubreportPropertySheet(CWnd* parent, const std::vector<RDReportObject*>& objects, uint16_t canGrow,
        const RDReportObjectFormat& mergedFormat, const RDAdornmentType& mergedBorder,
        const CSFontDescription& mergedFont, uint32_t mergedColour, const RDFontColour* fontColour, UINT startPage);

    // The sample's font from the working description over the fields'
    // new-object font, in the working colour (black when mixed).
    bool createSample() override;
    // Common, Border, Font and, for one object, Subreport.
    bool addPages() override;
    // The base's, then the caption's font and colour read again.
    void setObject(RDReportObject* object) override;
    // The Common, Border (when shown) and Subreport (when shown) pages
    // straight into the target, then the sample's font colour unless the
    // object is read-only; the command that empties the history.
    CSCommand* applyToObject(RDReportDocument* document) override;
    // After OK: none when nothing changed.
    CSCommand* createFormatCommand(RDReportDocument* document, RDReportObject* object) override;

    VSubreportFormatPage& getSubreportPage() { return m_subreportPage; }
    VSubreportTextFontPage& getFontPage() { return m_fontPage; }
    const RDFontColour& getWorkingFontColour() const { return m_fontColour; }
    const CSFontDescription& getFontDescription() const { return m_fontDescription; }
    uint32_t getColour() const { return m_colour; }
    bool hasFontColour() const { return m_hasFontColour != 0; }

private:
    void readFontColour(const RDReportObject* object);
    int32_t sampleKind() const;

    VSubreportFormatPage m_subreportPage;
    VSubreportTextFontPage m_fontPage;
    RDFontColour m_fontColour;
    CSFontDescription m_fontDescription;
    uint32_t m_colour = TextFontValues::MixedColour;
    uint16_t m_hasFontColour = 0;
};
