/*
 * Replaces the maker tables of three format interfaces with tables that build test doubles, and
 * puts the earlier tables back when the installing object dies. Each table comes from
 * DoubleMakers, which turns a double's default constructor, read and loadLegacy into the three
 * functions a table needs. A double writes a few of its members and reads them back in the same
 * order, so store and read, like storeLegacy and loadLegacy, have to change together. Condition
 * formulas are kept apart in a map that the three doubles share as a type, and are not part of
 * what is stored. The box object is installed by record code instead, next to the tables.
 */
#pragma once
// Object and border formats a test controls, installed for the life of the
// object (the formats subsystem is not linked into the report's tests), and
// a report object kind read from the box record, installed the same way.
// The formats keep only what the report structure asks of them and write
// small records of their own under the formats' record codes.
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/ExternalObjectModel.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDFontColourInterface.h"
#include "report/objects/RDSubreportObject.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/objects/RDReportObjectKinds.h"

#include <map>
#include <new>

namespace reporttest {

// Condition formulas under any id, one use held of each.
class ConditionFormulasDouble {
public:
    // A map entry counts as one use of its formula. The map's own destructor would drop the
    // pointers but leave those uses held, so they are given up here first.
    ~ConditionFormulasDouble()
    {
        // The loop variable is a reference to the map's slot, because the assignment both releases
        // the old formula and overwrites the pointer that held it.
        for (auto& [id, formula] : formulas)
            AssignFieldDefinitionRef(formula, nullptr, nullptr, 0);
    }
    RDFieldDefinitionInterface* get(int32_t id) const
    {
        // Looks up without operator[], so asking about an unknown id adds no entry. The answer is
        // null both for an id that was not set and for one that was set to null.
        auto found = formulas.find(id);
        return found == formulas.end() ? nullptr : found->second;
    }
    void set(RDFieldDefinitionInterface* formula, int32_t id)
    {
        // On the first use of an id, operator[] makes a null slot, which the assignment then
        // fills. Setting null releases the earlier formula but leaves the id in the map with a
        // null pointer, so the map's size is not the number of formulas held.
        AssignFieldDefinitionRef(formulas[id], formula, nullptr, 0);
    }
    void assign(const ConditionFormulasDouble& other)
    {
        // Without this check, copying a map onto itself would release and clear the very formulas
        // it is about to copy.
        if (&other == this)
            return;
        // The uses must be released before clear(), which would discard the pointers without
        // releasing anything.
        for (auto& [id, formula] : formulas)
            AssignFieldDefinitionRef(formula, nullptr, nullptr, 0);
        formulas.clear();
        // Going through set gives this map a use of its own for each formula, so the two maps can
        // be destroyed in either order.
        for (const auto& [id, formula] : other.formulas)
            set(formula, id);
    }

    std::map<int32_t, RDFieldDefinitionInterface*> formulas;
};

// The record and the legacy form keep the hyperlink kind, its text and three flags. Visibility,
// alignment, tool tip and formulas live in memory alone, so a format that has been read back has
// their defaults.
class ObjectFormatDouble : public RDReportObjectFormatInterface {
public:
    static constexpr uint16_t RecordTag = 253;

    // Releases the hyperlink formula only; the condition formulas are released by the destructor
    // of their own member.
    ~ObjectFormatDouble() override { AssignFieldDefinitionRef(formula, nullptr, nullptr, 0); }

    RDReportObjectFormatInterface* clone() const override
    {
        // Running out of memory gives null instead of an exception, and a copy that could not be
        // filled is deleted, so the caller receives a complete copy or nothing. The caller owns
        // the result.
        auto* copy = new (std::nothrow) ObjectFormatDouble;
        if (copy && copy->assign(*this) != 0) {
            delete copy;
            return nullptr;
        }
        return copy;
    }
    uint32_t assign(const RDReportObjectFormatInterface& other) override
    {
        // The cast is unchecked: the other format must be an ObjectFormatDouble too. Formats from
        // different maker tables must not be mixed in one assignment.
        const auto& from = static_cast<const ObjectFormatDouble&>(other);
        if (&from == this)
            return 0;
        kind = from.kind;
        text = from.text;
        repositoryLocked = from.repositoryLocked;
        resizeLocked = from.resizeLocked;
        growing = from.growing;
        visible = from.visible;
        alignment = from.alignment;
        toolTip = from.toolTip;
        geometryFormula = from.geometryFormula;
        // The copy takes its own use of the formula. The owner pointers are left out on purpose of
        // this list: a clone starts with no owner until setOwner is called, and an assigned format
        // keeps the owner it had.
        AssignFieldDefinitionRef(formula, from.formula, nullptr, 0);
        conditionFormulas.assign(from.conditionFormulas);
        return 0;
    }
    uint32_t store(CSRecordArchive& archive) override
    {
        if (uint32_t status = archive.beginRecord(RecordTag, 0x700, 2))
            return status;
        // The kind is 32 bits wide in memory but 16 in the record, so only values up to 0xFFFF
        // survive; 0x10006 would come back as 6.
        if (uint32_t status = archive.writeWord(static_cast<uint16_t>(kind)))
            return status;
        if (uint32_t status = archive.writeString(text))
            return status;
        if (uint32_t status = archive.writeWord(flags()))
            return status;
        return archive.endRecord();
    }
    uint32_t read(CSRecordArchive& archive)
    {
        uint16_t version = 0x700;
        uint32_t length = 0;
        if (uint32_t status = archive.findRecord(RecordTag, version, 101, length))
            return status;
        uint16_t word = 0;
        if (uint32_t status = archive.readWord(word))
            return status;
        // Members are filled as they are read, so a failure further on leaves the format half
        // changed. DoubleMakers deletes the object in that case, which keeps such a format from
        // reaching its caller.
        kind = word;
        if (uint32_t status = archive.readString(text))
            return status;
        if (uint32_t status = archive.readWord(word))
            return status;
        setFlags(word);
        return archive.endRecordRead();
    }
    uint32_t storeLegacy(CSArchive& archive) const override
    {
        // The legacy form has no record around it, so no tag or length marks the values. The order
        // kind, text, flags is all that loadLegacy has to go by.
        if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(kind)))
            return status;
        if (uint32_t status = archive.writeStringSafe(text))
            return status;
        return archive.writeWordSafe(flags());
    }
    uint32_t loadLegacy(CSArchive& archive)
    {
        uint16_t word = 0;
        if (uint32_t status = archive.readWordSafe(word))
            return status;
        kind = word;
        if (uint32_t status = archive.readStringSafe(text))
            return status;
        if (uint32_t status = archive.readWordSafe(word))
            return status;
        setFlags(word);
        return 0;
    }
    void setOwner(RDFieldDefinitionInterface* field, RDReportObject* object) override
    {
        // These are plain pointers for a test to inspect; no use is counted, and the format does
        // not keep its owner alive.
        ownerField = field;
        ownerObject = object;
    }
    uint32_t getHyperlinkKind() const override { return kind; }
    void setHyperlinkKind(uint32_t value) override { kind = value; }
    CString getHyperlinkText() const override { return text; }
    void setHyperlinkText(const CString& value) override { text = value; }
    RDFieldDefinitionInterface* getHyperlinkConditionFormula() const override { return formula; }
    void setHyperlinkConditionFormula(RDFieldDefinitionInterface* value) override
    {
        // The caller hands over its use of the formula. The format first takes its own and then
        // drops the caller's, in that order, so the count does not touch zero in between. By
        // contrast, setConditionFormula leaves the caller's use alone.
        AssignFieldDefinitionRef(formula, value, nullptr, 0);
        if (value)
            value->releaseUse();
    }
    bool isRepositoryLocked() const override { return repositoryLocked; }
    void setRepositoryLocked(bool locked) override { repositoryLocked = locked; }
    bool isResizeLocked() const override { return resizeLocked; }
    bool isObjectVisible() const override { return visible; }
    bool canGrow() const override { return growing; }
    void setCanGrow(bool grow) override { growing = grow; }
    int32_t getHorizontalAlignment() const override { return alignment; }
    void setHorizontalAlignment(int32_t value) override { alignment = value; }
    CString getToolTipText() const override { return toolTip; }
    bool hasGeometryConditionFormula() const override { return geometryFormula; }
    // The tool tip travels as property 1.
    HRESULT exportToFormatModel(ExternalModelObject* object) const override
    {
        return object ? object->putProperty(1, ModelText(toolTip)) : E_INVALIDARG;
    }
    HRESULT importFromFormatModel(ExternalModelObject* object) override
    {
        ExternalModelValue value;
        const HRESULT result = object ? object->getProperty(1, value) : E_INVALIDARG;
        // The tool tip is replaced only when the property was obtained; after a failure or a null
        // object it keeps its old value.
        if (result >= 0)
            toolTip = value.text;
        return result;
    }
    void collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) const override
    {
        // Reports the hyperlink formula alone. Formulas set through setConditionFormula are not
        // passed to the visitor here, unlike in FontColourDouble.
        if (formula)
            formula->visitFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    }

    RDFieldDefinitionInterface* getConditionFormula(int32_t id) const override { return conditionFormulas.get(id); }
    void setConditionFormula(RDFieldDefinitionInterface* value, int32_t id) override
    {
        conditionFormulas.set(value, id);
    }

    uint32_t kind = 6;
    CString text;
    RDFieldDefinitionInterface* formula = nullptr;
    bool repositoryLocked = false;
    bool resizeLocked = false;
    bool growing = false;
    bool visible = true;
    int32_t alignment = 0;
    CString toolTip;
    // Set directly by a test. It is not worked out from conditionFormulas, so adding a formula
    // there does not change the answer of hasGeometryConditionFormula.
    bool geometryFormula = false;
    RDFieldDefinitionInterface* ownerField = nullptr;
    RDReportObject* ownerObject = nullptr;
    ConditionFormulasDouble conditionFormulas;

private:
    uint16_t flags() const
    {
        // Packs three flags into one word: a format that is repository locked and can grow, but is
        // not resize locked, gives 1 | 4 = 5.
        return static_cast<uint16_t>((repositoryLocked ? 1 : 0) | (resizeLocked ? 2 : 0) | (growing ? 4 : 0));
    }
    void setFlags(uint16_t word)
    {
        // Every one of the three flags is overwritten, so a clear bit switches a flag off. The
        // word 5 gives true, false, true; higher bits are ignored.
        repositoryLocked = (word & 1) != 0;
        resizeLocked = (word & 2) != 0;
        growing = (word & 4) != 0;
    }
};

// What the record and the legacy form keep is the four line styles followed by the width. Colours,
// shadow, gap and formulas are not written.
class BorderDouble : public RDAdornmentTypeInterface {
public:
    static constexpr uint16_t RecordTag = 237;

    RDAdornmentTypeInterface* clone() const override
    {
        auto* copy = new (std::nothrow) BorderDouble;
        // The status can be dropped because assign, as written here, returns 0 on its one path. If
        // it gains a way to fail, this needs the same clean-up as ObjectFormatDouble::clone.
        if (copy)
            static_cast<void>(copy->assign(*this));
        return copy;
    }
    uint32_t assign(const RDAdornmentTypeInterface& other) override
    {
        const auto& from = static_cast<const BorderDouble&>(other);
        for (int i = 0; i < 4; ++i)
            lines[i] = from.lines[i];
        width = from.width;
        colour = from.colour;
        background = from.background;
        shadow = from.shadow;
        // Assigning a border to itself needs no check of its own: the lines above copy plain
        // values, and the formula map returns at once when given itself.
        conditionFormulas.assign(from.conditionFormulas);
        return 0;
    }
    uint32_t store(CSRecordArchive& archive) override
    {
        if (uint32_t status = archive.beginRecord(RecordTag, 0x700, 2))
            return status;
        // Four words in the order of the array, then the width as a long. A line style is cut to
        // 16 bits here, while the width is written whole.
        for (uint32_t line : lines)
            if (uint32_t status = archive.writeWord(static_cast<uint16_t>(line)))
                return status;
        if (uint32_t status = archive.writeLong(width))
            return status;
        return archive.endRecord();
    }
    uint32_t read(CSRecordArchive& archive)
    {
        uint16_t version = 0x700;
        uint32_t length = 0;
        if (uint32_t status = archive.findRecord(RecordTag, version, 101, length))
            return status;
        for (uint32_t& line : lines) {
            uint16_t word = 0;
            if (uint32_t status = archive.readWord(word))
                return status;
            // Goes through a 16-bit local because the archive reads into a word while the member
            // is wider; the upper half becomes zero.
            line = word;
        }
        if (uint32_t status = archive.readLong(width))
            return status;
        return archive.endRecordRead();
    }
    uint32_t storeLegacy(CSArchive& archive) const override
    {
        for (uint32_t line : lines)
            if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(line)))
                return status;
        return archive.writeLongSafe(width);
    }
    uint32_t loadLegacy(CSArchive& archive)
    {
        for (uint32_t& line : lines) {
            uint16_t word = 0;
            if (uint32_t status = archive.readWordSafe(word))
                return status;
            line = word;
        }
        return archive.readLongSafe(width);
    }
    RECT getOuterBounds(const RECT& bounds) const override
    {
        // Moves each edge outwards by the line width. With a width of 20, the bounds 100, 200,
        // 300, 400 become 80, 180, 320, 420. The line styles play no part, so a border whose four
        // styles are 0 still grows the bounds.
        return RECT{bounds.left - width, bounds.top - width, bounds.right + width, bounds.bottom + width};
    }
    // The side is used directly as an index into four entries and is not checked, so its value
    // must lie between 0 and 3.
    uint32_t getLineStyle(Side side) const override { return lines[side]; }
    bool isGapEnabled() const override { return gapEnabled; }
    void setGapEnabled(bool enabled) override { gapEnabled = enabled; }
    void setLineStyle(Side side, uint32_t style) override { lines[side] = style; }
    int32_t getBorderLineWidth() const override { return width; }
    void setBorderLineWidth(int32_t twips) override { width = twips; }
    uint32_t getBorderLineColour() const override { return colour; }
    void setBorderLineColour(uint32_t value) override { colour = value; }
    uint32_t getBackgroundColour() const override { return background; }
    void setBackgroundColour(uint32_t value) override { background = value; }
    bool hasDropShadow() const override { return shadow; }
    void setDropShadow(bool on) override { shadow = on; }
    bool hasGeometryConditionFormula() const override { return false; }
    void collectFormulaFields(RDFieldReferenceVisitor&, bool, bool, bool) const override {}
    // The background travels as property 1.
    HRESULT exportToFormatModel(ExternalModelObject* object) const override
    {
        // The colour travels as a signed number. The default 0xFFFFFFFF goes out as -1, and the
        // cast back to unsigned on import restores it exactly.
        return object ? object->putProperty(1, ModelNumber(static_cast<int32_t>(background))) : E_INVALIDARG;
    }
    HRESULT importFromFormatModel(ExternalModelObject* object) override
    {
        ExternalModelValue value;
        const HRESULT result = object ? object->getProperty(1, value) : E_INVALIDARG;
        if (result >= 0)
            background = static_cast<uint32_t>(value.number);
        return result;
    }

    RDFieldDefinitionInterface* getConditionFormula(int32_t id) const override { return conditionFormulas.get(id); }
    void setConditionFormula(RDFieldDefinitionInterface* value, int32_t id) override
    {
        conditionFormulas.set(value, id);
    }

    uint32_t lines[4] = {0, 0, 0, 0};
    bool gapEnabled = true;
    int32_t width = 0;
    uint32_t colour = 0;
    uint32_t background = 0xFFFFFFFF;
    bool shadow = false;
    ConditionFormulasDouble conditionFormulas;
};

// A font and colour format that keeps its colour (and a font it is given,
// which it neither stores nor counts) in a record under the format's code.
class FontColourDouble : public RDFontColourInterface {
public:
    static constexpr uint16_t RecordTag = 257;

    LogicalFont* getFont() const override { return font; }
    void setFont(LogicalFont* value) override { font = value; }
    uint32_t getColour() const override { return colour; }
    void setColour(uint32_t value) override { colour = value; }
    uint32_t store(CSRecordArchive& archive) override
    {
        if (uint32_t status = archive.beginRecord(RecordTag, 0x700, 2))
            return status;
        if (uint32_t status = archive.writeDword(colour))
            return status;
        return archive.endRecord();
    }
    uint32_t read(CSRecordArchive& archive)
    {
        uint16_t version = 0x700;
        uint32_t length = 0;
        if (uint32_t status = archive.findRecord(RecordTag, version, 101, length))
            return status;
        if (uint32_t status = archive.readDword(colour))
            return status;
        return archive.endRecordRead();
    }
    // Exists under this name because DoubleMakers calls loadLegacy on whichever double it makes.
    // The interface's own loadLegacyValues forwards to it and has no need of the field manager.
    uint32_t loadLegacy(CSArchive& archive) { return archive.readDwordSafe(colour); }
    uint32_t storeLegacy(CSArchive& archive) override { return archive.writeDwordSafe(colour); }
    uint32_t loadLegacyValues(CSArchive& archive, RDFieldManagerInterface*) override { return loadLegacy(archive); }

    RDFieldDefinitionInterface* getConditionFormula(int32_t id) const override { return conditionFormulas.get(id); }
    void setConditionFormula(RDFieldDefinitionInterface* value, int32_t id) override
    {
        conditionFormulas.set(value, id);
    }
    void visitConditionFormulas(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) override
    {
        // Walks the formulas in ascending id order, as the map sorts them, so what a visitor sees
        // does not depend on the order in which a test set them.
        for (const auto& [id, formula] : conditionFormulas.formulas)
            VisitFieldDefinition(formula, visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    }

    // Borrowed: the format neither copies nor deletes the font, so whoever sets it must keep it
    // alive as long as it may be asked for.
    LogicalFont* font = nullptr;
    uint32_t colour = 0;
    ConditionFormulasDouble conditionFormulas;
};

// Format is the interface and Double its implementation, which must have a default constructor and
// the non-virtual read and loadLegacy. These are called on the concrete type, before the pointer
// is turned into the interface's.
template <typename Format, typename Double> struct DoubleMakers {
    static Format* make() { return new (std::nothrow) Double; }
    static uint32_t read(CSRecordArchive& archive, Format*& format)
    {
        auto* made = new (std::nothrow) Double;
        if (!made)
            return 14594;
        if (uint32_t status = made->read(archive)) {
            // Part of the double may already have been filled when the read failed, so it is
            // deleted and the caller's pointer cleared. Ownership passes to the caller only
            // together with status 0.
            delete made;
            format = nullptr;
            return status;
        }
        format = made;
        return 0;
    }
    static uint32_t loadLegacy(CSArchive& archive, Format*& format)
    {
        auto* made = new (std::nothrow) Double;
        if (!made)
            return 14594;
        if (uint32_t status = made->loadLegacy(archive)) {
            delete made;
            format = nullptr;
            return status;
        }
        format = made;
        return 0;
    }
    // One table exists per pair of types for the whole program, however many source files include
    // this header. Its static lifetime keeps the address given to setMakers valid.
    static inline const RDFormatMakers<Format> makers{make, read, loadLegacy};
};

// A report object kind read from the box record: it wraps record 158 in a
// record of its own.
class BoxDouble : public RDReportObject {
    // Pairs with the IMPLEMENT_SERIAL line in ObjectFormatsDouble.cpp. It supplies the class
    // information that RUNTIME_CLASS hands to installMaker, and it relies on the default
    // constructor below to create objects.
    DECLARE_SERIAL(BoxDouble)
public:
    BoxDouble() = default;
    explicit BoxDouble(RDSection* section) : RDReportObject(section) {}

    uint16_t getObjectTypeCode() const override { return 6; }
    // Must be the code that storeRecord writes and that the maker is installed under; otherwise a
    // stored box would not lead back to this class.
    uint16_t getRecordTag() const override { return RDReportObjectKinds::BoxRecord; }
    bool isBoxObject() const override { return true; }
    uint32_t storeRecord(CSRecordArchive& archive) override
    {
        if (uint32_t status = archive.beginRecord(RDReportObjectKinds::BoxRecord, 0x700, 4))
            return status;
        // The outer record is still open here, so whatever the base class writes ends up nested
        // inside it. If that fails, the outer record is not ended and the status goes straight up.
        if (uint32_t status = RDReportObject::storeRecord(archive))
            return status;
        return archive.endRecord();
    }

    // Also serves as the double's identity: ObjectFormatsInstalled compares the installed maker
    // with this function's address before removing it.
    static RDReportObject* make() { return new (std::nothrow) BoxDouble; }
};

// Installs the format doubles for its life, the box kind unless a real box
// is installed already (programs that link the objects install theirs,
// which the double never replaces nor removes), and the subreport kind.
class ObjectFormatsInstalled {
public:
    // Each setMakers call returns the table that was in force before, and that is what the members
    // keep for the destructor.
    ObjectFormatsInstalled()
        : m_objectFormats(RDReportObjectFormatInterface::setMakers(
              &DoubleMakers<RDReportObjectFormatInterface, ObjectFormatDouble>::makers)),
          m_borders(RDAdornmentTypeInterface::setMakers(&DoubleMakers<RDAdornmentTypeInterface, BorderDouble>::makers)),
          m_fontColours(
              RDFontColourInterface::setMakers(&DoubleMakers<RDFontColourInterface, FontColourDouble>::makers))
    {
        installSubreportObjectKind();
        if (!RDReportObjectKinds::makerForRecord(RDReportObjectKinds::BoxRecord))
            RDReportObjectKinds::installMaker(RDReportObjectKinds::BoxRecord, BoxDouble::make, RUNTIME_CLASS(BoxDouble));
    }
    ~ObjectFormatsInstalled()
    {
        // The maker is removed only if it is the double's own. A real box, installed before or
        // since, has another address and stays.
        if (RDReportObjectKinds::makerForRecord(RDReportObjectKinds::BoxRecord) == BoxDouble::make)
            RDReportObjectKinds::installMaker(RDReportObjectKinds::BoxRecord, nullptr, nullptr);
        // Puts back what the constructor found, in reverse order. Where several of these objects
        // overlap, they must end in the reverse order of their creation, or an older table would
        // be restored over a newer one.
        RDFontColourInterface::setMakers(m_fontColours);
        RDAdornmentTypeInterface::setMakers(m_borders);
        RDReportObjectFormatInterface::setMakers(m_objectFormats);
    }
    // A copy would restore the saved tables a second time, possibly while the first object is
    // still meant to be in force.
    ObjectFormatsInstalled(const ObjectFormatsInstalled&) = delete;
    ObjectFormatsInstalled& operator=(const ObjectFormatsInstalled&) = delete;

private:
    // The saved tables are not owned, so they must still exist when this object is destroyed.
    const RDFormatMakers<RDReportObjectFormatInterface>* m_objectFormats;
    const RDFormatMakers<RDAdornmentTypeInterface>* m_borders;
    const RDFormatMakers<RDFontColourInterface>* m_fontColours;
};

} // namespace reporttest
