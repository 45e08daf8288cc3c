/*
 * Declares a link that starts with no ends and is completed through its setters. A switch outside
 * the COM interface lets a test make its getters fail without losing the stored values.
 */
#pragma once
// An in-memory link between two columns.
#include "engines/queryengine/IQELink.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "platform/com/ComPtr.h"

class MemoryLink final : public QEObject<ComInterface<IQELink, IID_IQELink, IID_IDispatch>> {
public:
    static MemoryLink* create() { return new MemoryLink; }

    HRESULT getFromField(IDispatch** field) override;
    HRESULT setFromField(IDispatch* field) override;
    HRESULT getToField(IDispatch** field) override;
    HRESULT setToField(IDispatch* field) override;
    HRESULT getOperator(LONG* comparison) override;
    HRESULT setOperator(LONG comparison) override;
    HRESULT getLinkType(LONG* type) override;
    HRESULT setLinkType(LONG type) override;
    HRESULT getLinkOption(LONG* option) override;

    // Every getter fails while set, as an engine that cannot answer.
    void setUnanswering(bool unanswering) { m_unanswering = unanswering; }

private:
    MemoryLink() = default;
    // Private, so outside code cannot delete a link or put one on the stack; it ends through its
    // reference count.
    ~MemoryLink() override = default;

    ComPtr<IDispatch> m_from;
    ComPtr<IDispatch> m_to;
    // A new link already answers with these numbers, whereas its ends fail until they are set.
    LONG m_operator = 4;
    LONG m_linkType = 1;
    LONG m_option = 0;
    bool m_unanswering = false;
};
