/*
 * Holds a copy of a selection's font attributes and pushes the copy back to the text editor
 * whenever one of them is put. Every interface member forwards to the outer object, mostly through
 * the `get` and `put` templates, which take the attribute as a pointer to member; the face name
 * has its own pair because it converts between BSTR and CString. Each access takes the automation
 * lock and looks the editor up again through `liveEditor`. Reads answer from the copy, so a later
 * change of the selection made elsewhere does not show here.
 */
#include "automation/fonts/CMCSFontDescription.h"

#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "report/document/RDReportDocument.h"

IMPLEMENT_DYNAMIC(CMCSFontDescription, CSDualWrapperObject)

CMCSFontDescription::CMCSFontDescription(CSDoc* document, const FontSelectionEditor& editor,
    const CSFontDescription& description)
    : CSDualWrapperObject(document), m_faceName(description.faceName),
      m_pitchAndFamily(static_cast<BYTE>(description.pitchAndFamily)), m_size(description.size),
      m_effects(static_cast<LONG>(description.effects)), m_weight(description.weight),
      m_mask(static_cast<LONG>(description.mask)), m_editor(editor.getHandle())
{
}

void* CMCSFontDescription::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_ICSFontDescription || iid == IID_IDispatch)
        return static_cast<ICSFontDescription*>(&m_xFontDescription);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSDualWrapperObject::GetInterfaceHook(iid);
}

// Resolved anew on each call, since the object holds a handle and not a pointer. The runtime class
// check must come before the static_cast, because `m_document` is typed only as a CSDoc.
FontSelectionEditor* CMCSFontDescription::liveEditor() const
{
    auto* report = m_document && m_document->IsKindOf(RUNTIME_CLASS(RDReportDocument))
        ? static_cast<RDReportDocument*>(m_document)
        : nullptr;
    if (!report || !report->getReportDefinition())
        return nullptr;
    return FontSelectionEditor::editorOf(m_editor);
}

void CMCSFontDescription::apply(FontSelectionEditor& editor) const
{
    // The font type is no part of what the editor applies.
    CSFontDescription description;
    // The mask and the effects are unsigned in the description but LONG here, as the interface has
    // them. The casts keep the bits: 0x80000000 reads as a negative LONG and goes back as
    // 0x80000000.
    description.mask = static_cast<uint32_t>(m_mask);
    description.faceName = m_faceName;
    description.pitchAndFamily = m_pitchAndFamily;
    description.size = m_size;
    description.effects = static_cast<uint32_t>(m_effects);
    description.weight = m_weight;
    editor.applySelectionFont(description);
}

// Clears `*out` before looking for the editor, so a caller that ignores the failure reads zero and
// not an old value.
template <typename Value> HRESULT CMCSFontDescription::get(Value* out, Value CMCSFontDescription::*field) const
{
    AutomationLock lock;
    if (!out)
        return E_POINTER;
    *out = Value{};
    if (!liveEditor())
        return E_POINTER;
    *out = this->*field;
    return S_OK;
}

// Looks for the editor before storing, so a put that fails with E_POINTER leaves the held
// attribute as it was.
template <typename Value> HRESULT CMCSFontDescription::put(Value value, Value CMCSFontDescription::*field)
{
    AutomationLock lock;
    FontSelectionEditor* editor = liveEditor();
    if (!editor)
        return E_POINTER;
    // Must precede `apply`, which builds the description from the members and would otherwise send
    // the old value.
    this->*field = value;
    apply(*editor);
    return S_OK;
}

HRESULT CMCSFontDescription::XFontDescription::get_faceName(BSTR* name)
{
    AutomationLock lock;
    if (!name)
        return E_POINTER;
    *name = nullptr;
    if (!outer()->liveEditor())
        return E_POINTER;
    return ReturnBstr(name, outer()->m_faceName);
}

HRESULT CMCSFontDescription::XFontDescription::put_faceName(BSTR name)
{
    AutomationLock lock;
    FontSelectionEditor* editor = outer()->liveEditor();
    if (!editor)
        return E_POINTER;
    // A null BSTR is a valid empty string by COM convention, so it becomes an empty name and is
    // not refused.
    outer()->m_faceName = CString(name ? name : u"");
    outer()->apply(*editor);
    return S_OK;
}

HRESULT CMCSFontDescription::XFontDescription::get_Mask(LONG* mask)
{
    return outer()->get(mask, &CMCSFontDescription::m_mask);
}

HRESULT CMCSFontDescription::XFontDescription::put_Mask(LONG mask)
{
    return outer()->put(mask, &CMCSFontDescription::m_mask);
}

HRESULT CMCSFontDescription::XFontDescription::get_FontType(LONG* fontType)
{
    return outer()->get(fontType, &CMCSFontDescription::m_fontType);
}

HRESULT CMCSFontDescription::XFontDescription::put_FontType(LONG fontType)
{
    // The type is only stored for `get_FontType`, but the put still sends the other six attributes
    // to the editor.
    return outer()->put(fontType, &CMCSFontDescription::m_fontType);
}

HRESULT CMCSFontDescription::XFontDescription::get_Effects(LONG* effects)
{
    return outer()->get(effects, &CMCSFontDescription::m_effects);
}

HRESULT CMCSFontDescription::XFontDescription::put_Effects(LONG effects)
{
    return outer()->put(effects, &CMCSFontDescription::m_effects);
}

HRESULT CMCSFontDescription::XFontDescription::get_Weight(LONG* weight)
{
    return outer()->get(weight, &CMCSFontDescription::m_weight);
}

HRESULT CMCSFontDescription::XFontDescription::put_Weight(LONG weight)
{
    return outer()->put(weight, &CMCSFontDescription::m_weight);
}

HRESULT CMCSFontDescription::XFontDescription::get_Size(LONG* size)
{
    return outer()->get(size, &CMCSFontDescription::m_size);
}

HRESULT CMCSFontDescription::XFontDescription::put_Size(LONG size)
{
    return outer()->put(size, &CMCSFontDescription::m_size);
}

HRESULT CMCSFontDescription::XFontDescription::get_PitchAndFamily(BYTE* pitchAndFamily)
{
    return outer()->get(pitchAndFamily, &CMCSFontDescription::m_pitchAndFamily);
}

HRESULT CMCSFontDescription::XFontDescription::put_PitchAndFamily(BYTE pitchAndFamily)
{
    return outer()->put(pitchAndFamily, &CMCSFontDescription::m_pitchAndFamily);
}
