#pragma once
// What the automatic column alignment (Alignment.h) places: the objects of
// the sections' rows and the two ends of every line and box, and the
// columns it places them in. A row is the set of objects that share one
// horizontal guideline of a section. Positions and widths are in twips.
#include "foundation/object/CSObject.h"
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <vector>

class RDDrawingObject;
class RDGuideline;
class RDReportDefinition;
class RDReportObject;
class RDSection;

class Alignable : public CSObject {
    DECLARE_DYNAMIC(Alignable)
public:
    // The kinds an item answers.
    static constexpr int32_t PlainKind = 1;
    static constexpr int32_t FieldKind = 2;
    static constexpr int32_t BoxEndKind = 3;
    static constexpr int32_t LineEndKind = 4;

    // The wanted x and width start at 0, the item unplaced.
    Alignable(RDSection* section, int32_t sectionIndex, RDGuideline* row, int32_t indexInRow, int32_t left,
        int32_t width, int32_t centre);

    virtual int32_t kind() const { return PlainKind; }
    // The object that joins the column's vertical guideline; none here.
    virtual RDReportObject* getObject() const { return nullptr; }
    // Moves what the item stands for to its wanted x (and width); the base
    // stands for nothing. The status of the definition's editing operation.
    [[nodiscard]] virtual uint32_t move(RDReportDefinition& definition);

    RDSection* getSection() const { return m_section; }
    int32_t getSectionIndex() const { return m_sectionIndex; }
    // None for line and box ends.
    RDGuideline* getRow() const { return m_row; }
    int32_t getIndexInRow() const { return m_indexInRow; }
    int32_t getLeft() const { return m_left; }
    int32_t getWidth() const { return m_width; }
    int32_t getCentre() const { return m_centre; }
    int32_t getWantedX() const { return m_wantedX; }
    int32_t getWantedWidth() const { return m_wantedWidth; }
    void setWantedWidth(int32_t width) { m_wantedWidth = width; }
    // Gives the item its place; only placed items are moved.
    void place(int32_t x);
    bool isPlaced() const { return m_placed; }

private:
    RDSection* m_section;
    int32_t m_sectionIndex;
    RDGuideline* m_row;
    int32_t m_indexInRow;
    int32_t m_left;
    int32_t m_wantedX = 0;
    int32_t m_width;
    int32_t m_wantedWidth = 0;
    int32_t m_centre;
    bool m_placed = false;
};

// Any report object of a section row: its left edge and width, centred
// halfway along.
class AlignableField : public Alignable {
    DECLARE_DYNAMIC(AlignableField)
public:
    AlignableField(RDSection* section, int32_t sectionIndex, RDGuideline* row, int32_t indexInRow,
        RDReportObject* object);

    int32_t kind() const override { return FieldKind; }
    RDReportObject* getObject() const override { return m_object; }
    // The object takes the wanted width, its left edge the wanted x.
    [[nodiscard]] uint32_t move(RDReportDefinition& definition) override;

private:
    RDReportObject* m_object;
};

// The start (the object's position) or the end (its end point) of a line
// or a box: an item of width 0 at that x, in no section and no row.
class AlignableDrawingEnd : public Alignable {
    DECLARE_DYNAMIC(AlignableDrawingEnd)
public:
    AlignableDrawingEnd(RDDrawingObject* object, bool start);

    RDReportObject* getObject() const override;
    bool isStart() const { return m_start; }
    POINT getPoint() const { return m_point; }

protected:
    // Moves this end to the wanted x, the other end staying (both ends when
    // `wholeWhenUpright` and the object stands upright, start x = end x);
    // the width becomes end x - start x.
    [[nodiscard]] uint32_t moveEnd(RDReportDefinition& definition, bool wholeWhenUpright);

private:
    RDDrawingObject* m_object;
    bool m_start;
    POINT m_point;
};

class AlignableBoxEnd : public AlignableDrawingEnd {
    DECLARE_DYNAMIC(AlignableBoxEnd)
public:
    using AlignableDrawingEnd::AlignableDrawingEnd;

    int32_t kind() const override { return BoxEndKind; }
    [[nodiscard]] uint32_t move(RDReportDefinition& definition) override;
};

// A vertical line moves whole; the end of any other line alone.
class AlignableLineEnd : public AlignableDrawingEnd {
    DECLARE_DYNAMIC(AlignableLineEnd)
public:
    using AlignableDrawingEnd::AlignableDrawingEnd;

    int32_t kind() const override { return LineEndKind; }
    [[nodiscard]] uint32_t move(RDReportDefinition& definition) override;
};

// One column of the layout, defined by a field item of the reference row:
// its x and width start as that item's left edge and width.
class AlignableColumn : public CSObject {
    DECLARE_DYNAMIC(AlignableColumn)
public:
    explicit AlignableColumn(const Alignable& definingItem);

    const Alignable& getDefiningItem() const { return m_definingItem; }
    const std::vector<Alignable*>& getItems() const { return m_items; }
    int32_t getX() const { return m_x; }
    void setX(int32_t x) { m_x = x; }
    int32_t getWidth() const { return m_width; }
    void setWidth(int32_t width) { m_width = width; }

    // Line and box ends always; a row's object only when no item of the
    // column comes from that row.
    bool accepts(const Alignable& item) const;
    // The item joins the column (not owned).
    void add(Alignable* item) { m_items.push_back(item); }

private:
    const Alignable& m_definingItem;
    std::vector<Alignable*> m_items;
    int32_t m_x;
    int32_t m_width;
};
