#pragma once
// Lays out one section of an area instance for the current record: makes
// the formatted objects, fits them into the space the page has left, cuts
// what does not fit and records in the next page's start state where the
// section resumes. One formatter serves a whole page request: the split
// tolerance it learns (how far below the top of a fresh page an object
// that keeps together may still start and be split instead of moved)
// carries from section to section and page to page.
//
// Lengths are twips downwards from the section's top, or, for a continued
// section, from where it resumes. An object's vertical position in the
// formatted section is measured in that same frame.
#include "formatting/formatter/PFSectionLayout.h"
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <vector>

class CSPort;
class FormulaDataSource;
class PFFormattedReportObjectBase;
class PFInstanceDataSource;
class PFReportInstanceFormatInfo;
class PFReportObjectAndFormat;
class PFReportObjectInfo;
class PFSectionInfo;
class RDReportObjectFormat;
class RDReportObjectFormatInstance;

class PFSectionFormatter : public CSObject, public PFSectionLayout {
public:
    // Any failure inside formatSection, with the cause.
    static constexpr uint32_t SectionNotFormatted = 29784;
    // An object's own formatting failed, with the cause (inside 29784).
    static constexpr uint32_t ObjectNotFormatted = 29785;
    static constexpr int32_t InitialSplitTolerance = 360;

    // None of the pointers is owned; they must outlive the formatter.
    // `formatInfo` holds the section and object infos.
    PFSectionFormatter(PFInstanceDataSource* dataSource, CSObject* contextKey, void* documentContext,
        PFReportInstanceFormatInfo* formatInfo, CSPort* port, bool keepRefreshPages);
    ~PFSectionFormatter() override;
    PFSectionFormatter(const PFSectionFormatter&) = delete;
    PFSectionFormatter& operator=(const PFSectionFormatter&) = delete;

    // See PFSectionLayout. The returned section has no use taken; the
    // caller holds it. 29784 with the cause; then no section is returned
    // and none is left half made.
    [[nodiscard]] uint32_t formatSection(RDSection* section, PFFormattedSection*& formattedSection,
        PFFormattingDataContext* dataContext, PFPageStartInfo* resumeState, PFPageStartInfo* nextState,
        SIZE& available, RDSectionOptionsInstance* options, bool countMode, bool atTop, int32_t xOffset,
        uint32_t formatFlag) override;
    bool isStopped() const override { return stop != 0; }
    bool isCancelled() const override { return cancelled != 0; }
    // The tolerance as it has grown in this request.
    int32_t getSplitTolerance() const { return splitTolerance; }
    // What the formatter was made with, as the page formatter has them.
    PFInstanceDataSource* getDataSource() const { return dataSource; }
    void* getDocumentContext() const { return documentContext; }

private:
    // The whole-section test made before any object exists; false: nothing
    // of the section goes on this page. Marks the section continuing when
    // it is cut at the bottom of the space.
    bool fitsSection(PFPageStartInfo* nextState, const SIZE& available, const RDSectionOptionsInstance* options,
        PFFormattedSection& formattedSection) const;
    // Fills the working list from the section info and gives each item
    // its format for the current record. A status.
    [[nodiscard]] uint32_t prepareObjects(PFSectionInfo& sectionInfo);
    // The item's object format for the current record; the formulas of a
    // field object marked as print-time see the field's current value.
    [[nodiscard]] uint32_t computeObjectFormat(const PFReportObjectAndFormat& item, RDReportObjectFormat& design,
        FormulaDataSource* context, RDReportObjectFormatInstance*& effective);
    // Gives the formatted section, under each subreport of the working
    // list, the shared variables the subreport reads for this record.
    // A status.
    [[nodiscard]] uint32_t takeSubreportSharedStates(PFFormattedSection& formattedSection);
    // Grows the split tolerance, then drops the items that do not go on
    // this page (which may cut the section above an object). A status.
    [[nodiscard]] uint32_t sortOutObjects(PFPageStartInfo* resumeState, PFPageStartInfo* nextState, SIZE& available,
        PFFormattedSection& formattedSection);
    bool fitsObject(const PFReportObjectInfo& objectInfo, const RDReportObjectFormatInstance* format,
        PFPageStartInfo* resumeState, PFPageStartInfo* nextState, SIZE& available, uint16_t& splitMark,
        uint16_t& continues) const;
    // Formats the object and adds it to the section, which owns it from
    // then on; `formattedObject` is none when it was discarded or on a
    // failure (then released). 29784 with the cause.
    [[nodiscard]] uint32_t placeObject(PFFormattedReportObjectBase*& formattedObject,
        const PFReportObjectAndFormat& item, PFFormattedSection& formattedSection, PFPageStartInfo* resumeState,
        PFPageStartInfo* nextState, const SIZE& available, const RDSectionOptionsInstance* options);
    // The object's own layout; a discarded or failed object is released
    // (taken out of the section when it stands there) and becomes none.
    // 29785 with the cause.
    [[nodiscard]] uint32_t formatObject(PFFormattedReportObjectBase*& formattedObject,
        PFFormattedSection& formattedSection, PFPageStartInfo* resumeState, PFPageStartInfo* nextState,
        const SIZE& available, uint16_t splitMark, bool suppressIfBlank, const PFReportObjectInfo* objectInfo);
    // Cuts the placed objects at the bottom of the space, again and again
    // while a cut moves it up. A status.
    [[nodiscard]] uint32_t splitContinuingObjects(PFFormattedSection& formattedSection, SIZE& available,
        PFPageStartInfo* resumeState, PFPageStartInfo* nextState);
    // The section's width and height from its objects; false when the
    // section came out empty and was released.
    bool settleGeometry(PFFormattedSection*& formattedSection, const SIZE& available) const;
    // Whether a section of which nothing fits would show nothing anyway.
    // 14596 without a section or data context.
    [[nodiscard]] uint32_t testBlank(PFFormattedSection& formattedSection, const RDSectionOptionsInstance* options,
        bool& blank);
    void markBlank(PFFormattedSection& formattedSection, const PFSectionInfo& sectionInfo) const;

    // The report object's formatted object for the current record with
    // the item's format; none when the object has no formatted form. A
    // status.
    [[nodiscard]] uint32_t createObject(const PFReportObjectAndFormat& item, PFFormattedSection& formattedSection,
        PFFormattedReportObjectBase*& formattedObject);
    // Takes the object out of the section (or deletes it when it never
    // joined) and drops its saved state from the next page's state, which
    // a grid piece leaves while another piece of its grid stays.
    void removeObject(PFFormattedSection& formattedSection, PFFormattedReportObjectBase* object,
        PFPageStartInfo* nextState);
    // Adds the grid's continuation parts to the section after it;
    // `lastPiece` is the last one placed (the grid itself when none).
    [[nodiscard]] uint32_t placeGridPieces(PFFormattedReportObjectBase& grid, PFFormattedSection& formattedSection,
        PFFormattedReportObjectBase*& lastPiece);
    FormulaDataSource* formulaContext() const;

    PFInstanceDataSource* dataSource;
    CSObject* contextKey;
    void* documentContext;
    PFReportInstanceFormatInfo* formatInfo;
    CSPort* port;
    RDSection* section = nullptr;
    PFFormattingDataContext* dataContext = nullptr;
    uint16_t countMode = 0;
    uint32_t formatFlag = 1;
    uint16_t atTop = 0;
    // The section info's items that go on this page; not owned.
    std::vector<PFReportObjectAndFormat*> workingObjects;
    uint16_t cancelled = 0;
    int32_t splitTolerance = InitialSplitTolerance;
    uint16_t keepRefreshPages;
    uint16_t stop = 0;
    // Of the section being formatted: how much of it earlier pages
    // printed, and the last grid piece placed in it.
    int32_t resumeOffset = 0;
    // The section's width, as its section info keeps it.
    int32_t sectionWidth = 0;
    PFFormattedReportObjectBase* lastGridPiece = nullptr;
};
