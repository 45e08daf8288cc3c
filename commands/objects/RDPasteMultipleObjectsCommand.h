#pragma once
// Pasting several objects copied together ("MultiLumoraObjects"): every
// object is read for its own target section, the ones the caller cannot
// drop are passed over and each other one is inserted by a child
// RDPasteSingleObjectCommand. Undo saves every pasted object into the
// command's own data in one multi-object copy before it removes any; redo
// reads them back from there, so the clipboard may change meanwhile.
#include "commands/objects/RDInsertObjectCommand.h"

#include <vector>

class RDPasteSingleObjectCommand;

class RDPasteMultipleObjectsCommand : public RDInsertObjectCommand {
    DECLARE_DYNAMIC(RDPasteMultipleObjectsCommand)
public:
    // `data` is the caller's and must stay as it is until perform. The
    // section and rectangle serve objects the caller gives no entry for.
    RDPasteMultipleObjectsCommand(RDReportDocument* document, const RDClipboardData* data, RDSection* section,
        const RECT& rectangle);
    ~RDPasteMultipleObjectsCommand() override;

    // The next object's target section, content rectangle and, for a line
    // or box, end section (none: the target) and end point.
    void addEntry(RDSection* section, const RECT& content, RDSection* endSection, const POINT& end);
    // The object at `index` of the copy is not pasted.
    void addSkippedIndex(uint16_t index);

    // A read failure ends perform with the reader's status, the objects read
    // so far not inserted; a child that fails takes the children inserted
    // before it back out.
    [[nodiscard]] uint32_t perform() override;
    // 14596 when none of the pasted objects is found; a failed save
    // changes nothing.
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;
    // The objects come from the copy, never from this: 14596.
    [[nodiscard]] uint32_t createObject(RDReportObject*& object) override;

    size_t getChildCount() const { return m_children.size(); }
    RDPasteSingleObjectCommand* getChild(size_t index) const { return m_children[index]; }

private:
    struct Entry {
        uint16_t section;
        uint16_t endSection;
        RECT content;
        POINT end;
    };
    Entry entryFor(uint16_t index) const;
    void deleteChildren();
    [[nodiscard]] uint32_t readChildren();

    const RDClipboardData* m_data;
    RDClipboardData m_ownData;
    std::vector<RDPasteSingleObjectCommand*> m_children;
    std::vector<Entry> m_entries;
    std::vector<uint16_t> m_skipped;
};
