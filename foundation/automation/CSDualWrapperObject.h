#pragma once
// The base of automation objects made for one request: they belong to a
// document (or to none) and delete themselves at their final release.
#include "foundation/automation/CSDualObject.h"

class CSDualWrapperObject : public CSDualObject {
    DECLARE_DYNAMIC(CSDualWrapperObject)
public:
    // `document` is not owned; null is allowed.
    explicit CSDualWrapperObject(CSDoc* document = nullptr) : m_document(document) {}

    BOOL isDeletable() const override;
    CSDoc* getDocument() const override;

protected:
    CSDoc* m_document;
};
