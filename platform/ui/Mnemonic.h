// Keyboard mnemonics: the letter of a button's, box's or label's title that Alt and the
// letter reach (underlined by the front end), and for a label the control it leads to.
// Kept as named properties of the control, so that titles stay as the model shows them.
#pragma once
#include <cstddef>
#include <optional>

#include "platform/ui/Control.h"

namespace ard::ui {

inline constexpr FourCC kMnemonicCreator{"mnem"};
inline constexpr FourCC kMnemonicOffsetTag{"offs"};  // std::size_t: byte offset in the title
inline constexpr FourCC kMnemonicBuddyTag{"budy"};   // ControlID: what a label's letter focuses

// Marks the first occurrence of letter in c's title (its text for a static text); false
// when the title has no such letter. buddy: for a label, the control the letter focuses.
inline bool setMnemonic(Control& c, char letter, std::optional<ControlID> buddy = std::nullopt) {
    const std::string& text = c.kind() == ControlKind::StaticText ? c.text() : c.title();
    const std::size_t at = text.find(letter);
    if (at == std::string::npos) return false;
    c.setProperty(kMnemonicCreator, kMnemonicOffsetTag, at);
    if (buddy) c.setProperty(kMnemonicCreator, kMnemonicBuddyTag, *buddy);
    // A front end that shows the control already underlines the letter once told.
    if (c.kind() == ControlKind::StaticText) c.setText(std::string(text));
    else c.setTitle(std::string(text));
    return true;
}

inline std::optional<std::size_t> mnemonicOffset(const Control& c) {
    const std::size_t* at = c.property<std::size_t>(kMnemonicCreator, kMnemonicOffsetTag);
    return at ? std::optional<std::size_t>(*at) : std::nullopt;
}

inline std::optional<ControlID> mnemonicBuddy(const Control& c) {
    const ControlID* id = c.property<ControlID>(kMnemonicCreator, kMnemonicBuddyTag);
    return id ? std::optional<ControlID>(*id) : std::nullopt;
}

}  // namespace ard::ui
