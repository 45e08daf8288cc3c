#pragma once
// The wizard pages' drop-down lists and trees of groups and summaries: the
// template's combo boxes, each row with the picture of a group (image 0, bitmap
// 16743) or of a summary (image 1, bitmap 16745) before its text.
#include "platform/mfc/controls/CImageList.h"
#include "platform/mfc/core/CString.h"
#include "widgets/combos/ImageDropDownList.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class CWnd;

class VRptWizImageLists {
public:
    static constexpr int GroupImage = 0;
    static constexpr int SummaryImage = 1;
    static constexpr UINT GroupBitmap = 16743;
    static constexpr UINT SummaryBitmap = 16745;

    // Makes the list of the two pictures (group, summary), for a tree too.
    static bool load(CImageList& images);
    // Takes over the page's lists, each (id, image) showing that picture.
    void attach(CWnd& page, std::initializer_list<std::pair<int, int>> lists);
    // Empties the list and adds the texts; nothing for a list not attached.
    void fill(int id, const std::vector<CString>& texts);
    ImageDropDownList* list(int id);

private:
    struct Attached {
        int id = 0;
        int image = 0;
        std::unique_ptr<ImageDropDownList> control;
    };

    CImageList m_images;
    std::vector<Attached> m_lists;
};
