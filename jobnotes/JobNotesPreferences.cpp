/*
 * Loads and stores three on/off defaults in a per-user preference file and runs the modal dialog
 * that edits them. The table kBoxes links each check box to its file key and record field, and
 * reading, writing and the dialog all loop over it. The dialog works on its own copy, updated at
 * each click; only OK stores that copy and hands it to the caller.
 */
#include "jobnotes/JobNotesPreferences.h"

#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/Localization.h"
#include "common/dialogs/ModalDialog.h"
#include "common/prefs/Preferences.h"
#include "platform/core/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Window.h"

namespace ard::jobnotes {

namespace {
constexpr const char* kInterfaceFile = "JobNotes";
constexpr const char* kWindowName = "JobNotesPrefs";
constexpr const char* kHelpPage = "job_notes_d/db_preferences_d.htm";
constexpr FourCC kSignature{"Tjnp"};

// The check boxes in their order, with the file key and the record field of each.
struct PreferenceBox {
    std::int32_t id;
    const char* key;
    const char* title;
    bool JobNotesPreferences::*field;
};
// A row added here is read, written and shown without further code; if the window lacks its id,
// only the check box is missing.
constexpr PreferenceBox kBoxes[] = {
    {9000, kUseDocumentNameKey, "Use Document Name As Job Name", &JobNotesPreferences::useDocumentNameAsJobName},
    {9001, kUseLoginNameAsSenderKey, "Use Login Name As Sender Name", &JobNotesPreferences::useLoginNameAsSenderName},
    {9002, kUseLoginNameAsRecipientKey, "Use Login Name As Recipient Name",
     &JobNotesPreferences::useLoginNameAsRecipientName},
};

// The first accessor that yields a value decides: 0 is off, 1 or 2 is on. When none does, the
// result is empty and the reader keeps its default.
std::optional<bool> flagOf(const Dictionary& d, const char* key) {
    if (auto n = d.getInt64(key)) return *n != 0;
    if (auto r = d.getDouble(key)) return *r != 0;
    return d.getBoolean(key);
}
}  // namespace

JobNotesPreferences ReadJobNotesPreferences() {
    JobNotesPreferences p;
    DictionaryRef file = CopyUserPreferences(kJobNotesFile);
    if (!file) return p;
    for (const auto& box : kBoxes)
        if (auto on = flagOf(*file, box.key)) p.*box.field = *on;
    return p;
}

bool WriteJobNotesPreferences(const JobNotesPreferences& preferences) {
    DictionaryRef file = CopyUserPreferences(kJobNotesFile);
    if (!file) file = Dictionary::create();
    // Stored as the numbers 1 and 0, which flagOf reads back in its first step.
    for (const auto& box : kBoxes) file->set(box.key, Integer{preferences.*box.field ? 1 : 0, 4});
    return WriteUserPreferences(kJobNotesFile, Value(file));
}

// The two unnamed integers are ignored, so whatever mode and context a caller passes has no
// effect.
OSStatus RunModalJobNotesPreferencesDialog(const Bundle* bundle, std::int32_t, std::int32_t,
                                           JobNotesPreferences* preferences, std::int32_t* result) {
    if (!bundle || !preferences || !result) return paramErr;
    ui::InterfaceFileRef file;
    if (OSStatus st = ui::InterfaceFile::open(*bundle, kInterfaceFile, file); st != noErr) return st;
    ui::Window* window = nullptr;
    if (OSStatus st = file->createWindow(kWindowName, window); st != noErr) return st;

    // Starts from the file, not from *preferences, so values passed in are not shown.
    JobNotesPreferences working = ReadJobNotesPreferences();
    SetLocalizedWindowTitle(bundle, "Job Notes Preferences Title", window);
    for (const auto& box : kBoxes)
        if (ui::Control* c = window->findControl(ui::ControlID{kSignature, box.id})) {
            SetLocalizedControlTitle(bundle, box.title, c);
            c->setValue(working.*box.field ? 1 : 0);
        }
    for (auto [id, key] : {std::pair{1, "OK Command"}, std::pair{2, "Cancel Command"}})
        SetLocalizedControlTitle(bundle, key, window->findControl(ui::ControlID{kSignature, id}));

    // Captures working by reference, so the handler must be gone before this function returns; the
    // last argument of RunModalDialogWindow removes it.
    auto hits = window->installHandler({ui::kEventControlHit}, [&](ui::Event& e) -> OSStatus {
        for (const auto& box : kBoxes)
            if (e.control && e.control->id() == ui::ControlID{kSignature, box.id}) {
                working.*box.field = e.control->value() != 0;
                return noErr;
            }
        return eventNotHandledErr;
    });
    *result = RunModalDialogWindow(*window, [&](FourCC command) {
        if (command == FourCC("Thlp")) {
            DisplayHelp(bundle, kHelpPage, nullptr);
            return DialogStep::Handled;
        }
        if (command != FourCC("ok  ")) return DialogStep::NotHandled;
        // A file that cannot be written is said; the choices still apply to this dialog.
        if (!WriteJobNotesPreferences(working))
            ShowCautionAlert(*bundle, "Job Notes Preferences Not Saved Header", "Job Notes Preferences Not Saved Message");
        *preferences = working;
        return DialogStep::CloseOK;
    }, [&] { hits.remove(); });
    // Returned for Cancel too; callers tell the choices apart by *result.
    return noErr;
}
}  // namespace ard::jobnotes
