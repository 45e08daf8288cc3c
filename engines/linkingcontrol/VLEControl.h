#pragma once
// Our visual linking control: a child window drawing the diagram (tables as
// boxes with their fields, links as lines between fields) and editing it
// with the mouse. Pressing on a field and releasing on a field of another
// table links the two; a click on a line selects that link, which Delete
// (the key or the host's button) takes out; dragging a box by its title
// moves it. The host hands it the tables and links, reads the links back,
// and keeps the layout text and the stored value for it; the enabler it is
// given hears which of the host's buttons have something to act on, and a
// double click on a field asks the field browser to show its values.
#include "engines/linkingcontrol/VLEDiagram.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IVLECallbacks.h"
#include "platform/com/OleFont.h"
#include "platform/mfc/windows/CWnd.h"

#include <cstdint>
#include <string>

class VLEControl : public CWnd {
    DECLARE_DYNAMIC(VLEControl)
public:
    static constexpr LPCWSTR ClassName = u"LumoraVisualLinking";

    VLEControl() = default;
    ~VLEControl() override;

    // A bordered child of `parent` with the id; false when it cannot be made.
    bool create(HWND parent, int id, const RECT& rect);

    // Hands over the callbacks; all null detaches them. `displayChoice` is
    // what the tables' titles show (0 the alias; the control has no
    // descriptions, so 1 and 2 show the alias too).
    HRESULT initialize(IVLEFieldBrowser* browser, IVLEDataInterface* data, IVLETovrinOptions* folder,
        IVLEEnabler* enabler, IVLEHelp* help, int16_t displayChoice);
    // The table's fields are sorted by name when setSortFields asked for it.
    HRESULT addTable(VLETable table);
    // The key marks, foreign keys and group of `keys` given to table
    // `index`, field by field by name; false for no such table.
    bool setTableKeys(int32_t index, const VLETable& keys);
    // E_INVALIDARG for a link the diagram refuses (VLEDiagram::addLink).
    HRESULT addLink(const VLELink& link);
    HRESULT getLink(LONG index, VLELink& link) const;
    HRESULT getLinkCount(LONG* count) const;
    HRESULT getStoredValue(int16_t* value) const;
    HRESULT setStoredValue(int16_t value);
    // E_INVALIDARG, and nothing moved, for a text the diagram cannot read.
    HRESULT setLayout(std::u16string_view text);
    HRESULT getLayout(std::u16string& text) const;
    // S_FALSE when no link is selected.
    HRESULT deleteLink();
    // Link Options on the selected link: its join type and comparison,
    // kept on OK. S_FALSE when no link is selected or the dialog was cancelled.
    HRESULT showLinkOptions();
    // Order Links: the links in the order they are joined, kept on OK.
    // S_FALSE with fewer than two links or when the dialog was cancelled.
    HRESULT orderLinks();
    // Links the tables' foreign keys (VLEDiagram::linkByKey) and sets
    // `argument` to 0. When no key joins two of the tables: with `argument`
    // non-zero on entry it links by name instead and leaves it non-zero,
    // telling the host it fell back; with zero it links nothing, says why,
    // and leaves it 0.
    HRESULT linkByKey(LONG* argument);
    // The Index Legend: what the marks on indexed fields mean.
    HRESULT showIndexLegend();
    // `argument` comes back as it went in: linking by name never falls back.
    HRESULT linkByName(LONG* argument);
    HRESULT clearLinks(LONG reserved);
    HRESULT autoArrange();
    HRESULT setSortFields(int16_t sort);
    // The diagram's text drawn in the font's face, size and weight from now
    // on; null goes back to the parent's font. E_INVALIDARG for a font
    // without a face.
    HRESULT putFont(IFont* font);
    // The face of the font putFont gave; empty for the parent's.
    const std::u16string& fontFace() const { return m_fontFace; }
    HRESULT onShow();
    HRESULT afterShow();
    // The comparison and join the links the control makes take.
    void setNewLinkKind(int32_t comparison, int32_t joinType);

    const VLEDiagram& diagram() const { return m_diagram; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    enum class Drag { None, Link, Move };

    void paint();
    void drawTable(HDC dc, int32_t table) const;
    void changed();
    void tellEnabler() const;
    void press(POINT point);
    void track(POINT point);
    void release(POINT point);
    // A double click on a field shows its values through the field browser.
    void browse(POINT point);

    VLEDiagram m_diagram;
    ComPtr<IVLEFieldBrowser> m_browser;
    ComPtr<IVLEDataInterface> m_data;
    ComPtr<IVLETovrinOptions> m_folder;
    ComPtr<IVLEEnabler> m_enabler;
    ComPtr<IVLEHelp> m_help;
    HFONT m_font = nullptr;
    std::u16string m_fontFace;
    int16_t m_storedValue = 0;
    int16_t m_sortFields = 0;
    int32_t m_newComparison = 0;
    int32_t m_newJoinType = 0;
    Drag m_drag = Drag::None;
    VLEFieldPlace m_dragField;
    int32_t m_dragTable = -1;
    POINT m_dragStart{0, 0};
    POINT m_dragPoint{0, 0};
};
