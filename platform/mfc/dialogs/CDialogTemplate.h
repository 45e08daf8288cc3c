#pragma once
// A dialog template (either binary layout) held in a global memory block of
// its own, so that its font can be read and replaced before a dialog is made
// from it. Rewriting keeps every item and its 4-byte alignment.
#include "platform/kernel/GlobalMemory.h"
#include "platform/mfc/core/CString.h"

class CDialogTemplate {
public:
    // Empty: no template until SetTemplate or Load succeeds.
    CDialogTemplate() = default;
    // A copy of the template in the first `size` bytes; empty when they do
    // not hold a whole template.
    CDialogTemplate(const void* dialogTemplate, size_t size);
    ~CDialogTemplate();
    CDialogTemplate(const CDialogTemplate&) = delete;
    CDialogTemplate& operator=(const CDialogTemplate&) = delete;

    // Replaces the template by a copy of the one in the first `size` bytes;
    // FALSE, and the old template kept, when they do not hold a whole one.
    BOOL SetTemplate(const void* dialogTemplate, size_t size);
    // Loads the RT_DIALOG resource `resourceName` of the current resource
    // handle; FALSE, and the old template kept, when it is missing or damaged.
    BOOL Load(LPCWSTR resourceName);

    bool IsEmpty() const { return m_hTemplate == nullptr; }
    // The template's size in bytes; 0 when empty.
    size_t GetTemplateSize() const { return m_dwTemplateSize; }

    // The face and point size of the template's font block; FALSE when the
    // template has none (no DS_SETFONT) or is empty.
    BOOL GetFont(CString& faceName, WORD& pointSize) const;
    // Gives the template DS_SETFONT and a font block with the face and size,
    // replacing the one it had; an extended template keeps its block's
    // weight, italic and character set. FALSE, and nothing changed, for an
    // empty template, a null face or a face of 32 units or more (the
    // template then keeps its own font).
    BOOL SetFont(LPCWSTR faceName, WORD pointSize);
    // The template's size in pixels: its dialog units in the base units of
    // its own font (the system's dialog font without DS_SETFONT). FALSE for
    // an empty template.
    BOOL GetSizeInPixels(SIZE* size) const;
    // SetFont with the system's dialog font face and the given size, or the
    // system's dialog font size when pointSize is 0.
    BOOL SetSystemFont(WORD pointSize = 0);

    // The block holding the template, still the object's; null when empty.
    HGLOBAL GetTemplateHandle() const { return m_hTemplate; }
    // The block holding the template, now the caller's (free it with
    // GlobalFree); the object is left empty. Null when it was empty.
    HGLOBAL Detach();

private:
    BOOL replace(const void* dialogTemplate, size_t size);

    HGLOBAL m_hTemplate = nullptr;
    size_t m_dwTemplateSize = 0;
};
