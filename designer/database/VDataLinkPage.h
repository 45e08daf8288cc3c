#pragma once
// The database expert's Links page (template 19310): there while the
// report has two or more top-level tables. It hosts the visual linking
// control (VLHostDialog) below its two texts: built on each activation
// from the report's top-level tables and their links, it decides the link
// method once (by key, falling back to by name, unless the options or the
// server say otherwise), links the tables when they were added and the
// options ask for smart linking, and writes the links and the layout back
// when the page is left or the expert closes. A link joining a memo or
// blob field is not shown (46517) and stays in the report as it was.
#include "designer/database/BoldHeading.h"
#include "designer/experts/VWizardPage.h"

#include <cstdint>
#include <memory>

class DBDataInterface;
class VLHostDialog;

class VDataLinkPage : public VWizardPage {
    DECLARE_DYNAMIC(VDataLinkPage)
public:
    static constexpr UINT TemplateId = 19310;
    static constexpr UINT CaptionId = 16793;
    static constexpr UINT HeaderBitmapId = 19322;
    static constexpr int Heading = 19311;
    static constexpr int Explanation = 1117;
    // "Link between "%1s" and "%2s" was removed because at least one of them was a memo or blob field."
    static constexpr UINT MemoLinkRemovedText = 46517;
    static constexpr UINT VisualLinkingCaption = 16695;
    // The server capability "Links Are Read Only".
    static constexpr int32_t LinksAreReadOnly = 10;

    explicit VDataLinkPage(VWizardSheet& sheet);
    ~VDataLinkPage() override;

    void setAutoLinkPending() override { m_autoLinkPending = true; }
    bool isAutoLinkPending() const { return m_autoLinkPending; }
    int32_t getLinkMethod() const { return m_linkMethod; }
    VLHostDialog* getHost() const { return m_host.get(); }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    // Builds and fills the host; on a failure it is deleted and the page
    // shows only its texts. False then.
    bool createHost();
    // The report's links between top-level tables, but those joining a memo
    // or blob field, replaced by the control's; only while a host exists.
    uint32_t applyLinks();
    // The control's layout text and stored value into the report's database.
    void saveLayout();
    // The room the host takes: `height` less 42, from under text 1117.
    virtual void computeHostArea(int& height, int& top) const;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    DBDataInterface* data() const;
    void decideLinkMethod(DBDataInterface& report);
    bool fillHost(DBDataInterface& report);
    void placeHost();
    void deleteHost();

    std::unique_ptr<VLHostDialog> m_host;
    bool m_autoLinkPending = false;
    int32_t m_linkMethod = -1;
    int16_t m_fallBack = 0;
    int16_t m_byNameArgument = 0;
    BoldHeading m_heading;
};
