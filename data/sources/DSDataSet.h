#pragma once
// A data set: the data sources of a document that read one range of group
// levels (first to last), with the report state and report-definition
// interface they share once the set is prepared, and the data nodes that
// hang the set's data sources into the manager's trees.
//
// A data node holds one data source, the parameter-path item that leads to
// it and the length of that path; a root node's data source has no path,
// and one with a path of n items hangs under the node that its first n - 1
// items lead to.
#include <cstdint>
#include <memory>
#include <vector>

class DSDataSource;
class DSEngineDataSourceManager;
class DSReportDefinitionInterface;
class DSReportState;
class RDReportDefinition;

class DSDataNode {
public:
    DSDataNode(DSDataSource* dataSource, uint32_t pathItem, uint16_t level);
    DSDataNode(const DSDataNode&) = delete;
    DSDataNode& operator=(const DSDataNode&) = delete;

    DSDataSource* getDataSource() const { return m_dataSource; }
    void setDataSource(DSDataSource* dataSource) { m_dataSource = dataSource; }
    uint32_t getPathItem() const { return m_pathItem; }
    uint16_t getLevel() const { return m_level; }
    DSDataNode* getParent() const { return m_parent; }
    int32_t getChildCount() const { return static_cast<int32_t>(m_children.size()); }
    DSDataNode* getChild(int32_t index) const { return m_children[static_cast<size_t>(index)].get(); }
    // The child reached by `pathItem`, or none.
    DSDataNode* findChild(uint32_t pathItem) const;
    // Takes `child` under this node.
    DSDataNode* addChild(std::unique_ptr<DSDataNode> child);
    // Takes out and deletes the child (and its children); false when it is
    // not a child.
    bool removeChild(const DSDataNode* child);
    // This node or one below it that holds `dataSource`, or none.
    DSDataNode* findNodeOf(const DSDataSource* dataSource);
    // Clears every node of this tree that holds `dataSource`.
    void forgetDataSource(const DSDataSource* dataSource);

private:
    DSDataSource* m_dataSource;
    uint32_t m_pathItem;
    uint16_t m_level;
    DSDataNode* m_parent = nullptr;
    std::vector<std::unique_ptr<DSDataNode>> m_children;
};

class DSDataSet {
public:
    DSDataSet(uint16_t firstLevel, uint16_t lastLevel, bool notFirstSet);
    ~DSDataSet();
    DSDataSet(const DSDataSet&) = delete;
    DSDataSet& operator=(const DSDataSet&) = delete;

    uint16_t getFirstLevel() const { return m_firstLevel; }
    uint16_t getLastLevel() const { return m_lastLevel; }
    bool isNotFirstSet() const { return m_notFirstSet != 0; }
    bool needsCheck() const { return m_needsCheck != 0; }
    void setNeedsCheck(bool needs) { m_needsCheck = needs ? 1 : 0; }
    bool isPrepared() const { return m_prepared != 0; }
    void setPrepared(bool prepared) { m_prepared = prepared ? 1 : 0; }
    // Whether the set reads `level`.
    bool contains(uint16_t level) const { return level >= m_firstLevel && level <= m_lastLevel; }
    // The levels the set reads from now on (its report state told).
    void setLevels(uint16_t firstLevel, uint16_t lastLevel, bool reachesDetails);

    // Makes the report-definition interface and the report state of
    // `definition` when the set has none; 14594 when memory runs out.
    [[nodiscard]] uint32_t prepare(RDReportDefinition* definition);
    // The report state made anew at the next prepare; the set is no longer
    // prepared.
    void reset();
    DSReportDefinitionInterface* getDefinitionInterface() const { return m_definitionInterface.get(); }
    DSReportState* getReportState() const { return m_reportState; }

    // The nodes of the set's data sources (not owned).
    int32_t getNodeCount() const { return static_cast<int32_t>(m_nodes.size()); }
    DSDataNode* getNode(int32_t index) const { return m_nodes[static_cast<size_t>(index)]; }
    void addNode(DSDataNode* node) { m_nodes.push_back(node); }
    void removeNodeOf(const DSDataSource* dataSource);

private:
    uint16_t m_notFirstSet;
    uint16_t m_needsCheck = 1;
    uint16_t m_prepared = 0;
    uint16_t m_firstLevel;
    uint16_t m_lastLevel;
    std::vector<DSDataNode*> m_nodes;
    std::unique_ptr<DSReportDefinitionInterface> m_definitionInterface;
    DSReportState* m_reportState = nullptr;
};
