#pragma once
// A device context that records an enhanced metafile.
#include "platform/mfc/gdi/CDC.h"

class CMetaFileDC : public CDC {
    DECLARE_DYNCREATE(CMetaFileDC)
public:
    // Starts recording, measuring like reference (the display when null);
    // bounds in 0.01 mm may be null.
    BOOL CreateEnhanced(CDC* reference, LPCWSTR fileName, const RECT* bounds, LPCWSTR description);
    // Ends recording; the context is gone and the picture belongs to the
    // caller.
    HENHMETAFILE CloseEnhanced();
};
