#pragma once
// How a report's saved cross-tab grids name what they hold: a group value's
// field by its kind and its index within the kind in the report's field
// manager, a cross-tab by its index in the report definition's cross-tab
// list. A cross-tab's summary infos come from the totaller info of a pass
// handed to the grid store, so the context itself names none.
#include "totals/crosstab/DSSpilledValueGridManager.h"

class RDFieldManagerInterface;
class RDReportDefinition;
class RDReportDocument;

class DSReportGridStreamContext final : public DSGridStreamContext {
public:
    // `document` must outlive the context; its report definition is asked
    // for each time (none: nothing is named).
    explicit DSReportGridStreamContext(const RDReportDocument& document) : m_document(document) {}

    // False for a field the field manager cannot number.
    bool referenceOf(const RDFieldDefinition* field, uint16_t& kind, uint16_t& index) const override;
    RDFieldDefinition* fieldOf(uint16_t kind, uint16_t index) const override;
    // The grid object views belong to the analysis layer: none here.
    const DSGridObjectView* gridObjectOf(uint16_t gridNumber) const override;
    DSSummaryInfoList* summaryInfosOf(uint16_t gridNumber) const override;
    const RDReportObject* crossTabOf(uint16_t gridNumber) const override;

private:
    const RDFieldManagerInterface* fieldManager() const;

    const RDReportDocument& m_document;
};
