#pragma once
// The hierarchical settings of one group: a copy of its options (the sort
// switch, the instance and parent ID fields), the group pair it stands for
// and its indent in twips. The array holds one per group in report order
// and turns the edited settings into the "Change Hierarchical Options"
// command.
#include "foundation/object/CSObject.h"
#include "report/sections/RDGroupOptions.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSCommand;
class RDGroupAreaPair;
class RDReportDefinition;
class RDReportDocument;

class RVHierarchicalOptions : public CSObject {
public:
    RVHierarchicalOptions(const RDGroupOptions& options, RDGroupAreaPair* pair, int32_t indent)
        : m_options(std::make_unique<RDGroupOptions>(options)), m_pair(pair), m_indent(indent)
    {
    }

    RDFieldDefinitionInterface* getConditionField() const { return m_options->getConditionField(); }
    int16_t getSortHierarchically() const { return m_options->getHierarchicalSorting(); }
    void setSortHierarchically(int16_t on) { m_options->setHierarchicalSorting(on); }
    void setInstanceField(RDFieldDefinitionInterface* field) { m_options->setInstanceField(field); }
    RDFieldDefinitionInterface* getParentField() const { return m_options->getParentField(); }
    void setParentField(RDFieldDefinitionInterface* field) { m_options->setParentField(field); }
    int32_t getIndent() const { return m_indent; }
    void setIndent(int32_t indent) { m_indent = indent; }
    const RDGroupOptions& getGroupOptions() const { return *m_options; }
    void setGroupOptions(const RDGroupOptions& options) { m_options = std::make_unique<RDGroupOptions>(options); }
    RDGroupAreaPair* getGroupAreaPair() const { return m_pair; }
    void setGroupAreaPair(RDGroupAreaPair* pair) { m_pair = pair; }

private:
    std::unique_ptr<RDGroupOptions> m_options;
    RDGroupAreaPair* m_pair;
    int32_t m_indent;
};

class RVHierarchicalOptionsArray {
public:
    static constexpr int32_t ChangeNameId = 18080;

    // One entry per group of the definition, in order.
    void fill(const RDReportDefinition& definition);

    int32_t getCount() const { return static_cast<int32_t>(m_entries.size()); }
    RVHierarchicalOptions& getAt(int32_t index) { return *m_entries[static_cast<size_t>(index)]; }
    const RVHierarchicalOptions& getAt(int32_t index) const { return *m_entries[static_cast<size_t>(index)]; }

    // A group options change per entry (its options, the pair's layout
    // flags and the entry's indent) in one command (the caller's); none
    // when memory runs out.
    CSCommand* buildCommand(RDReportDocument& document) const;

private:
    std::vector<std::unique_ptr<RVHierarchicalOptions>> m_entries;
};
