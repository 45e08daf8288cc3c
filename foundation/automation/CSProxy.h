#pragma once
// The base of the automation proxies of model objects. A proxy keeps plain
// pointers to its model object and to the model object's document; once
// the model object is gone the proxy is an orphan: deletable, and its
// methods answer E_POINTER.
#include "foundation/automation/CSDualObject.h"

class CSObjectWithProxy;

class CSProxy : public CSDualObject {
    DECLARE_DYNAMIC(CSProxy)
public:
    // Takes the model object and its document.
    explicit CSProxy(CSObjectWithProxy* modelObject);

    // Forgets the model object when it is the one given.
    void detach(CSObjectWithProxy* modelObject);

    // True exactly when the model object is gone.
    BOOL isDeletable() const override;
    CSDoc* getDocument() const override;

    // The model object, null for an orphan.
    CSObjectWithProxy* getModelObject() const { return m_modelObject; }
    // What every proxy method checks first: E_POINTER for an orphan, else
    // S_OK.
    HRESULT checkModelObject() const;

protected:
    CSDoc* m_document;
    CSObjectWithProxy* m_modelObject;
};
