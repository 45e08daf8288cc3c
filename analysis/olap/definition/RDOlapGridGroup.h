#pragma once
// What an OLAP grid row and column share over their grid band (RDGridRow
// or RDGridColumn): an OLAP group condition of their own (one generation of
// one dimension) and their records: record `Tag` (one-byte length) around
// the band's record, then the condition's, heading's and total label's
// records, then the empty record `EndTag`.
#include "analysis/grid/GridKindRecords.h"
#include "analysis/grid/RDGridGroup.h"
#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/olap/conditions/RDOlapGridGroupCondition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <cstdint>
#include <new>
#include <type_traits>

class RDOlapDimensionFieldDefinition;

template <typename Band, uint16_t Tag, uint16_t EndTag>
class RDOlapGridGroup : public Band {
public:
    static constexpr uint16_t RecordTag = Tag;
    static constexpr uint16_t EndRecordTag = EndTag;

    // A new, empty OLAP condition; without memory the group has none and
    // its accessors answer none.
    RDOlapGridGroup() { this->setCondition(new (std::nothrow) RDOlapGridGroupCondition); }
    RDOlapGridGroup(RDGridObjectDefinition* definition, uint8_t index) : Band(definition, index)
    {
        this->setCondition(new (std::nothrow) RDOlapGridGroupCondition);
    }

    RDOlapGridGroupCondition* getOlapCondition() const
    {
        return dynamic_cast<RDOlapGridGroupCondition*>(this->getCondition());
    }
    RDOlapDimensionSelection* getSelection() const
    {
        const RDOlapGridGroupCondition* condition = getOlapCondition();
        return condition ? condition->getSelection() : nullptr;
    }
    void setSelection(RDOlapDimensionSelection* selection)
    {
        if (RDOlapGridGroupCondition* condition = getOlapCondition())
            condition->setSelection(selection);
    }
    RDOlapGenerationFieldDefinition* getGenerationField() const
    {
        const RDOlapGridGroupCondition* condition = getOlapCondition();
        return condition ? condition->getGenerationField() : nullptr;
    }
    void setGenerationField(RDOlapGenerationFieldDefinition* field)
    {
        if (RDOlapGridGroupCondition* condition = getOlapCondition())
            condition->setGenerationField(field);
    }
    void getDimensionObject(IUnknown*& object) const
    {
        if (const RDOlapGridGroupCondition* condition = getOlapCondition())
            condition->getDimensionObject(object);
    }
    void setDimensionObject(IUnknown* object)
    {
        if (RDOlapGridGroupCondition* condition = getOlapCondition())
            condition->setDimensionObject(object);
    }
    RDOlapDimensionSelectionSaveInfo* getSaveInfo() const
    {
        const RDOlapGridGroupCondition* condition = getOlapCondition();
        return condition ? condition->getSaveInfo() : nullptr;
    }
    void setSaveInfo(RDOlapDimensionSelectionSaveInfo* saveInfo)
    {
        if (RDOlapGridGroupCondition* condition = getOlapCondition())
            condition->setSaveInfo(saveInfo);
    }
    RDOlapDimensionFieldDefinition* getDimension() const
    {
        const RDOlapGridGroupCondition* condition = getOlapCondition();
        return condition ? condition->getDimension() : nullptr;
    }

    // The designer never draws an OLAP group's total label.
    bool showsTotalLabel() const override { return false; }
    // Whether the group at `index` shows it in a formatted grid: only when
    // the next group is a deeper generation of the same dimension.
    bool showsTotalLabelAt(int32_t index) const
    {
        const RDGridObjectDefinition* definition = this->getDefinition();
        if (!definition)
            return false;
        const bool rows = std::is_base_of_v<RDGridRow, Band>;
        const int32_t count = rows ? definition->getRowGroupingCount() : definition->getColumnGroupingCount();
        if (index + 1 >= count)
            return false;
        const auto* next = dynamic_cast<const RDOlapGridGroup*>(
            rows ? static_cast<RDGridGroup*>(definition->getRowGrouping(index + 1))
                 : static_cast<RDGridGroup*>(definition->getColumnGrouping(index + 1)));
        return next && getDimension() && next->getDimension() == getDimension();
    }

    // 14596 when storing: loading only.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override { return Band::serialize(archive); }
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override
    {
        return StoreGridKindRecords(
            archive, Tag, 1, EndTag, [&] { return Band::store(archive); }, [&] { return this->storeParts(archive); });
    }
    // Takes `definition`; reads the band's record inside record `Tag`, the
    // parts, then `EndTag`.
    [[nodiscard]] uint32_t loadFromRecords(CSRecordArchive& archive, RDGridObjectDefinition* definition)
    {
        this->setDefinition(definition);
        return LoadGridKindRecords(
            archive, Tag, EndTag,
            [&] {
                uint32_t inner = 0;
                return Band::loadRecord(archive, inner);
            },
            [&]() -> uint32_t {
                if (!this->getCondition())
                    return ReportError(Status::MemoryFull);
                return this->loadParts(archive);
            });
    }

protected:
    // Takes over the other axis's group: its condition itself, its cells
    // (pointed at this group), its objects and fields; the band's extents
    // grow by twice the inset and margin of the other's first cell, as the
    // other axis measured them. The other group is deleted and cleared.
    template <typename Other>
    void takeOverOtherAxis(Other*& other)
    {
        const int32_t extraWidth = 2 * other->horizontalInset();
        const int32_t extraHeight = 2 * other->verticalInset();
        this->takeOverOtherAxisFrom(*other);
        this->m_width += extraWidth;
        this->m_height += extraHeight;
        this->fitObjectsToPreferredSize();
        delete other;
        other = nullptr;
    }
};
