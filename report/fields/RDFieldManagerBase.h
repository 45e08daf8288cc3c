#pragma once
// The field manager as the report structure sees it, first part: the
// operations every field manager answers, each with a neutral default
// (none, 0, or "Not implemented." for what cannot be made). The field
// definitions subsystem implements them; the report never includes it.
#include "foundation/object/CSObject.h"

#include <cstdint>

class RDAreaPair;
class RDFieldDefinitionInterface;
class RDReportDefinition;

class RDFieldManagerBase : public CSObject {
    DECLARE_DYNAMIC(RDFieldManagerBase)
public:
    RDFieldManagerBase() = default;
    ~RDFieldManagerBase() override = default;
    RDFieldManagerBase(const RDFieldManagerBase&) = delete;
    RDFieldManagerBase& operator=(const RDFieldManagerBase&) = delete;

    // The report definition the manager belongs to; none by default.
    virtual RDReportDefinition* getReportDefinition() const { return nullptr; }
    // Whether this is a report's own manager (not a working copy).
    virtual bool isReportFieldManager() const { return false; }
    // While the report definition's structure changes, formulas are only
    // invalidated and compiled again when the change ends.
    virtual bool isCompilationSuspended() const { return false; }

    // The special field of a kind, found or made; by default the result is
    // cleared and the status is 14593.
    [[nodiscard]] virtual uint32_t createSpecialVarField(uint32_t specialKind, RDFieldDefinitionInterface*& field);
    // The summary at `areaPair` equal to the request, found or made; by
    // default the result is cleared and the status is 14593.
    [[nodiscard]] virtual uint32_t createSummaryField(RDAreaPair* areaPair, RDFieldDefinitionInterface* field,
        int32_t operation, RDFieldDefinitionInterface* secondField, int32_t parameter,
        RDFieldDefinitionInterface*& result, uint32_t hierarchicalType, int32_t percentageGroup,
        int16_t percentageFlag);

    virtual int32_t getNSummaryFields() const { return 0; }
    virtual RDFieldDefinitionInterface* getSummaryField(int32_t index) const
    {
        (void)index;
        return nullptr;
    }
};
