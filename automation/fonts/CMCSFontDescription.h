#pragma once
// The font of the selection in the designer's in-place text editor, as a
// host reads and sets it (ICSFontDescription). Made per request from the
// selection's font; every attribute a host puts is applied at once, with
// all the others as the object holds them, to the editor's selection. The
// object keeps only a weak handle on the editor: once editing ended every
// member answers E_POINTER. No put clears the command history or tells the
// change listeners: the editor's own editing does.
#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "foundation/fonts/FontSelectionEditor.h"
#include "typelib/Lumora/ICSFontDescription.h"

class CMCSFontDescription : public CSDualWrapperObject {
    DECLARE_DYNAMIC(CMCSFontDescription)
public:
    // Copies the attributes of `description`; the font type starts at 0.
    CMCSFontDescription(CSDoc* document, const FontSelectionEditor& editor, const CSFontDescription& description);

    GUID getDualIID() const override { return IID_ICSFontDescription; }
    // The dual part, without a reference.
    ICSFontDescription* getFontDescription() { return &m_xFontDescription; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // The editor while the document has a report and editing lasts; else
    // none (the member answers E_POINTER).
    FontSelectionEditor* liveEditor() const;
    // The stored attributes as a description, handed to the editor.
    void apply(FontSelectionEditor& editor) const;
    template <typename Value> HRESULT get(Value* out, Value CMCSFontDescription::*field) const;
    template <typename Value> HRESULT put(Value value, Value CMCSFontDescription::*field);

    struct XFontDescription final : CSDualPart<CMCSFontDescription, ICSFontDescription> {
        using CSDualPart::CSDualPart;
        HRESULT get_faceName(BSTR* name) override;
        HRESULT put_faceName(BSTR name) override;
        HRESULT get_Mask(LONG* mask) override;
        HRESULT put_Mask(LONG mask) override;
        HRESULT get_FontType(LONG* fontType) override;
        HRESULT put_FontType(LONG fontType) override;
        HRESULT get_Effects(LONG* effects) override;
        HRESULT put_Effects(LONG effects) override;
        HRESULT get_Weight(LONG* weight) override;
        HRESULT put_Weight(LONG weight) override;
        HRESULT get_Size(LONG* size) override;
        HRESULT put_Size(LONG size) override;
        HRESULT get_PitchAndFamily(BYTE* pitchAndFamily) override;
        HRESULT put_PitchAndFamily(BYTE pitchAndFamily) override;
    };

    CString m_faceName;
    BYTE m_pitchAndFamily;
    LONG m_fontType = 0;
    LONG m_size;
    LONG m_effects;
    LONG m_weight;
    LONG m_mask;
    FontSelectionEditor::Handle m_editor;
    XFontDescription m_xFontDescription{this};
    CSSupportErrorInfoPart<CMCSFontDescription> m_xSupportErrorInfo{this};
};
