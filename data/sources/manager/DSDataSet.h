#pragma once
// A data set: the data sources of a document that serve one scope of its
// report, a range of group levels (first to last; the last one past the
// groups is the detail level). The set has its own view of the report
// (the report-definition interface) and its own report state, made when it
// is first prepared, and the nodes of the data sources of its scope (its
// root nodes). When the report changes, the set computes one change for its
// scope and hands it to each of its data sources.
//
// Data nodes hang the data sources into trees keyed by group values: a
// node holds one data source of any kind (a drill-down is a window onto its
// master's group, not a reading data source), the group value (its key) that selects it
// under its parent and its depth in the group path (its level). Children
// are kept in key order. A node watches its data source and its holders
// watch the node: when the data source goes, a node under a parent is
// deleted with its subtree; a node announces its own end to its watchers.
#include "data/state/DSStateChange.h"
#include "foundation/containers/CSObjectWithDependencies.h"

#include <cstdint>
#include <memory>
#include <vector>

class DSDataSet;
class DSDataSource;
class DSDataSourceBase;
class DSDataSourceParameters;
class DSReportDefinitionInterface;
class DSReportState;
class GroupPath;
class RDReportDefinition;

class DSDataNode : public CSObjectWithDependencies {
    DECLARE_DYNAMIC(DSDataNode)
public:
    // The hint its watchers hear when it goes.
    static constexpr int32_t DestroyedHint = 2;

    // Watches `dataSource` (may be none).
    DSDataNode(DSDataSourceBase* dataSource, uint32_t key, uint16_t level);
    // Stops watching its data source, deletes its children and then tells
    // its watchers that it goes.
    ~DSDataNode() override;
    DSDataNode(const DSDataNode&) = delete;
    DSDataNode& operator=(const DSDataNode&) = delete;

    DSDataSourceBase* getDataSource() const { return m_dataSource; }
    // The data source when it reads records of its own (none for a
    // drill-down window or without one).
    DSDataSource* getReadingDataSource() const;
    // Watches `dataSource` in place of the one before.
    void setDataSource(DSDataSourceBase* dataSource);
    // The parameters of its data source; none without one.
    DSDataSourceParameters* getParameters() const;
    uint32_t getKey() const { return m_key; }
    uint16_t getLevel() const { return m_level; }
    DSDataNode* getParent() const { return m_parent; }
    void setParent(DSDataNode* parent) { m_parent = parent; }
    int32_t getChildCount() const { return static_cast<int32_t>(m_children.size()); }
    DSDataNode* getChild(int32_t index) const { return m_children[static_cast<size_t>(index)].get(); }

    // The child of key `key`, or none; `position` is its index or the one
    // where such a child belongs.
    DSDataNode* findChild(uint32_t key, int32_t& position) const;
    DSDataNode* findChild(uint32_t key) const
    {
        int32_t position = 0;
        return findChild(key, position);
    }
    // Takes `child` under this node, in key order after children of the
    // same key; none (the child deleted) when memory runs out.
    DSDataNode* addChild(std::unique_ptr<DSDataNode> child);
    // Takes out and deletes the child with its subtree; false when it is
    // not a child.
    bool removeChild(const DSDataNode* child);

    // Follows `path` from this node down to the node whose level is one
    // above the path's length and takes `node` there, at the place of the
    // path's last key: `inserted` is then the node and `node` empty. When
    // the path passes a level that holds no node, nothing is taken and
    // `inserted` is none. 14594 when memory runs out (`node` kept).
    [[nodiscard]] uint32_t insertNode(std::unique_ptr<DSDataNode>& node, const GroupPath& path,
        DSDataNode*& inserted);
    // The node down `path` at the path's length (this node when its level is
    // the length); with `allowPartial` the deepest node reached when the
    // path goes further than the tree, else none.
    DSDataNode* findNode(const GroupPath& path, bool allowPartial);

    // This node or one below it that holds `dataSource`, or none.
    DSDataNode* findNodeOf(const DSDataSourceBase* dataSource);
    // Every node of this tree that holds `dataSource` stops watching it and
    // forgets it.
    void forgetDataSource(const DSDataSourceBase* dataSource);

    // Its data source going (hint 2): the node forgets it and is removed.
    void update(CSObject* sender, int32_t hint, void* data) override;
    // A node under a parent is taken out and deleted with its subtree: do
    // not touch it afterwards. One without parent belongs to whoever holds
    // it and stays, without data source.
    virtual void remove();

private:
    void watch(DSDataSourceBase* dataSource);
    void unwatch();

    DSDataNode* m_parent = nullptr;
    std::vector<std::unique_ptr<DSDataNode>> m_children;
    DSDataSourceBase* m_dataSource = nullptr;
    uint32_t m_key;
    uint16_t m_level;
};

// A root node that knows the data set it belongs to.
class DSRootDataNode : public DSDataNode {
    DECLARE_DYNAMIC(DSRootDataNode)
public:
    DSRootDataNode(DSDataSourceBase* dataSource, uint32_t key, uint16_t level, DSDataSet* set);

    // None once that set has gone or let the node go; a set that takes a
    // root without set becomes its set.
    DSDataSet* getDataSet() const { return m_set; }
    void setDataSet(DSDataSet* set) { m_set = set; }
    // Taken out of its data set; the holder keeps it.
    void remove() override;

private:
    DSDataSet* m_set;
};

// What the change check of a data set asks of the engine around it: the
// report state's check and what the data sources do with its outcome. By
// default each goes to the real operation: the report state's check, the
// data source's loading of its saved data and its handling of the change;
// what the engine has no such operation for does nothing.
class DSDataSetCheckServices {
public:
    virtual ~DSDataSetCheckServices() = default;
    // ---- the report state ----
    // Compares the report with what the state's data was made for and
    // fills `change`; a status.
    [[nodiscard]] virtual uint32_t checkReport(DSReportState& state, uint16_t checkArgument,
        DSStateChange& change);
    // Whether the state completed a check that still holds.
    virtual bool hasCompletedCheck(const DSReportState& state) const;
    virtual bool isTotallerDescriptionChanged(const DSReportState& state) const;
    // The document is to build its totaller anew.
    virtual void markTotallerRebuild() {}
    // The state forgets what it keeps of the totals.
    virtual void dropTotallerData(DSReportState&) {}
    // Whether the state knows how to convert records of the older layout.
    virtual bool hasConversionPlan(const DSReportState&) const { return false; }
    // The state's test of the layout mask (1 database rows, 2 recurring
    // formulas, 4 constant database values, 8 constant formulas, 16
    // summaries: the parts that may be converted as they are); `answer` 0
    // means the saved records cannot be kept. A status.
    [[nodiscard]] virtual uint32_t checkConversionMask(DSReportState&, uint32_t mask, uint32_t& answer)
    {
        answer = mask;
        return 0;
    }
    // A data source failed to load its saved data.
    virtual void reportLoadFailure(DSReportState&, uint32_t) {}
    // ---- the document ----
    // Sets the document-wide flag the loads run without; answers its value
    // before.
    virtual bool setDocumentWideFlag(bool value)
    {
        (void)value;
        return false;
    }
    // ---- the data sources ----
    virtual bool areRecordsConverted(const DSDataSource& dataSource) const;
    [[nodiscard]] virtual uint32_t loadSavedData(DSDataSource& dataSource);
    // The data source takes the change (against `state`); a status.
    [[nodiscard]] virtual uint32_t handleReportChanges(DSDataSource& dataSource, DSReportState& state,
        const DSStateChange& change);
};

class DSDataSet : public CSObject {
    DECLARE_DYNAMIC(DSDataSet)
public:
    // The set of the document's first scope is of kind 0: its view of the
    // report uses the report's own data.
    static constexpr uint16_t FirstSetKind = 0;
    static constexpr uint16_t FurtherSetKind = 1;

    // The layout mask of checkForDataSourceChanges.
    static constexpr uint32_t DatabaseRowsKept = 1;
    static constexpr uint32_t RecurringFormulasKept = 2;
    static constexpr uint32_t ConstantDatabaseKept = 4;
    static constexpr uint32_t ConstantFormulasKept = 8;
    static constexpr uint32_t SummariesKept = 16;

    DSDataSet(uint16_t firstLevel, uint16_t lastLevel, RDReportDefinition* definition, uint16_t kind);
    // Stops watching its roots and gives back its report state and view.
    ~DSDataSet() override;
    DSDataSet(const DSDataSet&) = delete;
    DSDataSet& operator=(const DSDataSet&) = delete;

    uint16_t getKind() const { return m_kind; }
    bool isNotFirstSet() const { return m_kind != FirstSetKind; }
    RDReportDefinition* getReportDefinition() const { return m_definition; }
    uint16_t getFirstLevel() const { return m_firstLevel; }
    uint16_t getLastLevel() const { return m_lastLevel; }
    // Whether the set reads `level`.
    bool contains(uint16_t level) const { return level >= m_firstLevel && level <= m_lastLevel; }
    // Whether the last level is the detail level.
    bool reachesDetails() const;
    // The range from now on; a report state made already is told at once.
    void setLevelRange(uint16_t firstLevel, uint16_t lastLevel);

    // Whether the next change check compares the report afresh.
    bool needsCheck() const { return m_recheck != 0; }
    void setNeedsCheck(bool needs) { m_recheck = needs ? 1 : 0; }
    bool isPrepared() const { return m_prepared != 0; }
    void setPrepared(bool prepared) { m_prepared = prepared ? 1 : 0; }
    bool needsPreparation() const { return m_prepared == 0; }

    // Makes the view of the report and the report state when the set has
    // none, builds the view for the set's range when it is not prepared and
    // tells the state the range; 14594 when memory runs out, else the
    // view's failure.
    [[nodiscard]] uint32_t prepare();
    DSReportDefinitionInterface* getDefinitionInterface() const { return m_definitionInterface; }
    DSReportState* getReportState() const { return m_reportState; }
    // Gives back the report state: the next prepare makes one anew.
    void releaseReportState();
    // The state forgets what it computed and the next check compares the
    // report afresh.
    void resetReportState();

    // ---- the nodes of the set's data sources (held elsewhere, watched) ----
    // False for none or when memory runs out.
    bool addRootNode(DSDataNode* node);
    // Stops watching it; false when it is not a root of the set.
    bool removeRootNode(DSDataNode* node);
    // Those whose data source is `dataSource`.
    void removeNodeOf(const DSDataSourceBase* dataSource);
    int32_t getRootNodeCount() const { return static_cast<int32_t>(m_roots.size()); }
    DSDataNode* getRootNode(int32_t index) const { return m_roots[static_cast<size_t>(index)]; }
    // With `ownOnly` only the roots whose data source reads its own data:
    // it has no parameters, or none of them is active, or it is its own
    // base.
    int32_t getNumberOfDataSources(bool ownOnly) const;
    DSDataNode* getDataSourceNode(int32_t index, bool ownOnly) const;

    // Computes the change of the report for the set's scope and hands it
    // to every root's data source; with `load` the data sources first load
    // their saved data. `checkArgument` goes to the report state's check.
    // The first failure.
    [[nodiscard]] uint32_t checkForDataSourceChanges(uint16_t checkArgument, bool load,
        DSDataSetCheckServices& services);
    // The change the last check handed out.
    const DSStateChange& getLastChange() const { return m_lastChange; }

    // A root going (hint 2) is taken out of the roots.
    void update(CSObject* sender, int32_t hint, void* data) override;

private:
    static bool readsOwnData(const DSDataNode& node);
    // A root node that names this set forgets it.
    void release(DSDataNode* node);

    uint16_t m_kind;
    uint16_t m_recheck = 1;
    uint16_t m_prepared = 0;
    uint16_t m_firstLevel;
    uint16_t m_lastLevel;
    std::vector<DSDataNode*> m_roots;
    DSReportDefinitionInterface* m_definitionInterface = nullptr;
    RDReportDefinition* m_definition;
    DSReportState* m_reportState = nullptr;
    DSStateChange m_lastChange;
};
