#pragma once
// The "Tabs" page of the text format sheet (template 16504): the tab stops
// of the selected paragraphs in the user's unit, a position typed into the
// box above the list with an alignment chosen and Set, and Delete and
// Delete All. The page works on its own copy of the stops (TabStopValues);
// the sheet takes them over in twips after OK.
#include "designer/format/TabStopValues.h"
#include "widgets/sheets/CSPropertyPage.h"

class RDTabStopList;

class VTabPage : public CSPropertyPage {
    DECLARE_DYNAMIC(VTabPage)
public:
    static constexpr UINT TemplateId = 16504;
    static constexpr int PositionId = 17023;
    static constexpr int UnitLabelId = 17074;
    static constexpr int LeftId = 17019;
    static constexpr int RightId = 17020;
    static constexpr int CenterId = 17021;
    static constexpr int DecimalId = 17022;
    static constexpr int SetId = 17032;
    static constexpr int DeleteId = 16994;
    static constexpr int DeleteAllId = 17031;

    VTabPage();

    // The stops (twips) the page copies when its window is made; not owned.
    void setSourceStops(const RDTabStopList* stops) { m_source = stops; }
    // The page's stops in twips, appended to `stops` (which owns them then);
    // false when one cannot be made.
    bool getTabStops(RDTabStopList& stops) const { return m_values.getTabStops(stops); }

    const TabStopValues& values() const { return m_values; }
    bool isShown() const { return m_shown; }
    bool isTakenOver() const { return m_takenOver; }
    void setTakenOver(bool takenOver) { m_takenOver = takenOver; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void fillList();
    void selectItem(int index);
    void showAlignment(int32_t alignment);
    void reset();
    void enableButtons(bool set, bool remove, bool removeAll);
    void setStop();
    void deleteStop();
    void positionEdited();
    HWND positionBox() const;

    TabStopValues m_values;
    const RDTabStopList* m_source = nullptr;
    bool m_shown = false;
    bool m_takenOver = false;
};
