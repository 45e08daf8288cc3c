#pragma once
// The options' "Data Source Defaults" page (template 16388): the folder
// the database file dialogs start in and the filter of file names they
// offer, from the database options. Save writes them back (OK only); a
// data directory changed other than in letter case forgets the folder
// last remembered, so that the dialogs start in the new one. The default
// dictionary and the group's two further values are carried unchanged.
#include "widgets/sheets/CSPropertyPage.h"

class VFileOptSQLPage : public CSPropertyPage {
    DECLARE_DYNAMIC(VFileOptSQLPage)
public:
    static constexpr UINT TemplateId = 16388;
    static constexpr int BrowseButton = 16422;
    static constexpr int DataDirectoryEdit = 16423;
    static constexpr int FileFilterEdit = 16424;
    static constexpr int DictionaryLabel = 17674;
    static constexpr int DictionaryEdit = 16437;
    static constexpr int DictionaryBrowseButton = 16436;
    // "Choose Directory".
    static constexpr UINT BrowseTitle = 4368;

    VFileOptSQLPage();

    // The page's values from the database options; nothing without the group.
    void load();
    // The values into the database options, once the sheet ended with OK.
    void save();

    BOOL OnInitDialog() override;

    CString m_dataDirectory;
    CString m_fileFilter;
    CString m_defaultDictionary;
    CString m_carried[2];

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void onBrowse();
};
