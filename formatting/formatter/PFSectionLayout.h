#pragma once
// Lays out one section of an area instance on the page being formatted:
// the section formatter implements it, area placement calls it. Lengths
// are twips downwards from the section's top (or from where a continued
// section resumes).
#include "platform/base/WinTypes.h"

#include <cstdint>

class PFFormattedSection;
class PFFormattingDataContext;
class PFPageStartInfo;
class RDSection;
class RDSectionOptionsInstance;

class PFSectionLayout {
public:
    virtual ~PFSectionLayout() = default;

    // Turns `section` into a formatted section for the data context's
    // current record, fitted into `available` (width, height; lowered when
    // the section is cut above an object). `formattedSection` is none when
    // nothing of the section goes on the page. `resumeState` is the state
    // the page resumes from, `nextState` the candidate state of the next
    // page; either may be none. A status.
    [[nodiscard]] virtual uint32_t formatSection(RDSection* section, PFFormattedSection*& formattedSection,
        PFFormattingDataContext* dataContext, PFPageStartInfo* resumeState, PFPageStartInfo* nextState,
        SIZE& available, RDSectionOptionsInstance* options, bool countMode, bool atTop, int32_t xOffset,
        uint32_t formatFlag) = 0;
    // A grid or subreport object needs refreshing: the caller ends the page.
    virtual bool isStopped() const = 0;
    // The data context reported a cancel while objects were formatted.
    virtual bool isCancelled() const = 0;
};
