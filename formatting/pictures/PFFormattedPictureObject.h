#pragma once
// Pictures on a formatted page: a plain graphic object (a picture report
// object without content of its own, and the base of charts and maps), an
// OLE object (drawn from the picture its item keeps, or from the picture
// or item handed in for this instance) and a BLOB field object (a picture
// from a database field of the record). Each stands at its report
// object's position and size, crops and scales its content (at least 180
// twips stay visible on each axis), draws it directly or through an
// intermediate bitmap, and tells the page writer whether it delivers a
// bitmap, a metafile or both.
//
// Records into an encapsulated page (two-byte length): 62 for a graphic,
// 64 for a BLOB object (with its image index), 69 for an OLE object (with
// its image index and whether it shows an instance picture or item).
#include "formatting/pages/PFFormattedReportObject.h"
#include "objects/pictures/PictureCropScale.h"
#include "platform/kernel/GlobalMemory.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSImage;
class DSDataValue;
class RDBlobFieldObject;
class RDGraphicObject;
class RDOleItem;
class RDOleObject;
struct IUnknown;

// The image modes of the encapsulated page, by what each delivers:
// 1 a bitmap, 2 a metafile, 3 a metafile where the object can draw one
// and a bitmap always, 4 a metafile where it can and a bitmap otherwise;
// any other mode delivers neither.
namespace PFImageModes {
constexpr uint32_t BitmapOnly = 1;
constexpr uint32_t MetafileOnly = 2;
constexpr uint32_t Both = 3;
constexpr uint32_t MetafileElseBitmap = 4;
// The mode when the page's options name none.
constexpr uint32_t Default = Both;
bool wantsMetafile(uint32_t mode, bool canDrawIntoMetafile);
bool wantsBitmap(uint32_t mode, bool canDrawIntoMetafile);
} // namespace PFImageModes

class PFFormattedGraphicObject : public PFFormattedReportObjectBase {
public:
    static constexpr uint16_t GraphicRecord = 62;
    static constexpr uint16_t BlobRecord = 64;
    static constexpr uint16_t OleRecord = 69;
    // The image index of an object the page did not register.
    static constexpr uint32_t UnregisteredImage = 32767;
    // The largest intermediate bitmap, in bytes, drawn through.
    static constexpr uint64_t LargestImageBytes = 16'384'000;

    PFFormattedGraphicObject(RDGraphicObject* object, PFFormattedSection* section);
    PFFormattedGraphicObject(const PFFormattedGraphicObject& other) = default;

    // ---- what every picture answers ----
    // The report object's (none without one).
    virtual const PictureCropScale* getCropScale() const;
    virtual bool canSupplyOwnBitmap() const { return true; }
    // The report object's natural size; false without one.
    virtual bool getNaturalSize(SIZE& size) const;
    // A packed DIB of the content in a new global block (the caller frees
    // it); the graphic has none: 14593.
    [[nodiscard]] virtual uint32_t supplyOwnBitmap(HGLOBAL& dib) const;
    virtual bool canDrawIntoMetafile() const { return false; }
    // The page option that holds the object kind's image mode.
    virtual uint16_t getImageOptionKey() const { return 6; }
    // Draws the content into the rectangle (twips of the port); the
    // graphic draws nothing.
    [[nodiscard]] virtual uint32_t drawContent(CSPort& port, const RECT& rectangle);
    // Whether the page keeps an image of it (registered as its image object).
    virtual bool isImageObject() const { return true; }
    bool wantsMetafile(uint32_t mode) const { return PFImageModes::wantsMetafile(mode, canDrawIntoMetafile()); }
    bool wantsBitmap(uint32_t mode) const { return PFImageModes::wantsBitmap(mode, canDrawIntoMetafile()); }

    // ---- formatting ----
    // At the report object's design place (29786 with the cause when its
    // formats cannot be had); a continuation starts at the section's top
    // and takes off the height shown on earlier pages (14596 when the page
    // holds no state for it).
    [[nodiscard]] uint32_t format(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort, uint32_t passOn,
        void* processingContext, uint16_t topOfPage, uint16_t allowPlaceholders) override;
    // Only the border shows.
    [[nodiscard]] uint32_t draw(CSPort&, const RECT*, int32_t, int32_t, uint16_t, uint16_t) override { return 0; }
    [[nodiscard]] uint32_t writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset) override;
    PFFormattedReportObjectBase* clone() const override;

    // The page's index of the object's image, once registered.
    void setImageIndex(uint32_t index) { imageIndex = index; }
    uint32_t getImageIndex() const { return imageIndex; }

    // Set while the page writer has the object draw into a metafile.
    uint16_t drawingIntoMetafile = 0;

protected:
    // The picture's frame and rectangle for a draw at the origin: the
    // frame is the object's bounds (with `contentOnly` the report object's
    // size less the cropping), the rectangle the whole natural picture
    // scaled, moved so that its cropped part lies outside the frame.
    void pictureGeometry(int32_t xOrigin, int32_t yOrigin, uint16_t contentOnly, RECT& frame, RECT& picture) const;
    // Clips to the frame, draws the content directly or through a bitmap,
    // and restores the port.
    [[nodiscard]] uint32_t drawPicture(CSPort& port, int32_t xOrigin, int32_t yOrigin, uint16_t throughImage,
        uint16_t contentOnly);
    // The content drawn into a white bitmap of half the target's device
    // size, then stretched onto it; nothing when the bitmap would be too
    // large.
    [[nodiscard]] uint32_t drawThroughImage(CSPort& port, const RECT& rectangle);
    // The continuation rule shared by every kind.
    [[nodiscard]] uint32_t continueFromPreviousPage(PFPageStartInfo* thisPage);
    // Record `tag`: the common part, then the kind's own (`withImage`: the
    // image index; `instanceFlag` 0 or 1: one byte after the texts).
    [[nodiscard]] uint32_t writePictureRecord(CSRecordArchive& archive, uint16_t tag, int32_t xOffset, int32_t yOffset,
        bool withImage, int32_t instanceFlag);
    RDGraphicObject* graphicObject() const;

    uint32_t imageIndex = UnregisteredImage;
};

class PFFormattedOleObject : public PFFormattedGraphicObject {
public:
    explicit PFFormattedOleObject(RDOleObject* object, PFFormattedSection* section = nullptr);
    PFFormattedOleObject(const PFFormattedOleObject& other);
    ~PFFormattedOleObject() override;
    PFFormattedOleObject& operator=(const PFFormattedOleObject&) = delete;

    // Its own record when it shows an instance picture or item, else the
    // report object's.
    const PictureCropScale* getCropScale() const override;
    bool getNaturalSize(SIZE& size) const override;
    // The item's bitmap; 14593 with an instance picture or when the item
    // keeps no bitmap, 14596 without an item.
    [[nodiscard]] uint32_t supplyOwnBitmap(HGLOBAL& dib) const override;
    // An instance picture that is a metafile, or an item keeping a
    // metafile picture.
    bool canDrawIntoMetafile() const override;
    uint16_t getImageOptionKey() const override { return 6; }
    // The item draws the picture it keeps stretched into the rectangle;
    // 14596 without an item.
    [[nodiscard]] uint32_t drawContent(CSPort& port, const RECT& rectangle) override;
    [[nodiscard]] uint32_t draw(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin, uint16_t throughImage,
        uint16_t contentOnly) override;
    // Takes the instance picture and item; with either the crop record is
    // the report object's cut to the picture's natural size, and scaled to
    // fill the object unless it can grow. 29805 with the cause when its
    // formats cannot be had.
    [[nodiscard]] uint32_t format(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort, uint32_t passOn,
        void* processingContext, uint16_t topOfPage, uint16_t allowPlaceholders) override;
    [[nodiscard]] uint32_t writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset) override;
    PFFormattedReportObjectBase* clone() const override;

    bool hasInstanceContent() const { return instancePicture || instanceItem; }
    const PictureCropScale& getOwnCropScale() const { return cropScale; }

private:
    RDOleObject* oleObject() const;
    RDOleItem* item() const;
    void releaseInstances();

    IUnknown* instancePicture = nullptr;
    RDOleItem* instanceItem = nullptr;
    PictureCropScale cropScale;
};

class PFFormattedBlobFieldObject : public PFFormattedGraphicObject {
public:
    // Takes a use of `value`.
    PFFormattedBlobFieldObject(RDBlobFieldObject* object, PFFormattedSection* section, DSDataValue* value);
    PFFormattedBlobFieldObject(const PFFormattedBlobFieldObject& other);
    ~PFFormattedBlobFieldObject() override;
    PFFormattedBlobFieldObject& operator=(const PFFormattedBlobFieldObject&) = delete;

    // Whether `value` holds a picture this object can show.
    static bool holdsPicture(DSDataValue* value);

    // Needs a value as well as the object format's visibility.
    bool isVisible() const override;
    const PictureCropScale* getCropScale() const override { return &cropScale; }
    // The picture's size, else the object's.
    bool getNaturalSize(SIZE& size) const override;
    // The picture's bitmap; 14593 without a picture.
    [[nodiscard]] uint32_t supplyOwnBitmap(HGLOBAL& dib) const override;
    bool canDrawIntoMetafile() const override;
    uint16_t getImageOptionKey() const override { return 7; }
    // 14596 when the picture cannot draw.
    [[nodiscard]] uint32_t drawContent(CSPort& port, const RECT& rectangle) override;
    [[nodiscard]] uint32_t draw(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin, uint16_t throughImage,
        uint16_t contentOnly) override;
    // The picture of the value cut and scaled: to the object's size, or
    // with can-grow to the picture's own cropped and scaled size. 29805
    // with the cause when its formats cannot be had; marks the object to
    // continue when it reaches below the bottom limit.
    [[nodiscard]] uint32_t format(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort, uint32_t passOn,
        void* processingContext, uint16_t topOfPage, uint16_t allowPlaceholders) override;
    [[nodiscard]] uint32_t writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset) override;
    PFFormattedReportObjectBase* clone() const override;

    const PictureCropScale& getOwnCropScale() const { return cropScale; }
    bool hasPicture() const { return picture != nullptr; }

private:
    // The value's picture, decoded on first need.
    bool decodePicture();

    DSDataValue* fieldValue = nullptr;
    std::shared_ptr<CSImage> picture;
    PictureCropScale cropScale;
};

// The formatted object for a picture report object: a BLOB field object
// whose value holds a picture, an OLE object, or a plain graphic object
// (also for a BLOB value without picture); none when memory is short.
PFFormattedGraphicObject* MakeFormattedPictureObject(RDGraphicObject& object, PFFormattedSection* section,
    DSDataValue* blobValue);
