#pragma once
// The Update Links dialog after a report with automatically updated links
// opens. There is no screen: the dialog updates the links through its
// link container (CSOleUILinkInfo) at once, puts each failure on the error
// chain and ends as the dialog would: OK when every link was updated,
// IDABORT when one could not be, so that the document offers the prompt
// that a link could not be updated through its link-update host.
#include "foundation/ole/CSOleUILinkInfo.h"

class CSOleUpdateDialog {
public:
    CSOleUpdateDialog(COleDocument* document, bool bindTest, bool updateLinks, bool updateEmbeddings);

    // Updates every link whose update option is automatic (all of them when
    // the dialog was asked to update links at all); the ending button.
    int DoModal();
    // The links that could not be updated in the last DoModal.
    uint32_t getFailedCount() const { return m_failed; }
    CSOleUILinkInfo& getLinkInfo() { return m_linkInfo; }

private:
    CSOleUILinkInfo m_linkInfo;
    uint32_t m_failed = 0;
};
