#pragma once
// Sets or removes the format formula of one attribute of a report object,
// a section or an area. The new formula and the one it replaces are kept as
// images (a present flag, then the formula's self-describing reference):
// every perform, undo and redo reads a fresh formula from its image and
// hands it to the owner, which keeps it; the owner is found again by its
// place, so the command survives the owner's delete and recreation.
#include "commands/framework/FieldDefinitionImage.h"
#include "commands/framework/RDReportCommand.h"
#include "report/objects/RDReportObject.h"

class RDArea;
class RDFieldDefinitionInterface;

class RDFormatFormulaCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDFormatFormulaCommand)
public:
    // "Edit Formula"
    static constexpr int32_t NameId = 16871;

    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

    // Gives `formula` (none removes the formula) to the owner of the
    // attribute.
    virtual void setFormatFormula(RDFieldDefinitionInterface* formula) = 0;
    // Binds a freshly read formula to its owner before it is given; the
    // base has nothing to bind.
    virtual void prepareFormatFormula(RDFieldDefinitionInterface*) {}

    int32_t getAttribute() const { return m_attribute; }

protected:
    RDFormatFormulaCommand(RDReportDocument* document, int32_t attribute);
    // Keeps images of the new formula and of the owner's current one.
    void storeImages(const RDFieldDefinitionInterface* newFormula, const RDFieldDefinitionInterface* oldFormula);

private:
    [[nodiscard]] uint32_t install(const RDStoredImage& image);

    int32_t m_attribute;
    RDStoredImage m_newImage;
    RDStoredImage m_oldImage;
};

class RDObjectFormatFormulaCommand : public RDFormatFormulaCommand {
    DECLARE_DYNAMIC(RDObjectFormatFormulaCommand)
public:
    // `formula` (none: the attribute's formula is removed) is copied into an
    // image; the caller keeps it.
    RDObjectFormatFormulaCommand(RDReportDocument* document, const RDFieldDefinitionInterface* formula,
        int32_t attribute, RDReportObject* object);

    // Attaches the formula to the object (its field, its value kind) and
    // compiles it.
    void prepareFormatFormula(RDFieldDefinitionInterface* formula) override;
    // The object takes the formula; its designer hosts hear hint 1004 with
    // the object's contents record.
    void setFormatFormula(RDFieldDefinitionInterface* formula) override;

private:
    RDObjectIdentity m_objectLocation;
};

class RDSectionFormatFormulaCommand : public RDFormatFormulaCommand {
    DECLARE_DYNAMIC(RDSectionFormatFormulaCommand)
public:
    // A section's attribute, or its area's: on a page area the attributes
    // 61, 62, 65 and 66 belong to the area.
    RDSectionFormatFormulaCommand(RDReportDocument* document, const RDFieldDefinitionInterface* formula,
        int32_t attribute, RDSection* section);
    RDSectionFormatFormulaCommand(RDReportDocument* document, const RDFieldDefinitionInterface* formula,
        int32_t attribute, RDArea* area);

    // Compiles the formula.
    void prepareFormatFormula(RDFieldDefinitionInterface* formula) override;
    // The section or area takes the formula; hint 1028.
    void setFormatFormula(RDFieldDefinitionInterface* formula) override;

    // 0xFFFF when the formula belongs to an area.
    uint16_t getSectionIndex() const { return m_sectionIndex; }
    // 0xFFFF when it belongs to a section.
    uint16_t getAreaPairIndex() const { return m_areaPairIndex; }
    bool isHeader() const { return m_header; }

private:
    void recordArea(const RDArea* area);

    uint16_t m_sectionIndex = 0xFFFF;
    uint16_t m_areaPairIndex = 0xFFFF;
    bool m_header = false;
};
