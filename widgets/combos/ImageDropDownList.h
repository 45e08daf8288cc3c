#pragma once
// A drop-down list whose rows each show a picture of an image list before
// their text, in the field as in the dropped list. The combo box comes
// from a dialog template with CBS_OWNERDRAWFIXED and CBS_HASSTRINGS, so
// the texts stay the combo box's own and the rows are drawn here.
#include "platform/controls/ImageLists.h"
#include "platform/mfc/controls/CComboBox.h"
#include "platform/mfc/core/CString.h"
#include "platform/user/OwnerDraw.h"

#include <cstdint>
#include <vector>

class ImageDropDownList : public CComboBox {
    DECLARE_DYNAMIC(ImageDropDownList)
public:
    // Room for a 16 pixel picture and the gaps around it.
    static constexpr int ImageLeft = 2;
    static constexpr int TextOffset = 20;
    static constexpr int RowHeight = 18;

    // Takes over the template's combo box `id` of `parent`; FALSE when there is none.
    BOOL attach(int id, CWnd* parent);
    // The list is the caller's; it is drawn from while the control lives.
    void setImageList(HIMAGELIST list) { m_images = list; }
    HIMAGELIST getImageList() const { return m_images; }
    void resetContent();
    // The new row's index; -1 when it cannot be added.
    int32_t addItem(const CString& text, int imageIndex);
    // The row's picture, -1 for none or no such row.
    int getItemImage(int32_t index) const;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void drawItem(const DRAWITEMSTRUCT& draw) const;

    HIMAGELIST m_images = nullptr;
    std::vector<int> m_itemImages;
};
