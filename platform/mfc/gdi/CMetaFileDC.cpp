/*
 * Records drawing into an enhanced metafile: CreateEnhanced attaches the recording context to the
 * object, and CloseEnhanced detaches it before turning it into the picture.
 */
#include "platform/mfc/gdi/CMetaFileDC.h"

#include "platform/gdi/EnhMetaFile.h"

IMPLEMENT_DYNCREATE(CMetaFileDC, CDC)

BOOL CMetaFileDC::CreateEnhanced(CDC* reference, LPCWSTR fileName, const RECT* bounds, LPCWSTR description)
{
    HDC dc = ::CreateEnhMetaFileW(reference ? reference->m_hAttribDC : nullptr, fileName, bounds, description);
    return dc && Attach(dc);
}

HENHMETAFILE CMetaFileDC::CloseEnhanced()
{
    if (!m_hDC)
        return nullptr;
    return ::CloseEnhMetaFile(Detach());
}
