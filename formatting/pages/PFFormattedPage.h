#pragma once
// One formatted page: its sections in page order (one use held of each),
// the cursor the page formatter moves while it fills the page, and what
// viewers, printers and exporters ask of it: drawing, hit tests, content
// size and repetition across horizontal pages. Counted: the last release
// deletes it. PFFormattedPageManager keeps page 1, the last page and the
// three pages used most recently.
//
// Levels order the sections down the page: 0 the page areas (and sections
// the formatter marks), 1 the report area, group n at n + 2, the details
// last; there are the report's group count + 3 of them.
#include "foundation/containers/CSObArray.h"
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <functional>
#include <tuple>
#include <vector>

class CSPort;
class CSRecordArchive;
class PFEncapsulatedPageLists;
class PFFormattedDrawingObject;
class CString;
class PFFormattedReportObjectBase;
class PFFormattedSection;
struct PFHyperlinkInfo;
class PFPreviewPictureTaker;
class RDReportDefinition;
class RDReportDocument;
class RDReportObject;
class RDSection;
class VSViewState;
struct PFSectionWriteSettings;
struct PFLineAndBoxModel;

// A multi-column layout of the details: kind 1 cells of the fixed column
// height, kind 2 cells as high as their sections; direction 0 across, 1
// down; a column width of 0 is the page width.
struct PFColumnLayout {
    uint16_t kind = 0;
    int32_t columnWidth = 0;
    int32_t columnHeight = 0;
    int32_t horizontalGap = 0;
    int32_t verticalGap = 0;
    uint16_t direction = 0;
    // A new column resets every group level too, not only the details.
    uint16_t resetsGroupLevels = 0;
    // The group areas are laid out in the columns with the details.
    uint16_t groupsInColumns = 0;
};

// Where the cursor of a multi-column page stood before a band of cells
// was closed, and where the closing put the band's sections, so that a
// section that then goes nowhere can give the band back.
struct PFColumnPosition {
    int32_t currentX = 0;
    int32_t currentY = 0;
    int32_t columnTop = 0;
    int32_t columnBottom = 0;
    int32_t cellTop = 0;
    PFFormattedSection* bandFirst = nullptr;
    int32_t bandTop = 0;
    std::vector<int32_t> columnYs;
    // Each section the closing moved, with its x and y before.
    std::vector<std::tuple<PFFormattedSection*, int32_t, int32_t>> moved;
};

// Where a text search over a page stands: the section, the object walk
// inside it and the position of the last match. A fresh search has a
// negative section index; the end of the page leaves PastTheEnd.
struct PFPageSearchPosition {
    static constexpr int32_t PastTheEnd = 0x7FFFFFFF;
    int32_t sectionIndex = -1;
    int32_t objectIndex = -1;
    uint32_t found = 0;
    // The walk of the section at sectionIndex has begun.
    bool inSection = false;
};

class PFFormattedPage : public CSObject {
public:
    // An empty page of the formatting area (width, height) for a report of
    // `groupCount` groups whose printed page is `printableWidth` wide.
    PFFormattedPage(uint32_t pageNumber, int32_t width, int32_t height, uint16_t groupCount, int32_t printableWidth);
    // Releases its sections.
    ~PFFormattedPage() override;
    PFFormattedPage(const PFFormattedPage&) = delete;
    PFFormattedPage& operator=(const PFFormattedPage&) = delete;

    uint32_t addRef() { return ++m_useCount; }
    uint32_t getUseCount() const { return m_useCount; }
    // The new count; the page is deleted at 0.
    uint32_t release();

    // The level the section takes on this page.
    uint16_t levelOf(const PFFormattedSection& section) const;
    uint16_t getLevelCount() const { return static_cast<uint16_t>(m_columnYs.size()); }
    // The bit of an area (kind, group number) in the suppressed-areas set:
    // 0 the report area, n + 1 group n, the group count + 1 the details,
    // + 2 the page area.
    uint32_t areaBit(uint32_t areaKind, uint16_t groupNumber) const;
    uint32_t areaBit(const PFFormattedSection& section) const;

    // Places the section at the cursor and moves the cursor past it; a
    // blank section that is suppressed when blank is discarded instead
    // (its area is remembered as suppressed) and a header drops an
    // unprinted details section before it. `printedCount`, when given,
    // loses the dropped section. 14594 when the section cannot be added.
    [[nodiscard]] uint32_t placeSection(PFFormattedSection* section, uint16_t& discard, int32_t* printedCount);
    int32_t getSectionCount() const { return m_sections.getSize(); }
    PFFormattedSection* getSection(int32_t index) const;
    PFFormattedSection* getLastSection() const;
    // Removes and releases the section.
    void removeSection(PFFormattedSection* section);
    // The largest of currentY and the y recorded at `level` and deeper.
    int32_t maxColumnY(uint16_t level) const;
    int32_t getColumnY(uint16_t level) const { return m_columnYs[level]; }
    // Adds to currentY, never past bottomLimit.
    void advanceY(int32_t amount);

    // The layout of the details' columns (kind 0: none).
    void setColumnLayout(const PFColumnLayout& layout) { m_columns = layout; }
    const PFColumnLayout& getColumnLayout() const { return m_columns; }
    // Whether the section's area is laid out in the columns.
    bool usesColumns(const PFFormattedSection& section) const;
    // Moves the cursor to the next cell of the columns after the cell just
    // placed, starting a new column or row where the page asks for it;
    // the page is full when no column fits.
    void moveToNextCell();
    // Whether one more column fits right of the cursor.
    bool fitsAnotherColumn() const;
    // Before a section outside the columns: the band of cells placed
    // since the last such section is laid out for good (flowing columns
    // filled down are balanced, as short as their cells allow) and the
    // cursor goes to the left edge below the band's lowest cell, where a
    // new band starts after the section. False, and nothing changes,
    // when no band is open and the cursor stands at the left edge; `saved`
    // gets what restoreColumnPosition needs.
    bool closeColumnBand(PFColumnPosition& saved);
    // Gives a closed band back: its sections where they stood, the cursor
    // inside it.
    void restoreColumnPosition(const PFColumnPosition& saved);
    // The finished page: its last band of cells laid out for good, as a
    // section outside the columns would lay it out.
    void distributeColumns();

    // The widest right edge of the sections, kept once computed unless
    // `recompute`; the lowest bottom.
    int32_t getContentWidth(bool recompute = false);
    int32_t getContentHeight() const;
    // When the content is wider than the printed page: every section
    // widened to the whole number of printed pages and its repeating
    // objects cloned onto each further one. The number of horizontal
    // pages.
    int32_t repeatForHorizontalPages();

    // The object at the point (page twips): the later section, then its
    // topmost object; none. `sectionOut` gets the section.
    PFFormattedReportObjectBase* hitTest(int32_t x, int32_t y, PFFormattedSection** sectionOut = nullptr) const;
    // Keeps the piece (owned), lines and boxes apart, each list in the
    // report's section order of the pieces' start sections, then by their
    // order in that section.
    void addLineOrBox(PFFormattedDrawingObject* piece);
    int32_t getLineCount() const { return m_lines.getSize(); }
    int32_t getBoxCount() const { return m_boxes.getSize(); }
    PFFormattedDrawingObject* getLine(int32_t index) const;
    PFFormattedDrawingObject* getBox(int32_t index) const;
    // Lays out the lines and boxes once (later calls do nothing), then,
    // when the content is wider than the printed page, copies each piece
    // that repeats onto every further horizontal page (moved right by the
    // page width times the page's ordinal, after its source, marked as a
    // copy). 14594 when a piece cannot be made.
    [[nodiscard]] uint32_t ensureLinesAndBoxes(const PFLineAndBoxModel& model);

    // The room left for the section: the width right of the cursor and the
    // height below the y at which placing would put it. Less than half a
    // device pixel (`pixelTwips` long) of height is none.
    SIZE getSpaceLeft(const PFFormattedSection& section, int32_t pixelTwips) const;
    // The first section showing the record that is a group section of a
    // group number + 1 of at least `groupLevel` or a details section;
    // else the first showing it; none.
    PFFormattedSection* findSectionByRecordNumber(uint32_t number, uint16_t groupLevel) const;
    // The group or details section showing the record (unprinted ones
    // passed over when `skipUnprinted`); `ordinal` its index among the
    // sections, or among the printed ones with `countPrintedOnly`; -1
    // and none when no section shows it.
    PFFormattedSection* findSectionForRecord(uint32_t number, bool skipUnprinted, bool countPrintedOnly,
        int32_t& ordinal) const;
    // Clears `state`; then the view state the object at the point makes
    // for a viewer that opens it (the caller owns it), its failure as it
    // is. 31560 with 31561 as its cause when no object is there.
    [[nodiscard]] uint32_t createViewStateAt(int32_t x, int32_t y, RDReportDocument& document,
        VSViewState*& state) const;
    // The hyperlink of the object at the point; 31560 with 31561 as its
    // cause when no object is there, 31559 with the cause when the object
    // fails (a cancel by the user is passed on as it is).
    [[nodiscard]] uint32_t getHyperlinkAt(int32_t x, int32_t y, PFHyperlinkInfo& info) const;
    // The text search of the printed sections in page order, each section
    // walked in reading order (see PFFormattedSection::findText); whether
    // a match was found, then `position` stands on it.
    bool findText(const CString& request, PFPageSearchPosition& position, uint16_t forward);

    // Whether a report line or box can be laid out: it starts within its
    // start section's height, its end is not above or left of its start
    // when both lie in one section, and its end section does not come
    // before its start section in `sectionOrder` (a report header running
    // into a page header excepted).
    static bool isLineOrBoxOnPage(const RDReportObject& object,
        const std::function<int32_t(const RDSection*)>& sectionOrder);

    // ---- rewinding (the page formatter) ----
    // Before formatting the page again: the cursor and the columns back at
    // the top, the sections the formatter marked let go, the others kept
    // and the cursor moved past them.
    void resetForReformat();
    // Removes and releases the sections from `index` on; the cursor goes
    // back to the first removed section's y.
    void removeSectionsFrom(int32_t index);
    // Unless the page is full, stacks the sections from the last back to
    // `from` against the bottom limit and moves the cursor there.
    void moveSectionsToBottom(const PFFormattedSection* from);
    // The heights of the sections from the last back to `from`.
    int32_t heightOfSectionsFrom(const PFFormattedSection* from) const;
    // The heights of the leading printed page header sections (report
    // header sections before them are passed over).
    int32_t getPageHeaderHeight() const;
    // The printed sections among the first index + 1, less 1.
    int32_t printedOrdinal(int32_t index) const;
    // For a section outside the page areas: walks back over unprinted
    // sections of its group or a deeper one; at a header of the same area
    // pair it removes every section after that header and answers true.
    bool removeRepeatedHeaderSections(const PFFormattedSection& section);

    // The report object at the point; 31565 with 31561 as its cause when
    // no object is there.
    [[nodiscard]] uint32_t getObjectAt(int32_t x, int32_t y, RDReportObject*& object) const;
    // The last section containing the point and its index; none and -1.
    PFFormattedSection* getSectionAt(int32_t x, int32_t y, int32_t& index) const;

    // The printed sections' backgrounds, then the boxes, the lines and the
    // sections' objects; the status of the last section drawn.
    [[nodiscard]] uint32_t draw(CSPort& port, int32_t xOrigin, int32_t yOrigin, uint16_t throughImage);
    // The same for the printed sections that meet the band (and the page
    // footers), their objects given the band. 29778 with the cause.
    [[nodiscard]] uint32_t drawInBand(CSPort& port, const RECT& band, int32_t xOrigin, int32_t yOrigin);

    // ---- encapsulated pages ----
    // Before anything is written: each section's registration, then each
    // line's and box's (`definition` holds the images).
    void registerSharedInstances(PFEncapsulatedPageLists& lists, const PFSectionWriteSettings& settings,
        const RDReportDefinition* definition);
    // The page's lines and boxes (records 67, 68), then one record group
    // per printed section with the indexes `lists` gave; an index that
    // fails ends the page with its 14596. The first failure ends it.
    [[nodiscard]] uint32_t writeToArchive(CSRecordArchive& archive, PFEncapsulatedPageLists& lists,
        const PFSectionWriteSettings& settings, uint16_t groupCount);

    uint32_t pageNumber;
    int32_t width;
    int32_t height;
    int32_t currentX = 0;
    int32_t currentY = 0;
    int32_t bottomLimit;
    int32_t columnTop = 0;
    // The lowest y reached by the cells of the current row.
    int32_t columnBottom = 0;
    uint16_t isFull = 0;
    uint16_t isLastPage = 0;
    uint16_t currentLevel = 0;
    uint16_t levelLimit;
    uint16_t levelLimitActive = 0;
    uint16_t containsPlaceholders = 0;
    // A page of an in-place subreport: its lines and boxes end at its
    // content height.
    uint16_t isSubreportPage = 0;
    // Formatted before the report's total page count was known.
    uint16_t missingTotalPageCount = 0;
    uint16_t linesAndBoxesDone = 0;
    // Given by the page formatter; every section's record context takes it.
    uint16_t formatterWord = 0;
    uint32_t suppressedAreas = 0;
    PFFormattedSection* firstPrintedSection = nullptr;
    int32_t firstPrintedSectionY = 0;
    int32_t horizontalPageWidth;
    // The record number of the section placed last.
    uint32_t recordNumber = 0;
    // Formatted while the total page count was not known yet: a request
    // that needs the final count formats it again.
    uint16_t provisionalTotals = 0;
    // Formatted in the alternate content mode.
    uint16_t alternateContent = 0;
    // Holds an object whose content is fetched again when the page is
    // asked for anew.
    uint16_t needsRefresh = 0;

private:
    // The y at which placing would put the printed section after `last`,
    // and the level it would take there.
    int32_t startYFor(const PFFormattedSection& section, const PFFormattedSection* last, uint16_t& placedLevel) const;
    bool sameAreaAndSide(const PFFormattedSection& a, const PFFormattedSection& b) const;
    void setLevelY(uint16_t level, int32_t value);
    int32_t columnWidthOrPage() const { return m_columns.columnWidth > 0 ? m_columns.columnWidth : width; }
    // A new column starts at columnTop in the same row.
    void startColumn();
    // The open band's sections balanced over the columns (flowing cells
    // filled down, none of them cut); each move recorded in `moved` when
    // given. The band's lowest bottom.
    int32_t layOutBand(std::vector<std::tuple<PFFormattedSection*, int32_t, int32_t>>* moved);
    // The x of each column a band can use, from the left edge.
    std::vector<int32_t> bandColumnXs() const;

    uint32_t m_useCount = 0;
    uint16_t m_groupCount;
    CSObjectArray m_sections;
    CSObjectArray m_lines;
    CSObjectArray m_boxes;
    const PFLineAndBoxModel* m_model = nullptr;
    PFColumnLayout m_columns;
    // The top of the current cell (fixed-height cells).
    int32_t m_cellTop = 0;
    // The open band of cells: its first section (none: no band open) and
    // its top.
    PFFormattedSection* m_bandFirst = nullptr;
    int32_t m_bandTop = 0;
    std::vector<int32_t> m_columnYs;
    int32_t m_contentWidth = -1;
};

// The pages already formatted that a viewer is likely to ask for again.
class PFFormattedPageManager : public CSObject {
public:
    PFFormattedPageManager() = default;
    // Releases every page it keeps.
    ~PFFormattedPageManager() override;
    PFFormattedPageManager(const PFFormattedPageManager&) = delete;
    PFFormattedPageManager& operator=(const PFFormattedPageManager&) = delete;

    // Takes a use of the page and keeps it: page 1 and the last page apart
    // (a second of either is let go at once), any other at the front of
    // the recent pages, of which at most three stay. Page 1 without
    // placeholders, when first kept, becomes the report's preview picture
    // if the taker wants one.
    void addPage(PFFormattedPage* page);
    // The kept page `number` (a recent one moves to the front); none.
    PFFormattedPage* findPage(uint32_t number);
    PFFormattedPage* getNextPage(const PFFormattedPage& page) { return findPage(page.pageNumber + 1); }
    // Lets go of every kept page numbered `number` or higher (page 1 when
    // `number` is 1 or less).
    void discardPagesFrom(uint32_t number);
    int32_t getRecentPageCount() const { return m_recentPages.getSize(); }
    // The lines and boxes every page handed out is laid out with (kept,
    // not owned); none: pages are handed out as they are.
    void setLineAndBoxModel(const PFLineAndBoxModel* model) { m_model = model; }
    // Who takes the preview picture (kept, not owned); none: no picture is
    // made.
    void setPreviewPictureTaker(PFPreviewPictureTaker* taker) { m_previewTaker = taker; }

    static constexpr int32_t RecentPagesKept = 3;

private:
    PFFormattedPage* m_firstPage = nullptr;
    PFFormattedPage* m_lastPage = nullptr;
    CSObjectArray m_recentPages;
    const PFLineAndBoxModel* m_model = nullptr;
    PFPreviewPictureTaker* m_previewTaker = nullptr;

    PFFormattedPage* handOut(PFFormattedPage* page);
    // A picture that cannot be made leaves the report without one.
    void makePreviewPicture(PFFormattedPage& page);
};
