#pragma once
// One printed instance of a report section on a formatted page: where it
// stands on the page (twips, relative to the printable area), the
// formatted objects placed in it (owned, in the order added), and the
// operations the page asks of it: hit tests, text search in reading order
// both ways, repetition on horizontal pages and clipped drawing. Counted:
// the last release deletes it with its objects.
#include "formatting/pages/PFFormattedReportObject.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/state/PFValueSnapshot.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CSRecordArchive;
class DSGroupValueGrid;
class FLFormulaState;
class PFDataContextSource;
class PFEncapsulatedPageLists;
class PFFormattedPage;
class PFFormattingDataContext;
class PFGroupNodePath;
struct PFGroupValueEntry;
class RDReportDefinition;
class RDReportDocument;
class RDReportObject;
class RDSection;
class RDSectionOptionsInstance;
class RDSubreportObject;
class VSViewState;

// What the encapsulated page writer tells a section: what the page
// includes and the indexes its shared instances were given.
struct PFSectionWriteSettings {
    // The main page (not a sub-page of an in-place subreport).
    bool mainPage = true;
    bool allowPlaceholders = false;
    // Invisible field objects are written too.
    bool hiddenFieldsIncluded = false;
    // Only objects whose report object is marked for the page.
    bool markedObjectsOnly = false;
    uint32_t sectionIndex = 0;
    uint32_t sectionOptionsIndex = 0;
    uint32_t totallerNodeIndex = 0;
    // Whether a report object is marked for the page.
    bool (*isMarked)(const RDReportObject*) = nullptr;
};

// Which records a section instance shows: the data source (not owned)
// and its first, current and last record numbers and two further
// positions, as the page formatter hands them over; where the source
// makes record contexts and where the instance's record stood.
struct PFSectionDataBinding {
    const void* dataSource = nullptr;
    uint32_t firstRecord = 0;
    uint32_t currentRecord = 0;
    uint32_t lastRecord = 0;
    uint32_t positions[2] = {0, 0};
    PFDataContextSource* records = nullptr;
    PFRecordPosition position;
};

class PFFormattedSection : public CSObject {
public:
    // `section` is not owned; `notPrinted` sections are formatted but
    // neither drawn nor written.
    PFFormattedSection(RDSection* section, uint16_t notPrinted);
    // Deletes its objects.
    ~PFFormattedSection() override;
    PFFormattedSection(const PFFormattedSection&) = delete;
    PFFormattedSection& operator=(const PFFormattedSection&) = delete;

    // The new count; release deletes the section at 0.
    uint32_t addRef() { return ++m_useCount; }
    uint32_t release();

    // Appends the object, which the section owns from now on, and marks
    // the section continuing when the object continues (never in a page
    // area footer). 14594 when the list cannot grow: the object stays the
    // caller's.
    [[nodiscard]] uint32_t addObject(PFFormattedReportObjectBase* object);
    // Removes and deletes the object.
    void removeObject(PFFormattedReportObjectBase* object);
    const PFFormattedReportObjectList& getObjects() const { return m_objects; }
    int32_t getObjectCount() const { return m_objects.getSize(); }
    // The ordinal of the object in the list; 0 when absent.
    int32_t indexOfObject(const PFFormattedReportObjectBase* object) const;
    // The placed object that stands nearest left of `object` in the
    // design: its design rectangle ends at or before the object's design
    // left and shares rows with it; of a grid in pieces, the rightmost
    // piece. None when nothing stands there.
    const PFFormattedReportObjectBase* findLeftNeighbour(const PFFormattedReportObjectBase& object) const;

    // Copies the binding (none: the section shows no records); the record
    // context, the group path, the group node path and the values handed
    // over for the old one go.
    void setDataBinding(const PFSectionDataBinding* binding);
    const PFSectionDataBinding& getDataBinding() const { return m_binding; }
    bool hasDataSource() const { return m_binding.dataSource != nullptr; }
    uint32_t getRecordNumber() const { return m_binding.currentRecord; }

    // ---- the instance's records ----
    // The section's own record context, made on first request over the
    // binding's source and standing on the instance's record, carrying the
    // running totals of the group node path and the page's formatter word.
    // 14596 without a source; 29765 with the cause when it cannot be moved
    // there.
    [[nodiscard]] uint32_t getDataContext(PFFormattingDataContext*& context);
    // The context the formatter walks the records with, standing on the
    // instance's record while the section's objects are formatted (its
    // binding comes only after); none outside that. Not owned.
    void setFormattingDataContext(PFFormattingDataContext* context) { m_formattingContext = context; }
    PFFormattingDataContext* getFormattingDataContext() const { return m_formattingContext; }
    // The print-time values of the instance's record as they stood before
    // the record moved on (a copy kept); the section's own record context
    // reads them. None: that context computes them afresh.
    void setValueSnapshot(const PFValueSnapshot& snapshot);
    const PFValueSnapshot* getValueSnapshot() const { return m_valueSnapshot ? &*m_valueSnapshot : nullptr; }
    // Clears `state`; then a view state for a viewer that opens
    // `subreport`, an object of this section, over a copy of the
    // parameters `document` runs with in which the subreport's set holds
    // the link values of the instance's record (the caller owns it). While
    // it is made the subreport document is lent the section's shared value
    // for the subreport. 14596 without a subreport document; the record
    // context's failures as they are; 14594 when memory runs out.
    [[nodiscard]] uint32_t createSubreportViewState(RDSubreportObject& subreport, RDReportDocument& document,
        VSViewState*& state);
    // Where the instance stands in the group tree, held by a use.
    void setGroupNodePath(PFGroupNodePath* path);
    PFGroupNodePath* getGroupNodePath() const { return m_groupNodePath; }
    // The group-name path the formatter gives the instance, held by a use;
    // a section that is not printed keeps none.
    void setGroupPath(PFGroupNodePath* path);
    PFGroupNodePath* getGroupPath() const { return m_groupPath; }
    // The text of the group path down to `level` of the instance's record,
    // as the data source gives it; empty without a source.
    [[nodiscard]] uint32_t getGroupPathText(uint16_t level, CString& text) const;
    // What a drill-down into the instance opens: for a group section whose
    // area drills down, its level (the group number + 1) and the group
    // path text of that level; 0 and an empty path for a report area and
    // where drill-down does not apply.
    [[nodiscard]] uint32_t getDrillDownInfo(uint32_t& groupLevel, CString& groupPath) const;
    // The group a chart element of the section opens, asked of the data
    // source at the instance's record (PFDataContextSource gives the
    // arguments); none without a data source.
    [[nodiscard]] uint32_t getChartDrillDownValue(uint16_t level, const DSGroupValueGrid* grid, uint32_t groupIndex,
        uint32_t valueIndex, PFGroupValueEntry& entry, bool& found) const;
    // The first object that shows a field of the section's group: a group
    // name field of the group (any group's outside group areas), or a text
    // with such a field or a group's condition field embedded; none.
    PFFormattedReportObjectBase* findGroupFieldObject() const;

    // The state of the shared variables an in-place subreport of the
    // section takes from the main report, under the subreport's key: an
    // existing key has its state replaced, a new one is appended. The
    // section holds a use of each state. 14594 when the list cannot grow
    // (the state is not taken).
    [[nodiscard]] uint32_t setSharedVariable(uint32_t key, FLFormulaState* value);
    // The value of the first state with the key; none.
    FLFormulaState* getSharedVariable(uint32_t key) const;
    int32_t getSharedVariableCount() const { return static_cast<int32_t>(m_sharedVariables.size()); }

    // The resolved options of this instance, held by a use (none: the
    // section's defaults apply).
    void setSectionOptions(RDSectionOptionsInstance* options);
    RDSectionOptionsInstance* getSectionOptions() const { return m_sectionOptions; }
    bool isSuppressIfBlank() const;
    // The page does not advance past an underlay section: what follows
    // prints over it. 0 without a report section.
    bool isUnderlay() const;

    // The area kind of the report section (1 page, 2 report, 3 group, 4
    // details; 0 without one) and its side.
    uint32_t getAreaKind() const;
    bool isPageArea() const { return getAreaKind() == 1; }
    bool isReportArea() const { return getAreaKind() == 2; }
    bool isGroupArea() const { return getAreaKind() == 3; }
    bool isDetailsArea() const { return getAreaKind() == 4; }
    bool isFooter() const;
    // The group's number (0 the outermost) of a group section.
    uint16_t getGroupNumber() const;
    // Whether the page left out the area of `other` (a report section) as
    // blank before this section; false before the page placed it.
    bool wasAreaSuppressed(const RDSection& other) const;
    // The report section holds an object other than a line or a box.
    bool holdsContentObjects() const;
    // The section's top or bottom (moved by the origin) lies within the
    // band's top..bottom, or the section covers the whole band.
    bool isInVerticalBand(const RECT& band, int32_t xOrigin, int32_t yOrigin) const;
    // The section grows to the largest right edge of the border rectangles
    // of the objects whose design right edge lies within the page width,
    // and at least to the page width.
    void computeWidth(int32_t pageWidth);
    // The last object (drawn on top) that is no line or box and whose
    // content rectangle holds the point; none.
    PFFormattedReportObjectBase* hitTestObject(POINT point) const;

    // Text search over the objects in reading order. `objectIndex` is
    // where the search stands (negative: pick the start; 0x7FFFFFFF or -1
    // past the end), `found` the position in that object. Whether a match
    // was found; then `objectIndex` names the object after it in the
    // walk's order and `found` the match's position.
    bool findText(const CString& request, int32_t& objectIndex, uint32_t& found, uint16_t forward);

    // Clones each object that repeats on horizontal pages `copies` times,
    // each copy a page width further right, inserted after its source; the
    // number of copies made. A clone that fails stops that object only.
    int32_t repeatObjectsOnHorizontalPages(int32_t copies, int32_t pageWidth);
    void setHorizontalPageNumbers(int32_t pageWidth, uint32_t pageCount, uint32_t value);

    // Draws the objects (lines and boxes are the page's) clipped to the
    // section's rectangle widened by one device pixel at the right and
    // bottom; each object's y and border are put back after its draw. A
    // status: the first failure.
    [[nodiscard]] uint32_t draw(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin,
        uint16_t throughImage);

    // The flag byte of record 46.
    uint8_t recordFlags(bool mainPage) const;
    // The group level written into record 46: the group number + 1 for a
    // group section, the details' level below the groups, 0 otherwise.
    uint16_t getGroupLevel(uint16_t groupCount) const;
    // Record 46 (the rectangle, background, flags and indexes), the
    // objects (placeholders where allowed) and record 47; nothing for a
    // section that is not printed. The first failure ends the write.
    [[nodiscard]] uint32_t writeToArchive(CSRecordArchive& archive, const PFSectionWriteSettings& settings,
        uint16_t groupCount);
    // Before the page is written: the objects that will be written (not
    // placeholders) register their report objects, formats, borders,
    // fonts, field formats and images, a plain text also its definition's
    // fonts; then the section, its options and, on the main page, a
    // group's or the details' totaller node reference (`levelCount`
    // levels for the details). Images go into `definition`'s holder.
    void registerSharedInstances(PFEncapsulatedPageLists& lists, const PFSectionWriteSettings& settings,
        uint16_t levelCount, const RDReportDefinition* definition);
    // An object the page writes: marked when only marked ones are, at
    // least 1 twip each way, and shown (or a field, when hidden fields
    // are included).
    static bool isWrittenToPage(const PFFormattedReportObjectBase& object, const PFSectionWriteSettings& settings);

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    PFFormattedPage* page = nullptr;
    RDSection* section;
    // Set by the page formatter; such a section keeps to level 0.
    uint16_t formatterMark = 0;
    // Added to x when the page places the section.
    int32_t xOffset = 0;
    // The areas the page left out as blank before this section.
    uint32_t suppressedAreas = 0;
    uint16_t continuedFromPreviousPage = 0;
    uint16_t continuesOnNextPage = 0;
    uint16_t notPrinted;
    uint16_t isBlank = 1;
    // For a continued section: the height printed on earlier pages.
    int32_t heightShownBefore = 0;

    // ---- kept by the page formatter ----
    // Placed again at the top of a page that continues its group.
    uint16_t repeatedHeader = 0;
    // The first section placed of its area instance.
    uint16_t firstOfInstance = 0;
    // Its print-time values were handed over before the record moved on.
    uint16_t valuesFinal = 0;
    // The group level that starts (ends) with this section; NoGroupMark
    // when none.
    static constexpr uint16_t NoGroupMark = 0xFFFF;
    uint16_t groupStarts = NoGroupMark;
    uint16_t groupEnds = NoGroupMark;
    // The start record of a page that would begin with this section (its
    // record, print-time state and shared-variable states); a use held.
    void setStartState(PFPageStartInfo* state);
    PFPageStartInfo* getStartState() const { return m_startState; }

private:
    // The fonts of a plain text's lines, which its definition record
    // carries (a text with fields carries its lines in its object
    // records).
    static void registerDefinitionFonts(PFEncapsulatedPageLists& lists, const RDReportObject* object);
    // The walk's next (previous) object index from `index`; 0x7FFFFFFF (-1)
    // at the end.
    int32_t stepInReadingOrder(int32_t index, uint16_t forward) const;
    bool searchBackward(PFFormattedReportObjectBase& object, const CString& request, uint32_t limit,
        uint32_t& found) const;

    struct SharedVariable {
        uint32_t key;
        FLFormulaState* value;
    };

    // Lets go of the record context and both paths.
    void releaseRecordState();

    uint32_t m_useCount = 0;
    PFFormattedReportObjectList m_objects;
    PFSectionDataBinding m_binding;
    PFFormattingDataContext* m_formattingContext = nullptr;
    std::unique_ptr<PFFormattingDataContext> m_dataContext;
    std::optional<PFValueSnapshot> m_valueSnapshot;
    PFGroupNodePath* m_groupNodePath = nullptr;
    PFGroupNodePath* m_groupPath = nullptr;
    std::vector<SharedVariable> m_sharedVariables;
    RDSectionOptionsInstance* m_sectionOptions = nullptr;
    PFPageStartInfo* m_startState = nullptr;
};
