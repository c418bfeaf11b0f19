// The panel shell: one dialog extension towards the host that hosts the built-in panels
// named in PanelInterfaces, one visible at a time.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Bundle.h"
#include "platform/plugin/PDEInterface.h"
#include "platform/print/PrintSession.h"

namespace ard::shell {

inline constexpr const char* kTrellanBundleID = "com.tarvo.print.pde.tarvofeatures.ad7100_7105_7105A_7110_7110A";
inline constexpr const char* kTrellanKind = "com.tarvo.print.pde.tarvofeatureskind";
inline constexpr std::uint32_t kShellWidth = 540;
inline constexpr std::uint32_t kShellHeight = 491;

// The shell's record of one hosted panel.
struct PanelRecord {
    PanelOperations operations{};  // the shell's own copy of all ten slots
    PDEContext context = nullptr;
    std::string title;
    std::string kind;
    PDEControlRef userPane = nullptr;
    std::int32_t tabIndex = 0;
};

// One per dialog, from Prologue to Terminate.
struct TrellanContext {
    bool opened = false;
    std::shared_ptr<Bundle> bundle;
    std::string title;
    print::PrintSession* session = nullptr;
    std::vector<PanelRecord> panels;
    PDEControlRef parentPane = nullptr;
};

extern TrellanContext* gContext;
extern std::shared_ptr<Bundle> gBundle;
extern std::int32_t gCurrentPanel;
extern std::int32_t lastTabIndex;

void LoadBuiltInPanels(TrellanContext& context);

OSStatus Prologue(PDEContext* context, uint32_t* creator, const char** kind, const char** title, uint32_t* maxWidth,
                  uint32_t* maxHeight);
OSStatus Initialize(PDEContext context, uint32_t* flags, PDEHostRef hostRef, PDEControlRef parentPane,
                    PMPrintSession session);
OSStatus Sync(PDEContext context, PMPrintSession session, uint8_t reinitialize);
OSStatus GetSummaryText(PDEContext context, PDEStringArrayRef titles, PDEStringArrayRef summaries);
OSStatus Open(PDEContext context);
OSStatus Close(PDEContext context);
OSStatus Terminate(PDEContext context, OSStatus status);

}  // namespace ard::shell
