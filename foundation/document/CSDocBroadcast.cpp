// The document's change broadcast: its views, and its parent's views with
// the change wrapped as a child-document change.
#include "foundation/automation/CSChangeData.h"
#include "foundation/document/CSDoc.h"

namespace {

// The hint with which a parent's views hear of a sub-document's change.
constexpr int32_t childDocumentChangedHint = 3;

} // namespace

void CSDoc::fireChange(CView* sender, int32_t hint, CSChangeData* record)
{
    if (m_changesSuspended || m_suppressViewUpdates)
        return;
    CSChangeData defaultRecord;
    if (!record)
        record = &defaultRecord;
    UpdateAllViews(sender, hint, record);
    if (m_parent) {
        CSChildDocumentChangedData childChange(hint, record, record->getFlag());
        m_parent->UpdateAllViews(sender, childDocumentChangedHint, &childChange);
    }
}

void CSDoc::fireChangeToSubDocuments(CView* sender, int32_t hint, CSChangeData* record)
{
    for (CSDoc* child : m_subDocuments)
        child->UpdateAllViews(sender, hint, record);
}
