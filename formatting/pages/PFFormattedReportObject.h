#pragma once
// The root of every object that stands on a formatted page: the printed
// instance of one report object inside one formatted section. It carries
// the geometry (twips, relative to its section), the report object it
// prints, the object format and border resolved for this instance (each
// held by a use), the split state, and the default of every operation the
// families (fields, texts, pictures, subreports, grids ...) refine. The
// report knows it through the seam PFFormattedReportObject.
//
// A split object leaves a PFFormattedReportObjectState in the next page's
// start record, from which its continuation resumes.
#include "foundation/containers/CSObArray.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"
#include "report/objects/PFFormattingInterfaces.h"

#include <cstdint>

class CSPort;
class CSLog;
class CSRecordArchive;
class FormulaDataSource;
class PFFormattedSection;
class PFPageModelBuilder;
class PFPageStartInfo;
class RDAdornmentTypeInstance;
class RDReportObjectFormatInstance;
class RDReportDocument;
class RDReportObject;
class VSViewState;
struct PFHyperlinkInfo;

// What a split object leaves for its continuation on the next page.
class PFFormattedReportObjectState : public CSObject {
public:
    PFFormattedReportObjectState(RDReportObject* object, int32_t shown) : reportObject(object), heightShown(shown) {}
    // What a family adds to resume; the base has nothing to do.
    virtual void resume(uint32_t) {}
    // Takes over what a newer state of the same object carries when the
    // start record of a page is merged with a newer one; the base keeps
    // its own.
    virtual void copyFrom(const PFFormattedReportObjectState& other) { (void)other; }
    // The start record of an in-place subreport's own page that this state
    // continues; none for the other families.
    virtual PFPageStartInfo* getSubreportStartInfo() const { return nullptr; }

    // The key by which the next page finds the state; not owned.
    RDReportObject* reportObject;
    // The height printed so far, this page included.
    int32_t heightShown;
};

class PFFormattedReportObjectBase : public CSObject, public PFFormattedReportObject {
public:
    // Every field zero, the two given set.
    PFFormattedReportObjectBase(RDReportObject* object, PFFormattedSection* section);
    // Every field, with a use of each format of its own.
    PFFormattedReportObjectBase(const PFFormattedReportObjectBase& other);
    PFFormattedReportObjectBase& operator=(const PFFormattedReportObjectBase&) = delete;
    // Releases both formats.
    ~PFFormattedReportObjectBase() override;

    // ---- virtual operations ----
    // Shown when the object format's visibility word is set; families add
    // that they have content.
    virtual bool isVisible() const;
    virtual bool isSuppressed() const { return !isVisible(); }
    // Draws the object with its top-left at (xOrigin + x, yOrigin + y);
    // `band` is the vertical band of the page being drawn, none for the
    // whole page. A status.
    [[nodiscard]] virtual uint32_t draw(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin,
        uint16_t throughImage, uint16_t contentOnly) = 0;
    virtual PFFormattedSection* getFormattedSection() const { return formattedSection; }
    // The section's position on the page, (0, 0) without one.
    virtual POINT getSectionOrigin() const;
    // The bounds widened (or narrowed) by the border; the bounds without
    // one.
    virtual RECT getContentRect() const;
    // The base marks the object formatted and, for a continuation, puts it
    // at topInset so that its border begins at the section's top. Families
    // lay out and finish with the same rule. A status.
    [[nodiscard]] virtual uint32_t format(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit,
        PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort,
        uint32_t passOn, void* processingContext, uint16_t topOfPage, uint16_t allowPlaceholders);
    // Cuts the object at `limit.y`; with a next-page record it leaves a
    // state there and continues. 14594 when the state cannot be kept.
    [[nodiscard]] virtual uint32_t fitIntoSpaceLeft(uint16_t& fits, POINT limit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, uint16_t mustSplit, CSPort* measuringPort);
    virtual uint16_t applyTightHorizontal(uint32_t) { return 0; }
    virtual bool canDrillDown() const { return false; }
    // Clears both outputs; an object that drills down asks its section
    // for the group level and group path of its instance.
    [[nodiscard]] virtual uint32_t getDrillDownInfo(uint32_t, uint32_t, uint32_t& groupLevel, CString& groupPath,
        int32_t);
    // Searches the object's text for `request` from `found`; whether it
    // matched (the base holds no text).
    virtual bool findText(const CString& request, uint32_t& found, uint16_t forward, int32_t, int32_t);
    bool findTextForward(const CString& request, uint32_t& found, int32_t a, int32_t b)
    {
        return findText(request, found, 1, a, b);
    }
    POINT getPosition() const { return POINT{x, y}; }
    RECT getBounds() const { return RECT{x, y, x + width, y + height}; }
    void setPosition(POINT point)
    {
        x = point.x;
        y = point.y;
    }
    virtual bool isGridObject() const { return false; }
    // Before the page is written: the instances the object's children share
    // with the page (a grid's cells, labels and line types).
    virtual void registerPageInstances() {}
    virtual bool isAnalysisObject() const { return false; }
    virtual bool isFieldObject() const { return false; }
    virtual bool isFieldObjectInGrid() const { return false; }
    virtual bool isStringFieldObjectInGrid() const { return false; }
    virtual bool isOtherFieldObject() const { return false; }
    virtual bool isStringFieldObject() const { return false; }
    virtual bool isTextObjectInGrid() const { return false; }
    virtual bool isTextObjectInSectHead() const { return false; }
    // The object's own record into an encapsulated page; a status.
    [[nodiscard]] virtual uint32_t writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset) = 0;
    // Adds what writeToArchive's record shows to the builder's page model;
    // false when only the record carries it (the base: a kind the model
    // does not hold).
    virtual bool addToPageModel(PFPageModelBuilder& builder)
    {
        (void)builder;
        return false;
    }
    // Clears `state`; for an object in a section, a view state for a viewer
    // that opens it, over a copy of the parameters `document` runs with
    // (the caller owns it). 14594 when memory runs out.
    [[nodiscard]] virtual uint32_t createViewState(RDReportDocument& document, VSViewState*& state);
    // The base: an empty record (centre not set).
    [[nodiscard]] virtual uint32_t getHyperlinkText(uint32_t, uint32_t, uint32_t, PFHyperlinkInfo& info);
    // The effective format's hyperlink text, a relative HTML link resolved
    // inside the folder of `reportPath` (the report's file; empty for a
    // report never saved); empty without a format.
    CString resolveHyperlinkText(const CString& reportPath) const;
    // The tool tip written into a page: empty unless the report object's
    // tool tip is a formula; then its value for this instance, or the
    // formula's text when that is empty; a text equal to the report
    // object's name becomes empty.
    CString getToolTipTextForArchive() const;
    virtual bool canBePlaceholder() const { return placeholder != 0; }
    virtual bool checkFitWhenPlaceholder() const { return true; }
    virtual bool containsPlaceholder() const { return canBePlaceholder(); }
    virtual bool isPlaceholder() const { return placeholder != 0; }
    // A new copy; the base makes none.
    virtual PFFormattedReportObjectBase* clone() const { return nullptr; }
    virtual void setHorizontalPageNumber(uint32_t, uint32_t, uint32_t) {}

    // ---- what the section formatter asks ----
    // The next piece of a grid that continues sideways, owned by whoever
    // takes it; objects without pieces have none.
    virtual PFFormattedReportObjectBase* nextPiece() { return nullptr; }
    // The content must be brought up to date later; only grids and
    // subreports ever need it.
    virtual bool needsRefresh() const { return false; }
    // Neither a grid nor a subreport.
    virtual bool isPlainObject() const;
    // Shows nothing for this record: the base, when it is not shown.
    virtual bool isBlank() const { return !isVisible(); }
    // The page formatter's drawing port, kept for drawing and measuring.
    virtual void setPort(CSPort* port) { drawingPort = port; }
    // The design position and size without content; 29805 with the cause.
    [[nodiscard]] virtual uint32_t initializeGeometry(FormulaDataSource* context)
    {
        return placeAtDesignGeometry(context);
    }
    // Cuts a straddling object at `available.cy`: `placed` when a piece
    // stays on this page. A kind that can only cut at certain heights
    // lowers `available.cy` to the cut it made; the base cuts exactly
    // there (fitIntoSpaceLeft). A status.
    [[nodiscard]] virtual uint32_t split(uint16_t& placed, SIZE& available, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, uint16_t atTop, CSPort* port)
    {
        return fitIntoSpaceLeft(placed, POINT{available.cx, available.cy}, thisPage, nextPage, atTop, port);
    }
    // Formatted, and not only to be counted.
    bool isFullyFormatted() const { return formatted != 0 && countedOnly == 0; }
    // The object format's repeat-on-horizontal-pages word.
    virtual bool repeatsOnHorizontalPages() const;
    bool isHorizontalRepeat() const { return horizontalRepeat != 0; }
    void setHorizontalRepeat(uint16_t flag) { horizontalRepeat = flag; }

    // ---- formats ----
    // Resolves the object format for the current record when none is held
    // yet, then always the border. 29812 with the cause; the object keeps
    // what it had.
    [[nodiscard]] uint32_t computeEffectiveFormats(FormulaDataSource* context, uint32_t a, uint32_t b);
    // computeEffectiveFormats, then the report object's position and size.
    // 29805 with the cause.
    [[nodiscard]] uint32_t placeAtDesignGeometry(FormulaDataSource* context);
    // Replace the counted pointer: the old loses a use, the new gains one.
    void setObjectFormat(RDReportObjectFormatInstance* format);
    void setBorder(RDAdornmentTypeInstance* border);
    RDReportObjectFormatInstance* getObjectFormat() const { return objectFormat; }
    RDAdornmentTypeInstance* getBorder() const { return border; }

    // ---- geometry and order ----
    RECT computeContentRect();
    bool hitTest(POINT point) const;
    // How far the border reaches above (below) the object: positive
    // outside, negative inside; 0 on an open side of a split.
    int32_t topInset() const;
    int32_t bottomInset() const;
    bool isBorderOpenAtPageBreak() const;
    bool canSplit() const;
    // Reading order: by y, then x, then the order of adding.
    bool isBefore(const PFFormattedReportObjectBase& other) const;
    bool isAfter(const PFFormattedReportObjectBase& other) const { return other.isBefore(*this); }

    // ---- drawing ----
    // The border over the rectangle, with the top (bottom) open where a
    // split object continues from (on) another page.
    void drawBorder(CSPort& port, int32_t left, int32_t top, int32_t right, int32_t bottom);
    // The border, then the object; what draw answers.
    [[nodiscard]] uint32_t drawWithBorder(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin,
        uint16_t throughImage);

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    RECT contentRect{0, 0, 0, 0};
    RDReportObject* reportObject = nullptr;
    PFFormattedSection* formattedSection = nullptr;
    uint16_t continuedFromPreviousPage = 0;
    uint16_t continuesOnNextPage = 0;
    uint16_t needsFullFormat = 0;
    int32_t heightShownBefore = 0;
    uint16_t noSplit = 0;
    uint16_t formatted = 0;
    uint16_t placeholder = 0;
    uint16_t horizontalRepeat = 0;
    // Formatted while pages are only counted: its content may be partial.
    uint16_t countedOnly = 0;
    CSPort* drawingPort = nullptr;

private:
    RDReportObjectFormatInstance* objectFormat = nullptr;
    RDAdornmentTypeInstance* border = nullptr;
};

// The objects of one formatted section, in the order added; it does not
// delete them (the section does).
class PFFormattedReportObjectList : public CSObjectArray {
public:
    PFFormattedReportObjectBase* object(int32_t index) const
    {
        return static_cast<PFFormattedReportObjectBase*>(getAt(index));
    }
};
