#pragma once
// The base of the report objects that show a picture (OLE objects, BLOB
// field objects, and charts and maps): a report object with cropping and
// scaling. Resizing such an object keeps the whole visible part of its
// picture in view by fitting the scalings to the new size.
//
// Record 174 (version 0x700, 1-byte length) holds record 158 and the
// graphic value (32-bit, read only while bytes remain); record 9 (the crop
// and scale) follows the base's placement records. The definition export's
// layout record is 39 here, 45 for OLE objects and 41 for BLOB field objects.
#include "objects/pictures/PictureCropScale.h"
#include "report/objects/RDReportObject.h"

class RDGraphicObject : public RDReportObject {
    DECLARE_SERIAL(RDGraphicObject)
public:
    static constexpr uint16_t GraphicRecord = 174;
    static constexpr int32_t BoundsChangedHint = 1003;
    static constexpr uint16_t LayoutTag = 39;
    static constexpr uint16_t LayoutVersion = 0x550;

    RDGraphicObject() = default;
    // Placed in `section` with the croppings 0 and the scalings 1000.
    explicit RDGraphicObject(RDSection* section);

    const PictureCropScale& getCropScale() const { return m_cropScale; }
    // Replaces the six values without touching the size.
    void assignCropScale(const PictureCropScale& values) { m_cropScale = values; }
    // Kept in record 174 and the copy form; nothing here interprets it.
    uint32_t getGraphicValue() const { return m_graphicValue; }
    void setGraphicValue(uint32_t value) { m_graphicValue = value; }

    // The picture size that shows as `width` x `height` with `values`
    // (PictureCropScale::computeNaturalSize).
    static void computeNaturalSize(int32_t width, int32_t height, const PictureCropScale& values, SIZE& size);
    // Takes all six values; the object's size becomes the natural size
    // with them applied, and when that differs from the old size the
    // document's views get a bounds-change record (hint 1003). Returns 0.
    [[nodiscard]] uint32_t setCropScale(const PictureCropScale& values);
    // The natural size, the four croppings (the scalings stay), then the
    // bounds, whose size step fits the scalings.
    void setPictureGeometry(const SIZE& naturalSize, const PictureCropScale& croppings, const RECT& bounds);
    // Whether the object can grow or holds a formula that can change its
    // extent while it prints.
    bool isChangeBlocked() const;
    // Tells the automation clients that the six crop and scale properties
    // changed (LeftCropping 237, RightCropping 238, TopCropping 239,
    // BottomCropping 240, XScaling 241, YScaling 242, in that order).
    virtual void firePictureFormatChanged();
    // The size of the picture at 100% without cropping; only BLOB field
    // objects keep one.
    virtual void setNaturalSize(const SIZE&) {}

    // With a natural size, the croppings are clamped to it and the scalings
    // fitted to the new size first.
    void setSize(const SIZE& size) override;
    // Draws the object's content into the port, moved by (dx, dy); the
    // graphic base draws nothing.
    virtual void drawContent(CSPort& port, int32_t dx, int32_t dy, uint32_t colour);
    void drawDesignContent(CSPort& port, int32_t dx, int32_t dy, uint32_t colour) override
    {
        drawContent(port, dx, dy, colour);
    }
    // The picture rectangle (twips) for a picture of `fullSize` shown in the
    // object rectangle `objectRect` with this object's croppings and
    // scalings: the cropped-away margins lie outside `objectRect`.
    RECT pictureRect(const RECT& objectRect, SIZE fullSize) const;

    // ---- the external object model (RDGraphicObjectModelExchange.cpp) ----
    // Properties of the picture interface of a picture's external object,
    // and of the picture format object it holds.
    enum ExternalPictureProperty : uint32_t {
        ExternalPictureFormat = 1,
        ExternalNaturalWidth = 2,
        ExternalNaturalHeight = 3,
    };
    enum ExternalCroppingProperty : uint32_t {
        ExternalLeftCropping = 1,
        ExternalTopCropping = 2,
        ExternalRightCropping = 3,
        ExternalBottomCropping = 4,
    };
    // The base's, then, for an object answering the picture interface, a
    // picture format object with the four croppings and, when the object
    // has one, the natural size.
    HRESULT fillSdkObject(ExternalModelObject* object) override;
    // The base's, then the four croppings of the picture format of an
    // object answering the picture interface (scalings stay).
    HRESULT importFromSdkObject(ExternalModelObject* object, bool direct) override;

    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive) override;
    // Finds record 174 and reads it.
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t storePlacement(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadPlacement(CSRecordArchive& archive, RDSection* section) override;
    // The copy form: the base's, the crop and scale legacy form, the
    // graphic value.
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) override;
    [[nodiscard]] uint32_t loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source,
        RDSection* section) override;
    // The legacy form of older files: the base's, a version word, the crop
    // and scale legacy form.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The layout record: the base's layout values, the kind's own part
    // (writeLayoutKindPart), the base's tool-tip text and the object's name.
    [[nodiscard]] uint32_t writeLayout(CSRecordArchive& archive) const override;
    [[nodiscard]] uint32_t writeEncapsulatedDefinition(CSRecordArchive& archive, RDFontColourIndexer*) const override
    {
        return writeLayout(archive);
    }

protected:
    virtual uint16_t getLayoutTag() const { return LayoutTag; }
    // Written after the base's layout values; nothing for the graphic base.
    [[nodiscard]] virtual uint32_t writeLayoutKindPart(CSRecordArchive&) const { return 0; }

private:
    PictureCropScale m_cropScale;
    uint32_t m_graphicValue = 0;
};
