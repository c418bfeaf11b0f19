// The panel shell: one dialog extension towards the host that hosts the built-in panels
// named in PanelInterfaces, one visible at a time, chosen with a pop-up selector or the
// previous/next buttons. Towards each panel the shell is the host: it calls the panel's
// seven operations, and on every write it adds the job-wide items no panel owns.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/entry/Export.h"
#include "platform/core/Bundle.h"
#include "platform/core/FourCC.h"
#include "common/dialogs/ImageImportManager.h"
#include "platform/plugin/PDEInterface.h"
#include "platform/print/PrintSession.h"
#include "platform/ui/Event.h"
#include "platform/ui/EventTarget.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Window.h"

namespace ard::ui {
class Control;
class Window;
}  // namespace ard::ui

namespace ard::shell {

inline constexpr const char* kTrellanKind = "com.tarvo.print.pde.tarvofeatureskind";
inline constexpr const char* kTrellanManufacturer = "Tarvo";
inline constexpr std::uint32_t kShellWidth = 540;
inline constexpr std::uint32_t kShellHeight = 491;
inline constexpr FourCC kShellCreator{"pde "};

// The interface file of the shell and the controls in it (signature 'Tshl').
inline constexpr const char* kShellInterfaceFile = "Trellan";
inline constexpr const char* kShellWindow = "Window";
inline constexpr FourCC kShellSignature{"Tshl"};
inline constexpr FourCC kPanelPaneSignature{"TSgb"};
enum ShellControl : std::int32_t {
    kShellView = 10,
    kSwitchingContainer = 15,
    kPanelSelector = 16,
    kPanelHostArea = 17,
    kPreviousButton = 1966,
    kNextButton = 1967,
};
inline constexpr const char* kPreviousButtonImage = "ButtonGraphic_MacUp.png";
inline constexpr const char* kNextButtonImage = "ButtonGraphic_MacDown.png";

// Commands the shell reacts to besides control hits.
inline constexpr FourCC kCommandOK{"ok  "};
inline constexpr FourCC kCommandHelp{"help"};
inline constexpr FourCC kCommandPanelUp{"TFup"};
inline constexpr FourCC kCommandPanelDown{"TFdn"};

inline constexpr const char* kPaperOutputGetter = "GetPaperOutputPanelInterface";

// The shell's record of one hosted panel.
struct PanelRecord {
    PanelOperations operations{};  // the shell's own copy of all ten slots
    PDEContext context = nullptr;
    std::string title;
    std::string kind;
    ui::Control* userPane = nullptr;
    std::int32_t tabIndex = 0;
    std::string getter;  // the name it was loaded by, so the OK check can tell Paper/Output
};

// One per dialog, from Prologue to Terminate.
struct TrellanContext {
    bool opened = false;
    std::shared_ptr<Bundle> bundle;
    std::string title;
    print::PrintSession* session = nullptr;
    std::vector<PanelRecord> panels;
    ui::Control* parentPane = nullptr;
    ui::Control* shellView = nullptr;
    ui::Control* panelSelector = nullptr;
    ui::Control* switchingContainer = nullptr;
    ui::Control* hostArea = nullptr;
    ui::Control* defaultButton = nullptr;
    ui::Control* cancelButton = nullptr;
    std::unique_ptr<ImageImportManager> images;  // the button images, made by the first Open
    // Handlers: on the shell view (Open), on the dialog window (every Open, removed by
    // Close), and those of Initialize (the window, or before 10.5 the two buttons).
    ui::EventHandlerRef shellViewHandler;
    ui::EventHandlerRef openWindowHandler;
    ui::EventHandlerRef initWindowHandler;
    ui::EventHandlerRef defaultButtonHandler;
    ui::EventHandlerRef cancelButtonHandler;
    bool shellViewEmbedded = false;
    // The shell's window of the interface file as Initialize built it (registered nowhere),
    // kept for the first Open to take the shell view from instead of building it again.
    ui::InterfaceFileRef shellFile;
    std::unique_ptr<ui::Window> shellWindow;
    // The host's last Sync wrote the ticket (it does when the pane is left): the panel shown
    // again then reads what other panes changed since instead of writing over it.
    bool writtenLast = false;

    std::int16_t panelCount() const { return static_cast<std::int16_t>(panels.size()); }
    ui::Window* dialogWindow() const;
};

extern TrellanContext* gContext;
extern std::shared_ptr<Bundle> gBundle;
extern std::int32_t gCurrentPanel;
extern std::int32_t lastTabIndex;

void LoadBuiltInPanels(TrellanContext& context);

// The seven operations the shell installs in slots 3 to 9.
OSStatus Prologue(PDEContext* context, uint32_t* creator, const char** kind, const char** title, uint32_t* maxWidth,
                  uint32_t* maxHeight);
OSStatus Initialize(PDEContext context, uint32_t* flags, PDEHostRef hostRef, PDEControlRef parentPane,
                    PMPrintSession session);
OSStatus Sync(PDEContext context, PMPrintSession session, uint8_t reinitialize);
OSStatus GetSummaryText(PDEContext context, PDEStringArrayRef titles, PDEStringArrayRef summaries);
OSStatus Open(PDEContext context);
OSStatus Close(PDEContext context);
OSStatus Terminate(PDEContext context, OSStatus status);

// Shows panel index: the outgoing panel writes the ticket, every other panel re-reads it,
// then only index's pane is visible.
void selectPanel(TrellanContext& context, std::int32_t index);
// The handler behind every event handler the shell installs.
OSStatus trellanEventHandler(ui::Event& event, TrellanContext& context);
// Installs trellanEventHandler on target for types.
ui::EventHandlerRef InstallShellHandler(ui::EventTarget& target, std::vector<ui::EventType> types,
                                        TrellanContext& context);

// Writes the shell's own items to the print-settings ticket of session (the write half
// of Sync): job ticket options, controller identification, client information, and the
// colour rule of fax jobs.
OSStatus WriteShellTicketItems(const print::PrintSession& session);
// Whether every character of name lies in U+0020 to U+00FE (malformed UTF-8 does not).
bool ComputerNameIsReportable(std::string_view name);

// The OK check of the print dialog; eventNotHandledErr lets the host print.
OSStatus PrintTimeJobCheck(TrellanContext& context);

}  // namespace ard::shell

// Functions the bundle exports besides the protocol.
// The shell's Sync on the shell context with the remembered current print session (the
// session argument is not used: callers outside the protocol may not have one).
ARD_EXPORT OSStatus PDESync(PMPrintSession session, uint8_t reinitialize);
// The main bundle (an ard::Bundle, borrowed), or empty before Prologue.
ARD_EXPORT const void* GetPDEBundle(void);
// Registers the help book of the context's bundle; -43 when the bundle's location cannot
// be resolved.
ARD_EXPORT OSStatus RegisterMyHelpBook(PDEContext context);
// The file at path read as a property list (an ard::Value made immutable by copying), or
// empty when it cannot be read or parsed. The caller owns it and gives it back to
// ReleaseProperties.
ARD_EXPORT const void* CreatePropertiesFromXMLFile(const char* path);
// Frees a value made by CreatePropertiesFromXMLFile; empty does nothing.
ARD_EXPORT void ReleaseProperties(const void* properties);
