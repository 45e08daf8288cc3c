#pragma once
// An embedded, linked or static object of a report: the framework's client
// item with the engine's record fields, its storage "Embedding <item
// number>" in the document's root storage, and the save steps around it.
// There is no object server on this platform: the item's storage is kept
// and carried from file to file as it is, and activating the object or
// running a verb reports that no server is available.
#include "platform/mfc/COleDocument.h"

#include <cstdint>

class CSRecordArchive;

class CSOleItem : public COleClientItem {
    DECLARE_DYNAMIC(CSOleItem)
public:
    // Aspects of the object to draw.
    static constexpr uint32_t DVASPECT_CONTENT = 1;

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

    uint32_t getDrawAspect() const { return m_drawAspect; }
    uint8_t isMonikerAssigned() const { return m_monikerAssigned; }
    uint32_t getAdviseConnection() const { return m_adviseConnection; }
    void setAdviseConnection(uint32_t connection) { m_adviseConnection = connection; }
    void setItemType(OLE_OBJTYPE type) { m_nItemType = type; }

private:
    [[nodiscard]] uint32_t openStorageIn(IStorage* parent);

    uint32_t m_drawAspect = DVASPECT_CONTENT;
    uint8_t m_monikerAssigned = 0;
    uint32_t m_adviseConnection = 0;
};
