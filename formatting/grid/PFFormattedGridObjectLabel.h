#pragma once
// A row or column heading of a formatted grid part: the formatted group
// value (value object, the entity's formatted object) or total caption (text object) inside margins, the
// colour of its group, and its span in the grid's table view (the
// column-label rows, then one row per formatted row; the row-label columns,
// then one column per formatted column), which export reads.
#include "formatting/grid/PFFormattedGridCell.h"

#include <cstdint>

class CSPort;
class CSRecordArchive;
class DSGridGroup;
class PFFormattedGridObject;
class PFFormattedReportObjectBase;

class PFFormattedGridObjectLabel : public PFFormattedGridEntity {
public:
    static constexpr uint8_t SummaryLabelFlag = 0x01;
    static constexpr uint16_t LabelRecord = 56;
    static constexpr uint16_t LabelEndRecord = 57;
    static constexpr uint32_t NoColour = 0xFFFFFFFF;

    // A label around `object`, which moves to (0, 0) inside it.
    PFFormattedGridObjectLabel(PFFormattedGridObject* owner, PFFormattedReportObjectBase* object, DSGridGroup* group,
        bool extraLabel);
    // A label without objects of the given inner size.
    PFFormattedGridObjectLabel(PFFormattedGridObject* owner, int32_t innerWidth, int32_t innerHeight,
        DSGridGroup* group, bool extraLabel);
    ~PFFormattedGridObjectLabel() override;

    uint16_t collectFindMatches(const CString& text, uint16_t forward, int32_t a, int32_t b) override;
    int32_t getGridLeft() const override;

    // Edges: the opposite edge stays, the objects take the inner size.
    void setTop(int32_t top);
    void setLeft(int32_t left);
    void setRight(int32_t right);
    void setBottom(int32_t bottom);
    // The label takes `object`'s size plus its margins; the object moves to
    // (0, 0).
    void setValueObject(PFFormattedReportObjectBase* object);
    bool isAtLeftEdge() const;
    bool isAtTopEdge() const;
    void setFlag(uint8_t bit, bool on);
    int32_t innerWidth() const { return width - leftMargin - rightMargin; }
    int32_t innerHeight() const { return height - topMargin - bottomMargin; }
    // Both objects with their borders, at the label's place plus its margins.
    [[nodiscard]] uint32_t draw(CSPort& port, const RECT* band, int32_t xOffset, int32_t yOffset,
        uint16_t throughImage);
    // The value object through its in-grid record with the label's span,
    // else the visible text object through its own.
    [[nodiscard]] uint32_t storeLabelObjects(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset);
    // Record 56, the objects' records, 57 (PFFormattedGridRecords.cpp).
    [[nodiscard]] uint32_t writeLabelRecord(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset);
    // The flag byte of record 56.
    uint8_t recordFlags() const;
    void registerLabelObjects();
    // The objects take the inner size; a wrapped value text is laid out
    // again when its size changed.
    void fitLabelObjects(CSPort* port);

    PFFormattedReportObjectBase* textObject = nullptr;
    int32_t leftMargin = 0;
    int32_t topMargin = 0;
    int32_t rightMargin = 0;
    int32_t bottomMargin = 0;
    uint32_t backColour = NoColour;
    uint16_t isRowLabel = 0;
    uint8_t flags = 0;
    uint16_t firstTableRow = 0;
    uint16_t lastTableRow = 0;
    uint16_t firstTableColumn = 0;
    uint16_t lastTableColumn = 0;
    DSGridGroup* valueGroup;
    PFFormattedGridObject* grid;

private:
    void takeMargins(bool extraLabel);
    void resizeObjects();
};
