// Keyboard mnemonics: the letter of a button's, box's or label's title that Alt and the
// letter reach (underlined by the front end), and for a label the control it leads to.
// Kept as named properties of the control, so that titles stay as the model shows them.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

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

// Gives c the first letter of a word of its title (its text for a static text) that taken
// does not hold, else any such letter, and adds it to taken: letters are ASCII and case does
// not count, as Alt and a letter do not tell them apart. For titles known only at run time
// (a PPD's texts); false when every letter is taken.
inline bool setUniqueMnemonic(Control& c, std::string& taken, std::optional<ControlID> buddy = std::nullopt) {
    const std::string& text = c.kind() == ControlKind::StaticText ? c.text() : c.title();
    auto lower = [](char ch) { return char(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch); };
    auto free = [&](std::size_t i) {
        const char ch = lower(text[i]);
        return ch >= 'a' && ch <= 'z' && taken.find(ch) == std::string::npos;
    };
    std::size_t at = std::string::npos;
    for (std::size_t i = 0; i < text.size() && at == std::string::npos; ++i)
        if ((i == 0 || text[i - 1] == ' ' || text[i - 1] == '-' || text[i - 1] == '/') && free(i)) at = i;
    for (std::size_t i = 0; i < text.size() && at == std::string::npos; ++i)
        if (free(i)) at = i;
    if (at == std::string::npos) return false;
    taken += lower(text[at]);
    c.setProperty(kMnemonicCreator, kMnemonicOffsetTag, at);
    if (buddy) c.setProperty(kMnemonicCreator, kMnemonicBuddyTag, *buddy);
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
