#pragma once
// A data source's parameter values as the compiled selection reader takes
// them (CompiledSelectionRanges.h): each discrete value, or each range as
// its two ends, in the field's own value kind.
#include "data/ranges/CompiledSelectionRanges.h"

class DSDataSourceParameters;

class DataSourceSelectionParameters final : public SelectionParameterValues {
public:
    // `parameters` (none: no values) are not held.
    explicit DataSourceSelectionParameters(const DSDataSourceParameters* parameters) : m_parameters(parameters) {}

    // False for a parameter without values, with a null value, or with a
    // value that has no formula form.
    bool currentValues(RDFieldDefinitionInterface* parameter, std::vector<FieldRangeValue>& values) override;
    // Whether every parameter `formula` names, itself or through the
    // formula fields it names, has values here: the reader
    // would read any other as its type's empty value, which the formula
    // need not be given when it runs.
    bool givesEveryParameterOf(const RDFieldDefinitionInterface& formula);

private:
    bool givesEveryParameterOf(const RDFieldDefinitionInterface& formula, int depth);

    const DSDataSourceParameters* m_parameters;
};
