/*
 * Runs the chart engine's dialogs for the bridge and folds what they changed back into the
 * bridge's state. A request enters at showChartDialog, which loads the module on demand, packs the
 * arguments into a ChartDialogCall and hands it to the current host; the built-in host unpacks the
 * words into the matching module function. Host and dialog font are process-wide statics that
 * persist between calls. The words carry addresses of locals, so they hold only while
 * runChartDialog is running. After an answer of 1 the attached style is read back from the graph,
 * since saving works from the style.
 */
#include "chartbridge/chart/ChartDialogs.h"

#include "analysis/chart/RDChartStyle.h"
#include "chartbridge/chart/DSChartBridge.h"
#include "chartbridge/exports/ChartExports.h"
#include "chartbridge/exports/ChartLibraryLoading.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/mfc/core/CString.h"
#include "platform/nls/Locale.h"
#include "platform/nls/LocaleInfo.h"
#include "platform/user/SystemMetrics.h"

#include <filesystem>

using chartengine::ChartWord;
using chartengine::WordOf;

namespace {

// The dialog module, reached through the forwarders.
class ModuleChartDialogs : public IChartDialogHost {
public:
    // The words are indexed without a length check, so a caller must supply the full count for the
    // kind: five for kind 0, eight for kind 6, four for kind 7. showChartDialog reaches these as
    // two parent words plus the list from dialogWords; both switches must change together.
    ChartWord runChartDialog(const ChartDialogCall& call) override
    {
        const std::vector<ChartWord>& w = call.words;
        switch (call.kind) {
        case 0:
            return PromptDataAnalyzerDialog(w[0], w[1], w[2], w[3], w[4]);
        // Both kinds open the same dialog and differ only in w[3], which dialogWords sets to 1 for
        // kind 1 and 0 for kind 2.
        case 1:
        case 2:
            return PromptChartTypesDialog(w[0], w[1], w[2], w[3], w[4]);
        case 3:
            return PromptChartOptionsDialog(w[0], w[1], w[2], w[3], w[4], w[5], w[6]);
        case 4:
            return PromptFormattingDialog(w[0], w[1], w[2], w[3], w[4], w[5], w[6]);
        case 5:
            return PromptSeriesOptionsDialog(w[0], w[1], w[2], w[3], w[4], w[5], w[6]);
        case 6:
            return PromptGridScaleDialog(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]);
        case 7:
            return Prompt3DViewAnglePresetDialog(w[0], w[1], w[2], w[3]);
        case 8:
            return PromptTitleDialog(w[0], w[1], w[2], w[3], w[4]);
        default:
            return 0;
        }
    }
};

ModuleChartDialogs& moduleDialogs()
{
    static ModuleChartDialogs dialogs;
    return dialogs;
}

// Returns a reference to the pointer so that SetChartDialogHost can assign through it. Null stands
// for the built-in host; the pointer is never deleted here, so an installed host must outlive its
// installation.
IChartDialogHost*& installedHost()
{
    static IChartDialogHost* host = nullptr;
    return host;
}

struct DialogFont {
    std::u16string face;
    int32_t size = 0;
    bool setByHost = false;
};

DialogFont& dialogFont()
{
    static DialogFont font;
    return font;
}

// The three-letter name of the user's language, "en" when it cannot be read.
std::u16string userLanguageName()
{
    char16_t buffer[16] = {};
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME, buffer, 16);
    // The returned length counts the terminating null: "ENU" gives 4 and yields three characters,
    // while 0 (failure) and 1 (empty) both fall back.
    return length > 1 ? std::u16string(buffer, static_cast<size_t>(length - 1)) : std::u16string(u"en");
}

bool fileExists(const std::u16string& path)
{
    // The error_code overload makes a path that cannot be queried count as missing instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(CString(path.c_str()).ToUtf8()), error);
}

// The words of a kind's call after the two parent words; empty for an
// unknown kind.
std::vector<ChartWord> dialogWords(int16_t kind, ChartWord graph, ChartWord environment, ChartWord x,
                                   ChartWord changed, ChartWord sharedEnvironment, const char*& function)
{
    // An unknown kind leaves `function` as the caller set it. Kind 8 is the one that gets the
    // bridge's shared environment; the others that need one get the temporary environment made for
    // the call.
    switch (kind) {
    case 0:
        function = "PromptDataAnalyzerDialog";
        return {graph, 0, changed};
    case 1:
    case 2:
        function = "PromptChartTypesDialog";
        return {graph, kind == 1 ? 1 : 0, changed};
    case 3:
        function = "PromptChartOptionsDialog";
        return {graph, environment, x, 1, changed};
    case 4:
        function = "PromptFormattingDialog";
        return {graph, x, environment, changed, 0};
    case 5:
        function = "PromptSeriesOptionsDialog";
        return {graph, environment, x, 1, changed};
    case 6:
        function = "PromptGridScaleDialog";
        return {graph, environment, x, 0, 1, changed};
    case 7:
        function = "Prompt3DViewAnglePresetDialog";
        return {graph, changed};
    case 8:
        function = "PromptTitleDialog";
        return {graph, sharedEnvironment, changed};
    default:
        return {};
    }
}

// Graph families whose chart types dialog choice sets the second type word.
bool isScatterFamily(int32_t family)
{
    return family == 7 || family == 9 || family == 10 || family == 13;
}

} // namespace

IChartDialogHost* SetChartDialogHost(IChartDialogHost* host)
{
    IChartDialogHost* previous = installedHost();
    installedHost() = host;
    return previous;
}

IChartDialogHost& GetChartDialogHost()
{
    // Looked up on each call, so a newly installed host takes effect with the next dialog.
    return installedHost() ? *installedHost() : moduleDialogs();
}

void SetChartDialogFont(const std::u16string& face, int32_t size)
{
    dialogFont() = DialogFont{face, size, true};
}

bool ChartDialogFontSetByHost()
{
    return dialogFont().setByHost;
}

std::u16string GetDialogFontName()
{
    return dialogFont().face;
}

int32_t GetDialogFontSize()
{
    return dialogFont().size;
}

std::u16string ChartHelpFilePath(const std::u16string& supportFolder, const std::u16string& language,
                                 const std::function<bool(const std::u16string&)>& exists)
{
    // No separator is added, so the support folder must already end in one. "ENU" tries
    // Chart_ENU.chm, then Chart_EN.chm, then settles on Chart_en.chm.
    const auto pathOf = [&](const std::u16string& name) { return supportFolder + u"Help\\Chart_" + name + u".chm"; };
    std::u16string path = pathOf(language);
    if (exists(path))
        return path;
    path = pathOf(language.substr(0, 2));
    if (exists(path))
        return path;
    return pathOf(u"en");
}

int16_t DSChartBridge::loadChartDialogs()
{
    // Nothing is installed on demand: without the module there are no
    // dialogs, and the host is told so.
    if (!LoadChartDialogLibrary()) {
        // The 0 returned here leaves m_dialogsLoaded unset, so the next request tries to load
        // again and notifies the host again on failure.
        GetChartDialogHost().chartDialogsUnavailable();
        return 0;
    }
    SetHelpApp(0);
    CString supportPath;
    if (ReadChartRegistryString(u"ChartSupportPath", supportPath)) {
        const std::u16string path = ChartHelpFilePath(supportPath.str(), userLanguageName(), &fileExists);
        SetHelpFilePath(WordOf(path.c_str()));
    }
    return 1;
}

void DSChartBridge::readAttachedStyle()
{
    IChartStyle* face = nullptr;
    if (!m_key || !engineAvailable() || !m_graph || FAILED(m_key->getChartStyle(&face)) || !face)
        return;
    // A style that is not a report style is skipped, but the reference from getChartStyle is still
    // released below.
    if (RDChartStyle* style = reportStyleOf(face))
        readChartStyle(*style);
    face->Release();
}

HRESULT DSChartBridge::showChartDialog(int16_t kind, HWND parent, ChartWord* graph, int32_t* result)
{
    // Cleared first so that each early return reads as "not confirmed". S_OK alone does not mean
    // OK was pressed: cancelling, a missing module and an unknown kind return it too.
    if (result)
        *result = 0;
    if (!graph)
        return E_POINTER;
    if (!m_dialogsLoaded)
        m_dialogsLoaded = loadChartDialogs();
    if (!m_dialogsLoaded)
        return S_OK;
    if (kind < 0 || kind > 8)
        return S_OK;
    // The dialog receives the addresses of these two, so they must stay in scope until
    // runChartDialog returns.
    ChartWord x = 0;
    int16_t changed = 0;
    const char* function = "";
    if (ChartDialogFontSetByHost()) {
        const std::u16string face = GetDialogFontName();
        SetDialogFont(WordOf(face.c_str()), GetDialogFontSize());
    }
    m_graph = *graph;
    const ChartWord selection = engineAvailable() ? Select_DuplicateList(m_selection) : 0;
    // Zero without an engine, and the same zero skips the port setup here and the freeing below.
    const ChartWord environment = engineAvailable() ? AllocDrawEnvPtr(0, 0) : 0;
    HDC screen = GetDC(nullptr);
    if (environment) {
        (void)DESetPortInfo(environment, WordOf(screen), 1);
        const RECT whole{0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)};
        (void)DESetDestRect(environment, WordOf(&whole));
    }
    const int16_t colourBy = graphWord(chartengine::attr::ColourBy, 0);

    ChartDialogCall call;
    call.kind = kind;
    call.words = {WordOf(parent), WordOf(parent)};
    for (ChartWord word :
         dialogWords(kind, WordOf(graph), environment, WordOf(&x), WordOf(&changed), m_drawEnvironment, function))
        call.words.push_back(word);
    call.function = function;
    const ChartWord answer = GetChartDialogHost().runChartDialog(call);

    // The dialog was given the address of the caller's handle and may have replaced the graph, so
    // the handle is read again before an attribute is touched.
    m_graph = *graph;
    const int16_t colourByNow = graphWord(chartengine::attr::ColourBy, 0);
    // The companion follows a changed value only: going from 1 to 2 writes 0, going from 2 to 1
    // writes 1. This runs before the answer is checked, so it applies after a cancel as well.
    if (colourByNow != colourBy) {
        const int16_t companion = colourByNow == 2 ? 0 : 1;
        (void)setGraphAttribute(chartengine::attr::ColourByCompanion, &companion);
    }
    if (selection)
        (void)Select_FreeList(selection);
    // The port is detached before the screen context is released, so the environment never refers
    // to a released one.
    if (environment) {
        (void)DESetPortInfo(environment, 0, 0);
        (void)FreeDrawEnvPtr(environment);
    }
    ReleaseDC(nullptr, screen);
    if (answer != 1)
        return S_OK;
    // Family 9 writes 1 and family 4 writes 0, so a flag left from an earlier scatter choice is
    // cleared too.
    if (kind == 2) {
        int32_t family = 0;
        int32_t code = 0;
        (void)readGraphType(family, code);
        const int16_t scatter = isScatterFamily(family) ? 1 : 0;
        (void)setGraphAttribute(chartengine::attr::TypeB, &scatter);
    }
    // Saving writes the whole style into the graph: what the dialog changed
    // is kept only once the style holds it.
    readAttachedStyle();
    if (result)
        *result = 1;
    return S_OK;
}
