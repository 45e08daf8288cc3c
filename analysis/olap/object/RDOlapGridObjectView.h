#pragma once
// An OLAP grid object as its value grids see it: its rows and columns, the
// group of each dimension level, and the grid objects and fields a saved
// OLAP grid names (the context of a document's OLAP grid manager).
#include "totals/crosstab/DSSpilledValueGridManager.h"
#include "totals/valuegrids/DSGridObjectView.h"

#include <map>
#include <memory>

class RDOlapGridDefinition;
class RDReportDocument;

class RDOlapGridObjectView final : public DSGridObjectView {
public:
    // `definition` must outlive the view.
    explicit RDOlapGridObjectView(const RDOlapGridDefinition& definition) : m_definition(definition) {}

    bool isOlapGridObject() const override { return true; }
    bool rowTotalsFirst() const override { return false; }
    bool columnTotalsFirst() const override { return false; }
    int32_t getRowCount() const override;
    int32_t getColumnCount() const override;
    int32_t findFirstLevelOfDimension(bool row, int32_t dimensionIndex) const override;
    bool hasColumnDimension() const override;
    // Its cube information names an OLE DB for OLAP cube.
    bool namesMembersInBrackets() const override;
    // The generation field's name.
    CString getGroupName(bool row, int32_t level) const override;
    // Among the groups whose dimension field is named `dimension`, the one
    // of generation `level`, else the nearest; its generation field.
    int32_t findOlapGroup(bool row, const CString& dimension, int32_t level, RDFieldDefinition*& field) const override;

private:
    const RDOlapGridDefinition& m_definition;
};

// The OLAP grid objects of one document's report by their numbers; their
// saved grids' values are kept without fields (the texts keep the
// members).
class RDOlapGridViews final : public DSGridStreamContext {
public:
    // `document` must outlive the views.
    explicit RDOlapGridViews(RDReportDocument& document) : m_document(document) {}

    bool referenceOf(const RDFieldDefinition* field, uint16_t& kind, uint16_t& index) const override;
    RDFieldDefinition* fieldOf(uint16_t kind, uint16_t index) const override;
    // None for a number no OLAP grid object of the report has.
    const DSGridObjectView* gridObjectOf(uint16_t gridNumber) const override;
    DSSummaryInfoList* summaryInfosOf(uint16_t gridNumber) const override;

private:
    RDReportDocument& m_document;
    mutable std::map<const RDOlapGridDefinition*, std::unique_ptr<RDOlapGridObjectView>> m_views;
};

// Every report document's OLAP grid manager keeps grids, found through its
// report's OLAP grid objects.
void InstallOlapGridManager();
