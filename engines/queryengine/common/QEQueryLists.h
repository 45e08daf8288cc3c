#pragma once
// What every engine's query keeps as its caller gives it: the lists of
// result, sort and group fields, links, restrictions and conditions, each
// a collection of the engine's (`Collection`, made by Collection::create),
// and whether the rows are to be distinct. Sort fields added with
// VARIANT_TRUE as add's second argument sort descending. The engine
// answers the rest of the query.
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "platform/com/ComPtr.h"

#include <array>

template <class Collection>
class QEQueryLists : public QEObject<ComInterface<IQEQuery, IID_IQEQuery, IID_IDispatch>> {
public:
    HRESULT getResultFields(IQECollection** fields) override { return handOut(ResultFields, fields); }
    HRESULT getSortFields(IQECollection** fields) override { return handOut(SortFields, fields); }
    HRESULT getGroupFields(IQECollection** fields) override { return handOut(GroupFields, fields); }
    HRESULT getLinks(IQECollection** links) override { return handOut(Links, links); }
    HRESULT getRestrictions(IQECollection** restrictions) override { return handOut(Restrictions, restrictions); }
    HRESULT getConditions(IQECollection** conditions) override { return handOut(Conditions, conditions); }
    HRESULT setDistinct(VARIANT_BOOL distinct) override
    {
        m_distinct = distinct != VARIANT_FALSE;
        return S_OK;
    }

    bool isDistinct() const { return m_distinct; }

protected:
    enum List { ResultFields, SortFields, GroupFields, Links, Restrictions, Conditions, ListCount };

    QEQueryLists()
    {
        for (ComPtr<Collection>& list : m_lists)
            list = ComPtr<Collection>::adopt(Collection::create());
    }
    ~QEQueryLists() override = default;
    const Collection& list(List which) const { return *m_lists[which]; }

private:
    HRESULT handOut(List which, IQECollection** list)
    {
        return HandOutObject<IQECollection>(m_lists[which].get(), list);
    }

    std::array<ComPtr<Collection>, ListCount> m_lists;
    bool m_distinct = false;
};
