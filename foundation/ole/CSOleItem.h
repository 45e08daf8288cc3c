#pragma once
// An embedded, linked or static object of a report: the framework's client
// item with the engine's record fields, its storage "Embedding <item
// number>" in the document's root storage, and the save steps around it.
// There is no object server on this platform: the item's storage is kept
// and carried from file to file as it is, the item is drawn from the
// picture cached in that storage (OlePresentation.h), and activating the
// object, running a verb or updating a link reports that no server is
// available.
#include "foundation/ole/OlePresentation.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/mfc/documents/COleDocument.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CDC;
class CSDIB;
class CSRecordArchive;

class CSOleItem : public COleClientItem {
    DECLARE_DYNAMIC(CSOleItem)
public:
    // Aspects of the object to draw.
    static constexpr uint32_t DVASPECT_CONTENT = 1;
    static constexpr uint32_t DVASPECT_THUMBNAIL = 2;
    static constexpr uint32_t DVASPECT_ICON = 4;
    static constexpr uint32_t DVASPECT_DOCPRINT = 8;

    // An item of `document` (or of none yet), with the document's next item number.
    explicit CSOleItem(COleDocument* document);

    // Writes the item number (32-bit), the moniker-assigned flag (16-bit) and
    // the draw aspect (32-bit) to the record being written, then commits the
    // object into its storage (commitObject).
    [[nodiscard]] virtual uint32_t storeItem(CSRecordArchive& archive);
    // Reads the three fields (each adding to `byteCounter`), opens the item's
    // storage (loadObject) and raises the document's next item number above
    // the item's. 0 or the first failing status.
    [[nodiscard]] uint32_t loadItem(CSRecordArchive& archive, uint32_t& byteCounter);

    // Opens the item's storage in the document's root storage (transacted,
    // exclusive, read-write); a failure is the status of its OLE result.
    // The storage tells the item's type: a static picture by its class, a
    // link by the flags of its "\1Ole" stream, else an embedded object.
    [[nodiscard]] uint32_t loadObject();
    // The same from `parentStorage`.
    [[nodiscard]] uint32_t loadObjectFrom(IStorage* parentStorage);
    // Saves the item's storage into the document's root storage: a save
    // into another storage than the one loaded from creates the item's
    // storage there, copies the item's into it and keeps it as the new
    // storage (committed by the document's CommitItems); either way the
    // target is committed. A failure is the status of its OLE result.
    [[nodiscard]] uint32_t commitObject();
    // Before a document save: lets go of the item's storage.
    void handsOffStorage();
    // After it: opens the item's storage again in the document's root
    // storage; a failure throws the framework's OLE exception.
    void saveCompleted();
    // A static item keeps no advise connection.
    void dropStaticConnection();

    // Activation and verbs need the object's server, which this platform
    // does not have: false, with "Not supported." and the text "Failed to
    // launch server application." as the current error.
    bool doVerb(int32_t verb);
    // A link update needs the link source's server: false, as doVerb.
    bool updateItem();

    // ---- the cached pictures ----
    // The picture drawn is the one of the draw aspect: the iconic metafile
    // when the item draws as an icon and has one, else the content picture.
    // Draws it stretched into `rect` (device units) of `dc`, with
    // halftoning for bitmaps. An item asked to draw again while it draws
    // answers true without drawing. False when the item caches no picture
    // that can be drawn.
    bool drawItem(CDC* dc, const RECT& rect);
    // The drawn picture's extent in HIMETRIC; false without one.
    bool getExtent(SIZE& extent);
    // The extent of the picture the item would draw in `aspect`.
    bool getExtentInAspect(uint32_t aspect, SIZE& extent);
    // The content picture, read from the item's storage on first need;
    // none when the storage holds none that can be read (the reason is the
    // current error).
    const OlePresentation::Picture* getPresentation();

    // ---- the iconic metafile ----
    // Makes a CF_METAFILEPICT block (MetafilePictureBlock.h) the item's
    // picture for the icon aspect. It is cached beside the content picture
    // as the presentation stream "\2OlePres001" with aspect 4, so that it
    // goes with the item's storage into the report file; the draw aspect
    // stays as it is. 14596 for an item without a storage, the block's
    // status for a damaged one (the item keeps the icon it had), the
    // storage's status otherwise.
    [[nodiscard]] uint32_t setIconicMetafile(const uint8_t* block, size_t size);
    // The iconic metafile as a CF_METAFILEPICT block; false without one.
    bool getIconicMetafile(std::vector<uint8_t>& block);
    // The icon picture, read from the item's storage on first need; none
    // when the storage holds none that can be read, which is no failure:
    // the current error stays as it was.
    const OlePresentation::Picture* getIconicPresentation();

    // ---- static pictures ----
    // Each makes the item a static picture of its own: its storage is
    // created in the document's root storage and holds the picture as the
    // cached presentation. 14596 without a root storage, 14594 when a copy
    // of the picture cannot be had, the storage's status otherwise.
    // The DIB's block stays with `dib`.
    [[nodiscard]] uint32_t createStaticFromDIB(const CSDIB& dib);
    [[nodiscard]] uint32_t createStaticFromEMF(HENHMETAFILE emf);
    // The Windows metafile is played into an enhanced one, then deleted.
    [[nodiscard]] uint32_t createStaticFromWMF(HMETAFILE wmf);
    // A CF_METAFILEPICT block (MetafilePictureBlock.h), kept as it is with
    // its extent; a damaged block gives its status.
    [[nodiscard]] uint32_t createStaticFromMetafilePicture(const uint8_t* block, size_t size);
    // An enhanced metafile, a Windows metafile, a placeable metafile or a
    // picture the decoders read (BMP, PNG, JPEG, TIFF). A file that is
    // none of them gives the decoder's status (14849 for an unknown kind),
    // which is the current error.
    [[nodiscard]] uint32_t createFromPictureFile(const CString& fileName);
    // A copy of `picture` (one read by readPictureFile or another item's).
    [[nodiscard]] uint32_t createStaticFromPicture(const OlePresentation::Picture& picture);
    // The picture of a file as createFromPictureFile takes it, with no item
    // or document made: the same kinds and statuses.
    [[nodiscard]] static uint32_t readPictureFile(const CString& fileName, OlePresentation::Picture& picture);
    // A link's source names no file this platform can bind: false.
    bool getLinkSourceName(CString& name) const;

    uint32_t getDrawAspect() const { return m_drawAspect; }
    void setDrawAspect(uint32_t aspect) { m_drawAspect = aspect; }
    uint8_t isMonikerAssigned() const { return m_monikerAssigned; }
    uint32_t getAdviseConnection() const { return m_adviseConnection; }
    void setAdviseConnection(uint32_t connection) { m_adviseConnection = connection; }
    void setItemType(OLE_OBJTYPE type) { m_nItemType = type; }

private:
    [[nodiscard]] uint32_t openStorageIn(IStorage* parent);
    [[nodiscard]] uint32_t createStatic(OlePresentation::Picture picture);
    // The picture `make` fills made the item's own, or make's status.
    [[nodiscard]] uint32_t createStaticMadeBy(const std::function<uint32_t(OlePresentation::Picture&)>& make);
    [[nodiscard]] static uint32_t pictureOfDIB(const CSDIB& dib, OlePresentation::Picture& picture);
    [[nodiscard]] static uint32_t pictureOfEMF(HENHMETAFILE emf, OlePresentation::Picture& picture);
    // The Windows metafile is played into an enhanced one, then deleted.
    [[nodiscard]] static uint32_t pictureOfWMF(HMETAFILE wmf, OlePresentation::Picture& picture);
    // The picture of `aspect`: the icon for the icon aspect when there is
    // one, else the content picture.
    const OlePresentation::Picture* presentationOf(uint32_t aspect);
    // Forgets the pictures read from the storage the item had.
    void forgetPresentations();

    // Set while the item draws itself.
    uint16_t m_drawing = 0;
    std::unique_ptr<OlePresentation::Picture> m_presentation;
    std::unique_ptr<OlePresentation::Picture> m_iconicPresentation;
    // Whether the storage was searched for an icon picture: an item without
    // one does not look again on every draw.
    bool m_iconicLookedFor = false;

    uint32_t m_drawAspect = DVASPECT_CONTENT;
    uint8_t m_monikerAssigned = 0;
    uint32_t m_adviseConnection = 0;
};
