#pragma once
// What a section's Format handler asks of the instance being formatted
// (IFormattingInfo): whether it is a group header repeated on a new page,
// and whether it starts or ends its group. The answers are read live from
// the router the top-level document's printing supervisor runs, for the
// main report or for the subreport this document is; they can be read only
// while formatting runs (E_ACCESSDENIED otherwise), and are false when no
// instance is being formatted. Made per Format event for a report document.
#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IFormattingInfo.h"

class PFSectionInstance;

class CMFormattingInfo : public CSDualWrapperObject {
    DECLARE_DYNAMIC(CMFormattingInfo)
public:
    explicit CMFormattingInfo(CSDoc* document);

    GUID getDualIID() const override { return IID_IFormattingInfo; }
    IFormattingInfo* getFormattingInfo() { return &m_xFormattingInfo; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // One answer about the current instance into `value` (0 when there is
    // none): E_POINTER without a report definition, E_ACCESSDENIED outside
    // a formatting run.
    HRESULT answer(VARIANT_BOOL* value, bool (*question)(const PFSectionInstance&)) const;

    struct XFormattingInfo final : CSDualPart<CMFormattingInfo, IFormattingInfo> {
        using CSDualPart::CSDualPart;
        HRESULT get_IsRepeatedGroupHeader(VARIANT_BOOL* value) override;
        HRESULT get_IsStartOfGroup(VARIANT_BOOL* value) override;
        HRESULT get_IsEndOfGroup(VARIANT_BOOL* value) override;
    };

    XFormattingInfo m_xFormattingInfo{this};
    CSSupportErrorInfoPart<CMFormattingInfo> m_xSupportErrorInfo{this};
};
