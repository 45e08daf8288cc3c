#pragma once
// The root of the in-house classes.
#include "platform/mfc/core/CObject.h"

class CSArchive;
class CSRecordArchive;

class CSObject : public CObject {
    DECLARE_DYNAMIC(CSObject)
public:
    // The legacy-archive persistence of framework document code: runs `serialize`
    // and turns a failure into the framework exception of the current error.
    // The archive must be a CSArchive; any other gives "Not supported.".
    void Serialize(CArchive& archive) override;

    // Observer callback of change notification; hint 2: the sender is being
    // destroyed and must be forgotten during the call.
    virtual void update(CSObject* sender, int32_t hint, void* data);
    virtual BOOL isSortable() const;
    // Default: true only for the same object.
    virtual BOOL isEqual(const CSObject* other) const;
    // Legacy load or store; default does nothing.
    [[nodiscard]] virtual uint32_t serialize(CSArchive& archive);
    // Writes the object's records; default writes nothing.
    [[nodiscard]] virtual uint32_t store(CSRecordArchive& archive);

protected:
    CSObject() = default;
};

// Objects kept in sorted arrays.
class CSSortableObject : public CSObject {
    DECLARE_DYNAMIC(CSSortableObject)
public:
    BOOL isSortable() const override;
    virtual bool isLessThan(const CSSortableObject* other) const = 0;
    virtual int32_t getSortKey() const;

protected:
    CSSortableObject() = default;
};
