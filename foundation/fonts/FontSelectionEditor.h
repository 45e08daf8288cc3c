#pragma once
// What the font description of the designer's in-place text editor needs of
// the editor: the font of its current selection, read and applied. The
// editor hands out weak handles on itself (getHandle); a handle leads to
// it only while editing lasts, so that a host holding a font description
// after the editing ended reaches nothing.
#include "foundation/fonts/CSFontDescription.h"

#include <memory>

class FontSelectionEditor {
public:
    // A handle that leads to this editor until editing ends.
    using Handle = std::weak_ptr<FontSelectionEditor*>;

    FontSelectionEditor() : m_self(std::make_shared<FontSelectionEditor*>(this)) {}
    virtual ~FontSelectionEditor() = default;
    FontSelectionEditor(const FontSelectionEditor&) = delete;
    FontSelectionEditor& operator=(const FontSelectionEditor&) = delete;

    // The selection's font: the mask says which attributes the whole
    // selection shares (face with pitch and family, size in twips, italic,
    // underline, strike-out, weight).
    virtual void readSelectionFont(CSFontDescription& description) const = 0;
    // Gives the selection the attributes the mask sets.
    virtual void applySelectionFont(const CSFontDescription& description) = 0;

    Handle getHandle() const { return m_self; }
    // Editing is over: every handle handed out leads nowhere from now on.
    void endEditing() { m_self.reset(); }
    // The editor a handle leads to; none once editing ended.
    static FontSelectionEditor* editorOf(const Handle& handle)
    {
        const std::shared_ptr<FontSelectionEditor*> self = handle.lock();
        return self ? *self : nullptr;
    }

private:
    std::shared_ptr<FontSelectionEditor*> m_self;
};
