#pragma once
// The OLE item of an OLE object: the foundation's client item with a link
// back to the report object that holds it. The item lives in its
// document's list of client items; the object deletes it only when it
// drops its external data.
//
// Record 189 (version 0x700, 1-byte length) holds the item's own record
// fields (CSOleItem::storeItem); the object's storage is committed beside
// it.
#include "foundation/ole/CSOleItem.h"

class RDOleObject;

class RDOleItem : public CSOleItem {
    DECLARE_SERIAL(RDOleItem)
public:
    static constexpr uint16_t ItemRecord = 189;

    // Of no document yet: the legacy archive makes items this way and its
    // reading adds them to the archive's document.
    RDOleItem() : RDOleItem(nullptr) {}
    explicit RDOleItem(COleDocument* document);
    // Forgets its owner; the owner keeps no pointer to a deleted item.
    ~RDOleItem() override;

    RDOleObject* getOwner() const { return m_owner; }
    // With an owner the owner is cleared; otherwise `object` (when given)
    // becomes the owner. Callers pass null to detach and an object only to
    // an item without owner.
    void setOwner(RDOleObject* object);

    // What an object's server tells its container.
    enum Notification : uint32_t {
        OLE_CHANGED = 0,
        OLE_SAVED = 1,
        OLE_CLOSED = 2,
        OLE_RENAMED = 3,
        OLE_CHANGED_STATE = 4,
        OLE_CHANGED_ASPECT = 5,
    };
    // A change of the object: a change or a save marks the document
    // modified; then a change of the object or its state resizes the owner
    // for the current aspect, and a change of aspect for the new one
    // (`parameter`). Other notifications do nothing more.
    void OnChange(uint32_t notification, uint32_t parameter);

    // Writes record 189 and commits the object into its storage.
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive);
    // Removes the item's storage from the document's root storage and
    // deletes the item.
    void deleteWithStorage();
    // Makes the item a static picture of a blank 1 x 1 monochrome bitmap,
    // the stand-in for an object that could not be read.
    [[nodiscard]] uint32_t makeBlank();

private:
    RDOleObject* m_owner = nullptr;
};

// Reads record 189 into `item`: 14565 (and the error) when the record is
// not there; when the record's content cannot be read the item becomes a
// blank picture, the failure goes to the error chain and the host as a
// warning, and reading goes on (0).
[[nodiscard]] uint32_t LoadOleItemRecord(CSRecordArchive& archive, RDOleItem& item);
