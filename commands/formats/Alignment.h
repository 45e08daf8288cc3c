#pragma once
// The automatic column layout the report definition runs when it rebuilds
// the report's guidelines (RDReportDefinition::rebuildGuidelines), for
// instance after a report format style: the report's columns come from
// the group or detail row that holds the most objects, are sized to the
// page and spread with gaps of 120 twips; the objects of the sections'
// rows and the ends of the lines and boxes move into their columns, and
// every column gets a vertical guideline holding its objects.
//
// An item that no column takes (a page or report footer row with more
// objects than there are columns) keeps its place and width: the layout
// knows nowhere better for it; its width measured on the screen is kept
// on the item only. With no room even for the gaps (a usable width of at
// most 120 twips a column) the columns keep their widths and run past the
// page. Positions and widths are in twips.
#include "commands/formats/Alignable.h"

#include <memory>
#include <vector>

class RDReportDefinition;
class RDReportDocument;
class RDSection;

class Alignment : public CSObject {
    DECLARE_DYNAMIC(Alignment)
public:
    // Page modes.
    static constexpr int32_t LeavePage = 0;
    static constexpr int32_t LeftMode = 1;
    static constexpr int32_t CentreMode = 2;
    static constexpr int32_t RightMode = 3;
    static constexpr int32_t ColumnGap = 120;
    // How far outside its column a line or box end comes to rest.
    static constexpr int32_t EndOffset = 60;
    static constexpr int32_t MinimumStart = 60;
    // Above this usable width (12 inches) the columns start at the gap.
    static constexpr int32_t WideUsableWidth = 17280;
    static constexpr float MaximumStretch = 1.5f;

    // Aligns the document's report; the document must outlive the
    // alignment.
    explicit Alignment(RDReportDocument* document);

    // Aligns the report's columns. Page modes: 0 leaves the page sections
    // alone, 1 left, 2 centre, 3 right; layout mode 1 left, 3 right, any
    // other centre. 0 when the sections give nothing to align (and when
    // the items cannot be held: 14594 in the error chain, nothing moved),
    // else 1. A move the definition refuses ends the moving and leaves its
    // error in the chain; a guideline that cannot be made leaves the later
    // columns without one.
    int32_t run(int32_t pageHeaderMode, int32_t pageFooterMode, int32_t layoutMode);

    // What the last run worked with, in the order it placed them.
    const std::vector<std::unique_ptr<Alignable>>& getItems() const { return m_items; }
    const std::vector<std::unique_ptr<AlignableColumn>>& getColumns() const { return m_columns; }
    RDGuideline* getReferenceRow() const { return m_referenceRow; }

private:
    // The steps of a run, in order.
    void collect();
    void collectRows(RDSection* section, int32_t sectionIndex, bool pageSection, bool referenceCandidate,
        int32_t& mostObjects);
    void collectDrawingEnds();
    void measure();
    void sortByCentre();
    void makeColumns();
    void assignToColumns();
    void layOut();
    // The usable width of the page; false without a detail section.
    bool usableWidth(int32_t& width) const;
    // Where the first column starts when the columns with their gaps need
    // `needed` of the `usable` width.
    int32_t startOfColumns(int32_t usable, int32_t needed) const;
    void placeColumns(int32_t start);
    void alignPageRows(RDSection* section, int32_t mode, int32_t start, int32_t end);
    void moveItems();
    void makeGuidelines();

    RDReportDocument* m_document;
    // The document's report while a run lasts.
    RDReportDefinition* m_definition = nullptr;
    std::vector<std::unique_ptr<Alignable>> m_items;
    std::vector<std::unique_ptr<AlignableColumn>> m_columns;
    RDGuideline* m_referenceRow = nullptr;
    int32_t m_pageHeaderMode = LeavePage;
    int32_t m_pageFooterMode = LeavePage;
    int32_t m_layoutMode = 0;
};

// Installs the alignment as the report definition's column alignment
// (RDColumnAlignment.h). Called once at start-up.
void installColumnAlignment();
