#pragma once
// A report object that shows the picture a database field of picture type
// holds in each record. In the report file it keeps one picture (the saved
// picture) in two streams of the compound file (BlobPictureStreams.h),
// numbered from the document's object counter when the object is made.
// The designer draws the saved picture, or the field's name when there is
// none.
//
// Record 177 (version 0x700, 1-byte length): record 174, the field in the
// name form, the natural width and height (packed), the BLOB stream number
// (32-bit), the zlib flag (16-bit, always written 1) and the zlib stream
// number (32-bit), the last two read only while bytes remain (without them
// the picture comes from the "BLOB" stream). The placement follows, then
// the picture streams are written, then an empty record 178 closes the
// object.
#include "objects/pictures/RDGraphicObject.h"
#include "platform/kernel/GlobalMemory.h"

#include <memory>
#include <vector>

class CSImage;
class RDFieldDefinitionInterface;

class RDBlobFieldObject : public RDGraphicObject {
    DECLARE_SERIAL(RDBlobFieldObject)
public:
    static constexpr uint16_t BlobFieldRecord = 177;
    static constexpr uint16_t ClosingRecord = 178;
    static constexpr uint16_t TypeCode = 9;
    static constexpr uint16_t BlobLayoutTag = 41;
    static constexpr int32_t DefaultNaturalExtent = 1440;

    // No field, a natural size of 1440 x 1440, no picture, streams 0.
    RDBlobFieldObject();
    // Placed in `section` showing `field` (either may be none); with a
    // document, one new object number numbers both streams.
    RDBlobFieldObject(RDSection* section, RDFieldDefinitionInterface* field);
    // Lets go of the field and frees the picture.
    ~RDBlobFieldObject() override;

    static RDReportObject* make();

    // ---- kind ----
    uint16_t getObjectTypeCode() const override { return TypeCode; }
    uint16_t getRecordTag() const override { return BlobFieldRecord; }
    bool isBlobFieldObject() const override { return true; }
    // The type library's BlobFieldObject coclass.
    bool getClassId(CLSID& classId) const override;
    // A new proxy by the installed maker; without one, the plain proxy
    // every report object has.
    CSProxy* createProxy() override;
    // What makes a BLOB field object's automation object: the automation layer installs
    // it. Returns the previous maker.
    using ProxyMaker = CSProxy* (*)(RDBlobFieldObject* object);
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    bool supportsCanGrow() const override { return true; }
    bool usesFormatPainter() const override { return true; }
    // The object format's tool tip, else the kind's own ("Blob Field").
    bool getToolTipText(CString& text) const override;
    RDFieldDefinitionInterface* getFieldDefinition() const override { return m_field; }
    // "Field" under the 8.0 naming convention; otherwise from the field's
    // short name as field objects name themselves (pictureFieldBaseName).
    void getBaseName(CSString& baseName) const override;
    // Holds a use of `field` (none lets go) with the object as its dependant.
    void setFieldDefinition(RDFieldDefinitionInterface* field);
    // When the field is destroyed or changes its value type the object
    // lets go of it and leaves its section, which the views are told (hint
    // 1002); the section no longer owns it then.
    void update(CSObject* sender, int32_t hint, void* data) override;

    // ---- picture ----
    // Always has one: the natural size.
    bool getNaturalSize(SIZE& size) const override;
    void setNaturalSize(const SIZE& size) override { m_naturalSize = size; }
    HGLOBAL getPicture() const { return m_picture; }
    // Takes ownership of `picture` (none frees the one held).
    void setPicture(HGLOBAL picture);
    uint32_t getBlobStreamNumber() const { return m_blobStreamNumber; }
    uint32_t getZlibStreamNumber() const { return m_zlibStreamNumber; }
    bool isStoredWithZlib() const { return m_zlibFlag != 0; }
    // Writes the picture streams into the document's root storage: nothing
    // without a picture; 14596 without a report definition or document.
    [[nodiscard]] uint32_t saveStreams();
    // Reads the picture anew from the document's streams: "zlibBLOB" when
    // the object was stored with it, else "BLOB". A missing stream leaves
    // no picture and is no error.
    [[nodiscard]] uint32_t loadStreams(CSDoc& document);
    // Removes both picture streams; true only when both went.
    bool deleteExternalData() override;

    // The saved picture in the picture rectangle, clipped to the object
    // when cropped; without a picture, or when it cannot be drawn, the
    // field's name centred at the top.
    void drawContent(CSPort& port, int32_t dx, int32_t dy, uint32_t colour) override;
    // The context's formatted object showing the field's value in the
    // record being formatted (no value without a field): the fetch's
    // failure as it comes, 14594 when the object cannot be made.
    [[nodiscard]] uint32_t createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context) override;

    // ---- clipboard ----
    // The copy form: the graphic copy form, the field's identity and the
    // natural size (32-bit each); 14596 without a field.
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) override;
    // Reads the copy form, finding or making the field in the report of
    // `section`; the picture is the data's CF_DIB when it offers one.
    [[nodiscard]] uint32_t loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source,
        RDSection* section) override;
    // The copy form, then the picture as CF_DIB when it is a valid bitmap.
    [[nodiscard]] uint32_t copyToClipboardArchive(RDClipboardData& data) override;

    // The legacy form of older files: the graphic legacy form, a version
    // word, the field as an archived object, the natural size and the BLOB
    // stream number (32-bit each); then the picture from the "BLOB" stream
    // of the archive's document.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

    // ---- records ----
    // 14596 without a report definition.
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t storeAfterPlacement(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadAfterPlacement(CSRecordArchive& archive) override;

protected:
    uint16_t getLayoutTag() const override { return BlobLayoutTag; }
    // The field's name (empty without a field).
    [[nodiscard]] uint32_t writeLayoutKindPart(CSRecordArchive& archive) const override;

private:
    void drawPlaceholder(CSPort& port, const RECT& objectRect);
    bool drawPicture(CSPort& port, const RECT& objectRect);
    bool makeDrawer();
    void dropDrawer();

    RDFieldDefinitionInterface* m_field = nullptr;
    SIZE m_naturalSize{DefaultNaturalExtent, DefaultNaturalExtent};
    HGLOBAL m_picture = nullptr;
    // Made from the picture on first draw and kept for later draws.
    std::unique_ptr<CSImage> m_drawer;
    uint32_t m_blobStreamNumber = 0;
    uint16_t m_zlibFlag = 0;
    uint32_t m_zlibStreamNumber = 0;
};

// The base name of objects showing `field`: its short name from its first
// letter on, with every character that is neither a letter nor a digit
// removed; "Field" without a field or without a letter.
CString pictureFieldBaseName(const RDFieldDefinitionInterface* field);
