#pragma once
// The half that the cross-tab and OLAP value grids share: the grid object
// of the report whose values they chart. The grid watches that object,
// writes it as the object's own number and, after reading, finds it again
// by that number among the report's objects of its kind; a number that no
// such object holds leaves the grid without one and warns.
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"

#include <cstdint>

class CSArchive;
class CSRecordArchive;
class RDGridObject;
class RDReportObject;

class RDGridObjectValueGridDefinition : public RDValueGridDefinitionBase {
public:
    explicit RDGridObjectValueGridDefinition(RDReportDefinition* definition) : RDValueGridDefinitionBase(definition) {}
    // Stops watching the grid object.
    ~RDGridObjectValueGridDefinition() override;

    // From the grid object only: hint 2 drops it (gridObjectLost), any
    // other goes to gridObjectChanged.
    void update(CSObject* sender, int32_t hint, void* data) override;
    // The grid object found again by its stored number (gridObjectFound).
    [[nodiscard]] uint32_t resolveReferences() override;
    void visitFieldDefinitions(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) override;

    RDGridObject* getGridObject() const { return m_gridObject; }
    // Stops watching the old grid object and watches the new one (none
    // allowed: gridObjectLost).
    void setGridObject(RDGridObject* grid);
    uint8_t getGridIndex() const { return m_gridIndex; }
    uint16_t hasGridObject() const { return m_hasGridObject; }

protected:
    // The report's objects of the kind this grid charts, and their name in
    // the warning of one not found.
    virtual int32_t getReportGridObjectCount(const RDReportDefinition& report) const = 0;
    virtual RDReportObject* getReportGridObjectAt(const RDReportDefinition& report, int32_t index) const = 0;
    virtual const char16_t* getGridObjectKindName() const = 0;
    virtual void gridObjectFound() {}
    virtual void gridObjectLost() {}
    virtual void gridObjectChanged(int32_t hint, void* data) = 0;

    // The number the grid is written with.
    uint8_t storedGridIndex() const;
    // The stored number and has-grid-object flag, as read.
    void setStoredGridObject(uint8_t gridIndex, bool hasGridObject);
    // The kind's empty closing record, and the reading up to its end.
    [[nodiscard]] static uint32_t storeEndRecord(CSRecordArchive& archive, uint16_t endTag);
    [[nodiscard]] static uint32_t skipToEndRecord(CSRecordArchive& archive, uint16_t endTag);

private:
    uint8_t m_gridIndex = 0;
    uint16_t m_hasGridObject = 0;
    RDGridObject* m_gridObject = nullptr;
};
