#pragma once
// The framework's image list: an object owning one of the layer's image
// lists (ImageLists.h), made by Create and destroyed with the object.
#include "platform/controls/ImageLists.h"
#include "platform/mfc/core/CObject.h"

class CBitmap;

class CImageList : public CObject {
    DECLARE_DYNAMIC(CImageList)
public:
    CImageList() = default;
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    // An empty list of images cx by cy; FALSE when the object holds one already or it cannot be made.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // A masked list of the images of a bitmap resource of the resource
    // module (AfxGetResourceHandle), each cx wide, with `mask` transparent;
    // FALSE when the resource is missing.
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    BOOL DeleteImageList();

    // The index of the first image of the bitmap, -1 for none.
    int Add(CBitmap* bitmap, COLORREF mask);
    int Add(CBitmap* bitmap, CBitmap* mask);
    int GetImageCount() const;
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;
    BOOL Draw(HDC dc, int index, POINT at, UINT style) const;

private:
    HIMAGELIST m_hImageList = nullptr;
};
