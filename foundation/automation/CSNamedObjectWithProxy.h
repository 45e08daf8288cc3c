#pragma once
// A model object with a proxy and a unique name, registered in the name
// manager of its document, and a 32-bit number kept with the name.
#include "foundation/containers/CSObjectName.h"
#include "foundation/automation/CSObjectWithProxy.h"

class CSDoc;

class CSNamedObjectWithProxy : public CSObjectWithProxy, public CSObjectName {
    DECLARE_DYNAMIC(CSNamedObjectWithProxy)
public:
    // Answers 0 in the base.
    virtual int32_t namedObjectHook();
    // The name as a string of the record archive.
    [[nodiscard]] virtual uint32_t storeName(CSRecordArchive& archive);
    // Reads a string and makes it the name, registered in the document.
    [[nodiscard]] virtual uint32_t loadName(CSRecordArchive& archive);

    // The legacy form after the base part: the name, then the number. A
    // loaded name that is not empty is registered in the name manager of
    // the archive's document.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

    // The document's name manager; none without a document. Defined beside
    // the document, in foundation/document/AutomationObjectDocument.cpp.
    CSObjectNameManager* getNameRegistry() override;
    // The name manager of `document` (none: none); defined there too.
    static CSObjectNameManager* NameRegistryOf(CSDoc* document);

    int32_t getNumber() const { return m_number; }
    void setNumber(int32_t number) { m_number = number; }

protected:
    CSNamedObjectWithProxy() = default;

private:
    // Stores a name read from a file and enters it in `registry` (the
    // object's own when null).
    void takeLoadedName(const CString& name, CSObjectNameManager* registry);

    int32_t m_number = -1;
};
