#pragma once
// The XML tag of a report element (the definition, area pairs, areas,
// sections and report objects): an element name and its attributes, an
// attribute being a literal value or the long name of a field.
//
// Records: the tag is record 337 (name, a packed word 0, the flag, the
// attribute count), the attributes' records 339 and record 338 when it has a
// name that was defined; otherwise an empty record 337 alone.
#include "foundation/containers/CSObArray.h"
#include "platform/mfc/core/CString.h"

class CSArchive;
class CSRecordArchive;
class RDReportDefinition;

class RDXmlAttribute : public CSObject {
    DECLARE_DYNCREATE(RDXmlAttribute)
public:
    static constexpr uint16_t RecordTag = 339;

    RDXmlAttribute() = default;

    CString name;
    // The literal value, or the long name of a field when not literal.
    CString value;
    CString thirdText;
    int32_t literal = 1;
    int32_t spareValue = 0;
    // The field object whose field's long name is the value; not stored.
    CSObject* boundObject = nullptr;

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds and reads record 339; the spare value only while bytes remain.
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive);
    // The legacy form: name, literal (word), value, third text.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

    // A new attribute read from record 339; none and 14594 when it cannot
    // be made, none and the read's status when the record is bad.
    [[nodiscard]] static uint32_t createAttributeFromRecord(CSRecordArchive& archive, RDXmlAttribute*& attribute);
};

// Owns its attributes.
class RDXmlAttributeList : public CSObjectArray {
    DECLARE_DYNAMIC(RDXmlAttributeList)
public:
    RDXmlAttributeList() = default;
    ~RDXmlAttributeList() override { deleteAll(); }
    RDXmlAttribute* attribute(int32_t index) const { return static_cast<RDXmlAttribute*>(getAt(index)); }
};

class RDXmlTag : public CSObject {
    DECLARE_DYNCREATE(RDXmlTag)
public:
    static constexpr uint16_t RecordTag = 337;
    static constexpr uint16_t EndTag = 338;

    RDXmlTag() = default;

    const CString& getName() const { return m_name; }
    // A name given by the model; the tag stays undefined until a name is read.
    void setName(const CString& name) { m_name = name; }
    // The flag the tag's owner sets (the omit flag of objects that are not
    // written as elements, the page flag of page areas).
    int16_t getFlag() const { return m_flag; }
    void setFlag(int16_t flag) { m_flag = flag; }
    bool isDefined() const { return m_defined != 0; }
    void setDefined(bool defined) { m_defined = defined ? 1 : 0; }
    int32_t getAttributeCount() const { return m_attributes.getSize(); }
    RDXmlAttribute* getAttribute(int32_t index) const;

    // Empties name and attributes and clears the flag.
    void clear();
    // The first attribute of that name (case-sensitive); -1 when none.
    int32_t findAttributeIndex(const RDXmlAttribute& attribute) const;
    // Takes ownership. An attribute of the same name is replaced (deleted)
    // and the new one appended; false, with nothing changed, when that
    // attribute is the given one itself.
    bool addAttribute(RDXmlAttribute* attribute);
    // Binds every attribute that names a field to the first field object,
    // in the definition's sections and their objects in order, whose
    // field's long name is the value; an attribute whose field has no
    // object any more becomes literal.
    void resolveAttributes(const RDReportDefinition& definition);

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds record 337 (stop tag 101). An empty record leaves the tag as it
    // was; otherwise the fields, the attributes and record 338.
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive);
    // The legacy form (also the snapshot form): name, flag, count, the
    // attributes, defined.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

private:
    CString m_name;
    RDXmlAttributeList m_attributes;
    int16_t m_flag = 0;
    uint16_t m_defined = 0;
};

// A letter or digit, or one of "_", "-", ":" and ".".
bool isXmlNameChar(char16_t character);
