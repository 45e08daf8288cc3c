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
    // Removes the last occurrence of the state from the list, deleting it
    // with `deleteIt`, unless it is busy (one of its hold flags is set);
    // whether it went.
    bool removeViewState(VSViewState* state, bool deleteIt = true);

    // The searches answer the first state in order that matches, or null.
    // Its report parameters equal `parameters`.
    VSViewState* findByParameters(const ReportParameterSet* parameters) const;
    // It shows `dataSource`.
    VSViewState* findByDataSource(const VSDataSourceUse* dataSource) const;
    // It belongs to `document`; with `skipRequestViews` it is no request's
    // view, with `skipPendingViews` it holds nothing pending.
    VSViewState* findViewState(const CSDoc* document, bool skipRequestViews, bool skipPendingViews) const;
    // It is equal to `state` (VSViewState::isEqual).
    VSViewState* findEqual(const VSViewState* state) const;
    // Takes ownership of `state`: when an equal state is held, `state` is
    // deleted (unless it is that one) and replaced by the held one;
    // otherwise it is appended. 14594 (`state` deleted, null) when it
    // cannot be.
    [[nodiscard]] uint32_t addOrReuse(VSViewState*& state);
    // The state over parameters equal to `parameters` (which the caller
    // keeps), or a new one made over `parameters` (taken) and appended;
    // 14594 when none can be made (`parameters` is then deleted).
    [[nodiscard]] uint32_t findOrCreate(ReportParameterSet* parameters, VSViewState*& state);

    // From the last to the first: every state that is no plain view and is
    // not busy goes.
    void purgeNonPlainViews();
    // From the last to the first every state that is not busy goes; the
    // rest are renumbered.
    void purgeAndRenumber();

    // The counter before it is raised by one.
    uint16_t nextReportParametersId();
    // Raises the counter above `id` when it is not already; whether the
    // counter is still within the limit.
    bool noteId(uint16_t id);
    // Raises the counter past `identifier`, one loaded from a report file;
    // false when the counter passed the limit, or the identifier is at the
    // limit or above: the loaded parameters then give up their saved data
    // and the states are renumbered.
    bool reserveIdentifier(uint16_t identifier);
    // Whether the counter or some state's parameters' identifier reached
    // the limit: the states are then renumbered before the next save.
    bool identifiersExhausted() const;
    // Numbers the parameter sets of all states afresh from 0, in order,
    // traced in the diagnostic log.
    void renumber();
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
