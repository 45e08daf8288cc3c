#pragma once
// A report object that holds an OLE item (RDOleItem): an embedded object,
// a link to a file or a static picture, drawn from the picture the item
// caches. The object fills its rectangle with the visible part of the
// item's picture; the cropped-away margins fall outside its clip.
//
// Record 175 (version 0x700, 1-byte length) holds record 174 and the OLE
// value (32-bit, read only while bytes remain); the placement follows,
// then the item's record 189, then an empty record 176 closes the object.
#include "objects/pictures/RDGraphicObject.h"

class RDClipboardData;
class RDOleItem;
struct IUnknown;

class RDOleObject : public RDGraphicObject {
    DECLARE_SERIAL(RDOleObject)
public:
    static constexpr uint16_t OleRecord = 175;
    static constexpr uint16_t ClosingRecord = 176;
    static constexpr uint16_t TypeCode = 10;
    static constexpr uint16_t OleLayoutTag = 45;
    // The size of an item that reports no extent.
    static constexpr int32_t NoExtentSize = 360;

    // No item.
    RDOleObject() = default;
    // Placed in `section` holding `item`, whose owner it becomes.
    RDOleObject(RDSection* section, RDOleItem* item);
    // The item stays in its document's list; it only forgets this object.
    ~RDOleObject() override;

    static RDReportObject* make();
    // An item's extent (HIMETRIC) in twips, as objects are sized.
    static SIZE twipsOfExtent(const SIZE& himetric);

    uint16_t getObjectTypeCode() const override { return TypeCode; }
    uint16_t getRecordTag() const override { return OleRecord; }
    bool isOleObject() const override { return true; }
    // The type library's OleObject coclass.
    bool getClassId(CLSID& classId) const override;
    // A new proxy by the installed maker; without one, the plain proxy
    // every report object has.
    CSProxy* createProxy() override;
    // What makes an OLE object's automation object: the automation layer installs
    // it. Returns the previous maker.
    using ProxyMaker = CSProxy* (*)(RDOleObject* object);
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    bool isStaticPicture() const override;
    bool usesFormatPainter() const override { return true; }
    // The object format's tool tip, else the kind's own ("OLE Object").
    bool getToolTipText(CString& text) const override;

    RDOleItem* getItem() const { return m_item; }
    // Takes `item` (which must have no owner) as the object's item.
    void setItem(RDOleItem* item);
    // The aspect the item draws in now, for onItemChanged.
    static constexpr int32_t CurrentAspect = -1;
    // The item's picture changed (in `aspect`): with the croppings clamped
    // to the extent of the picture of that aspect (360 x 360 twips without
    // one), an object whose size stays gets a contents-change record (hint
    // 1004); otherwise the command history is cleared, the section grows to
    // hold the object's new outer bounds and the object takes its new size
    // at the same top-left, keeping its scalings.
    void onItemChanged(int32_t aspect);
    // Called by an item being deleted.
    void forgetItem(const RDOleItem* item);
    // Kept in record 175; nothing here interprets it.
    uint32_t getOleValue() const { return m_oleValue; }

    // The item's extent in twips (HIMETRIC x 567 / 1000, rounded), true;
    // without an extent 360 x 360 and false.
    bool getNaturalSize(SIZE& size) const override;
    // Detaches from the item, deletes it with its storage and forgets it;
    // false without an item.
    bool deleteExternalData() override;

    // The object's bounds moved by (dx, dy) to drawInRect.
    void drawContent(CSPort& port, int32_t dx, int32_t dy, uint32_t colour) override;
    // Draws the item's picture, cropped and scaled, so that its visible
    // part fills the rectangle (twips); false when the item drew nothing.
    bool drawInRect(CSPort& port, int32_t left, int32_t top, int32_t right, int32_t bottom);

    // ---- the external object model (RDOleObjectModelExchange.cpp) ----
    // Properties of the picture-object interface of the external object.
    enum ExternalPictureObjectProperty : uint32_t {
        ExternalPictureKind = 1,
        ExternalPictureData = 2,
        ExternalXScalingFactor = 3,
        ExternalYScalingFactor = 4,
    };
    // The kind's external class.
    HRESULT getSdkClassId(CLSID& classId) const override;
    // Only a static picture goes out (else status 31942 and E_NOTIMPL): the
    // graphic export, then, for an object answering the picture-object
    // interface, picture kind 1 and the item's bitmap written into a
    // stream object of the model (E_UNEXPECTED without a bitmap, E_FAIL
    // for a stream object without a stream).
    HRESULT fillSdkObject(ExternalModelObject* object) override;
    // The graphic import, then the object must answer the picture-object
    // interface with picture kind 1 (else E_FAIL); the bitmap its picture
    // data holds (none: nothing more) becomes the item, a new static
    // picture, and the object takes the bitmap's size times the object's
    // scaling factors. A bitmap that is not one, or larger than the picture
    // limits, changes nothing (E_FAIL).
    HRESULT importFromSdkObject(ExternalModelObject* object, bool direct) override;

    // The item's bitmap (its CF_DIB data) written to `archive` as a byte
    // block; 14596 when the item offers no bitmap.
    [[nodiscard]] uint32_t writePictureBytes(CSRecordArchive& archive) const;

    // ---- formatting (RDOleObjectInstance.cpp) ----
    // The context's formatted OLE object for this one; 14594 when it
    // cannot be made.
    [[nodiscard]] uint32_t createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context) override;
    // What the object's automation proxy hands in for one instance of the
    // section: both E_FAIL unless the object's section is in instance
    // mode. The picture held before is released and `picture` asked for
    // the picture interface (none when it answers none); the query's
    // HRESULT (S_OK for no picture, which leaves none). The item held before is released and `item` takes a
    // reference of the object's; S_OK.
    HRESULT setInstancePicture(IUnknown* picture);
    HRESULT setInstanceOleItem(RDOleItem* item);
    IUnknown* getInstancePicture() const { return m_instancePicture; }
    RDOleItem* getInstanceOleItem() const { return m_instanceItem; }
    // Releases the instance picture and item, then the base's values.
    void clearInstanceValues() override;
    bool hasInstanceValues() const override;

    // The copy form: the graphic copy form, then the item type and the draw
    // aspect (16-bit each); 14596 without an item. The item's picture goes
    // beside it on the data source (copyToClipboardArchive).
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) override;
    // Reads the copy form (an item type of 1 to 3 and an aspect of 1, 2, 4
    // or 8, else 14596) and makes the item a static picture of the pasted
    // data, whatever its type was: a paste never makes a link to an outside
    // file. 14594 when the data holds no picture. For the icon aspect the
    // data's icon picture (CF_METAFILEPICT, icon aspect) becomes the item's
    // iconic metafile and the item draws as an icon; without one, with a
    // damaged one (its status stays the current error, the paste goes on)
    // and for every other aspect the item draws its content.
    [[nodiscard]] uint32_t loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source,
        RDSection* section) override;
    // The copy form, then the item's cached picture as CF_DIB or
    // CF_ENHMETAFILE and, for an item drawn as an icon, its iconic
    // metafile as CF_METAFILEPICT for the icon aspect.
    [[nodiscard]] uint32_t copyToClipboardArchive(RDClipboardData& data) override;

    // The legacy form of older files: the graphic legacy form, a version
    // word, then the item as an archived object, whose storage is opened
    // (an item that cannot be read becomes a blank picture with a warning).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive) override;
    // Record 189 and the closing record; 14596 without an item.
    [[nodiscard]] uint32_t storeAfterPlacement(CSRecordArchive& archive) override;
    // A new item for the archive's document reads record 189; then the
    // closing record.
    [[nodiscard]] uint32_t loadAfterPlacement(CSRecordArchive& archive) override;

protected:
    uint16_t getLayoutTag() const override { return OleLayoutTag; }

private:
    // The item's extent in `aspect` (CurrentAspect: the one it draws in),
    // as getNaturalSize gives it.
    bool naturalSizeInAspect(int32_t aspect, SIZE& size) const;
    // Drops both instance references (releasing them).
    void releaseInstanceReferences();

    RDOleItem* m_item = nullptr;
    uint32_t m_oleValue = 0;
    IUnknown* m_instancePicture = nullptr;
    RDOleItem* m_instanceItem = nullptr;
};

// Whether pasted or dropped data holds a picture an OLE object can show:
// a device-independent bitmap, an enhanced metafile or a metafile picture.
bool CanCreateOleObjectFromData(const RDClipboardData& data);
// A new OLE object in `section` showing the data as a static picture.
// Pasted data never makes a link to an outside file, so that a paste
// cannot reach into the file system: only the picture is taken. 14596
// when the section has no report document, 14594 when nothing could be
// made of the data.
[[nodiscard]] uint32_t CreateOleObjectFromData(const RDClipboardData& data, RDSection* section, RDOleObject*& object);
