/*
 * Keeps one font and one colour per kind of new object in two arrays with the same index.
 * loadFromOptions fills them, a button click reaches editFont through OnCmdMsg, and saveToOptions
 * writes them out, so edits stay on the page until that last call.
 */
#include "designer/format/VFileOptFontPage.h"

#include "designer/format/VFontColorDialog.h"
#include "foundation/printers/Printer.h"
#include "foundation/printers/PrinterFactory.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/user/MessageBox.h"

IMPLEMENT_DYNAMIC(VFileOptFontPage, CSPropertyPage)

VFileOptFontPage::VFileOptFontPage() : CSPropertyPage(TemplateId) {}

VFileOptFontPage::~VFileOptFontPage() = default;

void VFileOptFontPage::loadFromOptions()
{
    NewObjectOptions* options = NewObjectOptions::getInstance();
    if (!options)
        return;
    for (int kind = 0; kind < FontKindCount; ++kind) {
        const auto index = static_cast<size_t>(kind);
        // Zeroed first, so that a kind without a font record does not keep the font of an earlier
        // load.
        m_fonts[index] = LOGFONTW{};
        if (const LOGFONTW* font = options->getFontRecord(kind))
            m_fonts[index] = *font;
        m_colours[index] = options->getFontColour(kind);
    }
}

void VFileOptFontPage::saveToOptions()
{
    NewObjectOptions* options = NewObjectOptions::getInstance();
    if (!options)
        return;
    for (int kind = 0; kind < FontKindCount; ++kind) {
        const auto index = static_cast<size_t>(kind);
        if (LOGFONTW* font = options->getFontRecord(kind))
            *font = m_fonts[index];
        options->setFontColour(kind, m_colours[index]);
    }
}

CDC* VFileOptFontPage::fontDevice()
{
    if (m_printerContext)
        return m_printerContext.get();
    // The printer is kept even when createIC fails, so the next call retries the context without
    // making the printer again.
    if (!m_printer)
        m_printer = createDefaultPrinter(0);
    auto context = std::make_unique<CDC>();
    if (!m_printer || !m_printer->createIC(*context))
        return nullptr;
    m_printerContext = std::move(context);
    return m_printerContext.get();
}

void VFileOptFontPage::editFont(int kind)
{
    if (kind < 0 || kind >= FontKindCount)
        return;
    const auto index = static_cast<size_t>(kind);
    // With a provider set no printer is touched; without one, a missing device ends the edit
    // before a dialog opens.
    CDC* device = m_provider ? nullptr : fontDevice();
    if (!m_provider && !device)
        return;
    // The dialog works through a pointer to this local copy, so a cancel leaves the array entry
    // untouched.
    LOGFONTW font = m_fonts[index];
    CWnd* parent = GetParent();
    std::unique_ptr<VFontColorDialog> dialog =
        m_provider ? std::make_unique<VFontColorDialog>(parent, &font, m_colours[index], m_provider)
                   : std::make_unique<VFontColorDialog>(parent, &font, m_colours[index], device);
    if (dialog->DoModal() != IDOK)
        return;
    // Width 0 lets the font mapper pick the width that suits the height, instead of stretching the
    // face to a stale width.
    font.lfWidth = 0;
    m_fonts[index] = font;
    m_colours[index] = dialog->m_colour;
}

BOOL VFileOptFontPage::OnCmdMsg(UINT id, int code)
{
    if (code == BN_CLICKED) {
        for (int kind = 0; kind < FontKindCount; ++kind) {
            // The position in ButtonIds is the kind: id 17122 sits at index 2 and edits kind 2.
            if (ButtonIds[static_cast<size_t>(kind)] == static_cast<int>(id)) {
                editFont(kind);
                return TRUE;
            }
        }
    }
    return CSPropertyPage::OnCmdMsg(id, code);
}
