#pragma once
// The change record of a renamed area, section or subreport object (hints
// 2000 and 2002): the subject and the name it had before.
#include "report/editing/RDChangeData.h"

class RDChangeNameData : public RDChangeData {
    DECLARE_DYNAMIC(RDChangeNameData)
public:
    // `subject` is an RDArea, an RDSection or a report object (a subreport
    // object), not owned.
    RDChangeNameData(CSObject* subject, const CString& oldName) : m_subject(subject), m_oldName(oldName) {}
    GUID getDualIID() const override;
    // The subject's document, told by its kind; none for another kind.
    CSDoc* getDocument() const override;
    CSObject* getSubject() const { return m_subject; }
    const CString& getOldName() const { return m_oldName; }

private:
    CSObject* m_subject;
    CString m_oldName;
};
