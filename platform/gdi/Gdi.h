#pragma once
// The whole drawing layer for code written against the platform's one GDI
// header; layers of the engine include just the parts they use.
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/EnhMetaFile.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Printing.h"
#include "platform/gdi/Regions.h"
