#pragma once
// What a wizard sheet keeps of the report objects taken out while it runs
// (the objects showing the fields of a table the user removed), so that a
// Cancel can put them back: a view of the report's document hearing each
// removal while the object is still in its section, and keeping the
// object's section, place in it, bounds, clipboard form and guideline
// connections. The report's database field definitions are held
// meanwhile, so that those of a removed table keep their places (formulas
// and the saved report number the fields by place) until the sheet is done.
#include "platform/mfc/documents/CView.h"
#include "platform/base/WinTypes.h"
#include "report/objects/RDGuidelineAttachments.h"
#include "report/objects/RDObjectClipboard.h"

#include <cstdint>
#include <vector>

class RDFieldDefinition;
class RDReportDefinition;
class RDReportObject;

class VRemovedObjectKeeper : public CView {
public:
    VRemovedObjectKeeper() = default;
    ~VRemovedObjectKeeper() override;
    VRemovedObjectKeeper(const VRemovedObjectKeeper&) = delete;
    VRemovedObjectKeeper& operator=(const VRemovedObjectKeeper&) = delete;
    // The objects removed from now on, until the keeper is destroyed or
    // cleared; the report's database fields are held until `release`.
    void keepFrom(RDReportDefinition& definition);
    // Lets the held fields go; those of a table no longer in the report
    // and no longer used go with it, as the table's removal would have
    // taken them. The manager's failure.
    [[nodiscard]] uint32_t release();
    // Puts the kept objects back, the last removed first, each at its place
    // in its section and on the guidelines it was attached to, reading its fields again from the report's field
    // manager (the tables they come from must be back); then keeps nothing.
    // The first failure to keep or to put back an object.
    [[nodiscard]] uint32_t restore();
    void clear();
    bool isEmpty() const { return m_kept.empty(); }

protected:
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

private:
    void keep(RDReportObject& object, const RDGuidelineAttachments& attachments);
    void leaveDocument();

    struct Kept {
        int32_t section = -1;
        int32_t index = 0;
        RECT bounds{0, 0, 0, 0};
        RDClipboardData data;
        RDGuidelineAttachments attachments;
    };
    RDReportDefinition* m_definition = nullptr;
    std::vector<Kept> m_kept;
    std::vector<RDFieldDefinition*> m_heldFields;
    uint32_t m_status = 0;
};
