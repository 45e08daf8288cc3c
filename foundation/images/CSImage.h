#pragma once
// Pictures handed to the engine as global blocks (a picture object's data,
// a BLOB field value, clipboard data), recognised and wrapped so that they
// can be measured in twips, drawn into a port and handed out as a DIB.
#include "foundation/object/CSObject.h"
#include "platform/kernel/GlobalMemory.h"

class CSPort;

class CSImage : public CSObject {
    DECLARE_DYNAMIC(CSImage)
public:
    ~CSImage() override = default;
    CSImage(const CSImage&) = delete;
    CSImage& operator=(const CSImage&) = delete;

    // The size in twips; false when it cannot be had.
    virtual bool getSize(int32_t& width, int32_t& height) const = 0;
    // Draws into the rectangle (twips) of the port.
    virtual bool draw(CSPort& port, int32_t left, int32_t top, int32_t right, int32_t bottom) const = 0;
    // A new global block holding a packed DIB of the picture, or null.
    virtual HGLOBAL getDIB() const = 0;
    virtual bool isVector() const = 0;

protected:
    CSImage() = default;
};

// The image of a block, by the first test that matches: DIB data, metafile
// data, desktop-database OLE data, a picture the decoder kit knows; null
// for anything else or when the image cannot be made. A DIB image takes the
// block (the caller must no longer free it); the other kinds copy what they
// need and leave the block with the caller.
CSImage* createImage(HGLOBAL block);
// Whether any of the four tests matches.
bool isImageData(HGLOBAL block);

CSImage* createDIBImage(HGLOBAL block);
CSImage* createMetafileImage(HGLOBAL block);
// There is no OLE server on this platform to load and draw the object, so
// this is always null; the data is still recognised as OLE data.
CSImage* createOleImage(HGLOBAL block);
CSImage* createKitImage(HGLOBAL block);

// The data tests, each over the whole block.
bool isDIBData(HGLOBAL block);
bool isPlaceableMetafileData(HGLOBAL block);
bool isEnhancedMetafileData(HGLOBAL block);
bool isWindowsMetafileData(HGLOBAL block);
bool isMetafileData(HGLOBAL block);
bool isOleData(HGLOBAL block);
bool isKitData(HGLOBAL block);
