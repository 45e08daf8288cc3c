#pragma once
// The view-state controller of a top-level report document: its view
// states in order and the counter that hands out report-parameters ids.
// Ids are kept below a limit because saved data refers to parameter sets by
// them; once the counter or any set's id reaches it, the ids are renumbered
// before the next save.
#include "foundation/containers/CSObArray.h"
#include "report/views/VSViewState.h"

class CSDoc;
class ReportParameterSet;

class VSViewStateList : public CSObArray {
    DECLARE_DYNAMIC(VSViewStateList)
public:
    VSViewStateList() = default;
    ~VSViewStateList() override { deleteAll(); }
    VSViewState* getState(int32_t index) const { return static_cast<VSViewState*>(getAt(index)); }
};

class VSViewStateController : public CSObject {
    DECLARE_DYNAMIC(VSViewStateController)
public:
    static constexpr uint16_t IdLimit = 0xFFFA;

    // Builds a view state that takes ownership of `set`; null when it cannot.
    using ViewStateMaker = VSViewState* (*)(ReportParameterSet* set);

    VSViewStateController() = default;
    ~VSViewStateController() override = default;
    VSViewStateController(const VSViewStateController&) = delete;
    VSViewStateController& operator=(const VSViewStateController&) = delete;

    int32_t getViewStateCount() const { return m_states.getSize(); }
    VSViewState* getViewState(int32_t index) const { return m_states.getState(index); }
    uint16_t getIdCounter() const { return m_idCounter; }

    // Takes ownership of `state`; false (not taken) when memory runs out.
    bool addViewState(VSViewState* state);
    // Deletes the state unless one of its hold flags is set; whether it went.
    bool removeViewState(VSViewState* state);

    // The counter before it is raised by one.
    uint16_t nextReportParametersId();
    // Raises the counter above `id` when it is not already; whether the
    // counter is still within the limit.
    bool noteId(uint16_t id);
    bool areIdsOutOfLimit() const;
    // Numbers the parameter sets of all states afresh from 0, in order.
    void resetIds();
    // Removes (as removeViewState) every state whose document is no longer
    // `topLevel` or one of the documents below it.
    void cleanUp(const CSDoc& topLevel);

    // Every state that shows `dataSource` shows none: detaching releases
    // their uses (which may end it), forgetting does not (it is being
    // deleted).
    void detachDataSource(VSDataSourceUse* dataSource);
    void forgetDataSource(VSDataSourceUse* dataSource);

    // Takes ownership of `set`: a state that already shows an equal set
    // keeps its own and `set` is deleted; otherwise a new state is made for
    // it. 14594 when no state can be made (`set` is then deleted).
    [[nodiscard]] uint32_t addReportParameters(ReportParameterSet* set);

    // A view state over `set` (taken) made by the installed maker and not
    // added to any controller; null, with `set` deleted, when there is no
    // maker or it cannot make one.
    static VSViewState* makeViewState(ReportParameterSet* set);

    // The viewers' maker of view states; null uninstalls.
    static void setViewStateMaker(ViewStateMaker maker);

private:
    uint16_t m_idCounter = 0;
    VSViewStateList m_states;
};
