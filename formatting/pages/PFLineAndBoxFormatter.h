#pragma once
// Lines and boxes on a formatted page. A line or box of the report may
// start in one section and end in a later one, on this page or another;
// the formatter walks the page's sections and cuts each into pieces that
// stand on this page: PFFormattedLineObject and PFFormattedBoxObject, in
// page twips. A box cut by a column change or the page end is left open
// on that side unless it closes its border at page breaks; a box that
// meets a drawing object at least as wide at the top of the next section
// leaves its bottom open so the two join.
#include "foundation/containers/CSObArray.h"
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <functional>
#include <vector>

class CSPort;
class CSRecordArchive;
class PFEncapsulatedPageLists;
class PFFormattedPage;
class PFFormattedSection;
class RDAdornmentTypeInstance;
class RDReportObject;
class RDReportObjectFormatInstance;
class RDSection;

// A piece of one report line or box on a page.
class PFFormattedDrawingObject : public CSObject {
public:
    PFFormattedDrawingObject(RDReportObject* object, int32_t x, int32_t y)
        : drawingObject(object), left(x), top(y), right(x), bottom(y)
    {
    }
    PFFormattedDrawingObject(const PFFormattedDrawingObject& other)
        : CSObject(), drawingObject(other.drawingObject), left(other.left), top(other.top), right(other.right),
          bottom(other.bottom), repeatCopy(other.repeatCopy)
    {
    }

    // The report object's border over the piece moved by the origin;
    // nothing when its format hides it.
    virtual void draw(CSPort& port, int32_t xOrigin, int32_t yOrigin) const;
    // Record 67 (lines) or 68 (boxes, with their flag byte); nothing when
    // hidden. The indexes are those the archive gave the object, its
    // format and border.
    [[nodiscard]] virtual uint32_t writeToArchive(CSRecordArchive& archive, uint32_t objectIndex,
        uint32_t formatIndex, uint32_t borderIndex) const;
    // The report object's own format and border (a piece carries no
    // instance of its own); none without them.
    const RDReportObjectFormatInstance* getDesignFormat() const;
    const RDAdornmentTypeInstance* getDesignBorder() const;
    // The report object in its report's holder, its design format and
    // border, before the page is written.
    void registerSharedInstances(PFEncapsulatedPageLists& lists) const;
    virtual void setTopClosed(uint16_t) {}
    virtual void setBottomClosed(uint16_t) {}
    virtual PFFormattedDrawingObject* clone() const = 0;
    bool isRepeatCopy() const { return repeatCopy != 0; }
    void setRepeatCopy(uint16_t flag) { repeatCopy = flag; }
    bool isBox() const;

    RDReportObject* drawingObject;
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    uint16_t repeatCopy = 0;

    bool isHidden() const;
};

class PFFormattedLineObject : public PFFormattedDrawingObject {
public:
    using PFFormattedDrawingObject::PFFormattedDrawingObject;
    PFFormattedDrawingObject* clone() const override;
};

class PFFormattedBoxObject : public PFFormattedDrawingObject {
public:
    using PFFormattedDrawingObject::PFFormattedDrawingObject;
    // Without the top line where not topClosed, without the bottom line
    // where not bottomClosed or openBottom, unless the report box closes
    // its border at page breaks (openBottom still applies).
    void draw(CSPort& port, int32_t xOrigin, int32_t yOrigin) const override;
    void setTopClosed(uint16_t closed) override { topClosed = closed; }
    void setBottomClosed(uint16_t closed) override { bottomClosed = closed; }
    PFFormattedDrawingObject* clone() const override;
    // The flag byte of record 68.
    uint8_t recordFlags() const;

    uint16_t openBottom = 0;
    uint16_t topClosed = 1;
    uint16_t bottomClosed = 1;
};

// What the report gives the layout: the place of a section in the
// report's section order, and its lines and boxes valid on this page.
struct PFLineAndBoxModel {
    std::function<int32_t(const RDSection*)> sectionOrder;
    std::vector<RDReportObject*> lines;
    std::vector<RDReportObject*> boxes;
    // Whether a line or box repeats on every further horizontal page: its
    // format's repeat word, which the model's formats do not keep yet, so
    // the caller answers; none: nothing repeats.
    std::function<bool(const RDReportObject*)> repeatsOnHorizontalPages;
};

class PFLineAndBoxFormatter {
public:
    PFLineAndBoxFormatter(PFFormattedPage& page, const PFLineAndBoxModel& model) : m_page(page), m_model(model) {}
    // Cuts the lines and boxes into the page's pieces. 14594 when a piece
    // cannot be made; the pieces made stay on the page.
    [[nodiscard]] uint32_t layout();

private:
    struct Open {
        RDReportObject* object;
        PFFormattedDrawingObject* piece;
    };

    bool isValid(const RDReportObject* object) const;
    int32_t orderOf(const RDSection* section) const;
    Open* findOpen(const RDReportObject* object);
    uint32_t startSpanning(PFFormattedSection& section, const PFFormattedSection* previous, bool restart);
    uint32_t startSpanningObject(RDReportObject* object, PFFormattedSection& section,
        const PFFormattedSection* previous, bool restart);
    uint32_t startBeginning(PFFormattedSection& section);
    void closeEnding(PFFormattedSection& section, const PFFormattedSection* next);
    void closeInSection(RDReportObject* object);
    void closeAllOpen(int32_t y);
    // Ends the open piece of `object` at (its x for the end, y), handing it
    // to the page.
    void finish(RDReportObject* object, int32_t y);
    bool isJoinedBelow(const RDReportObject* box, const PFFormattedSection& section) const;
    uint32_t openPiece(RDReportObject* object, int32_t x, int32_t y, PFFormattedDrawingObject*& piece);

    PFFormattedPage& m_page;
    const PFLineAndBoxModel& m_model;
    std::vector<Open> m_open;
};
