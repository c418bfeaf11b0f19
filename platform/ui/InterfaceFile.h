// Interface files: XML descriptions of windows and their controls, one file per
// interface-file name in a bundle's Resources (docs/interface-files.md). Opening a file
// parses and checks all of it; a window is then created by name. Nothing half-built is
// ever registered: a malformed file or a missing window gives a status and a message
// "FILE:LINE: problem".
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Status.h"
#include "platform/ui/InterfaceNode.h"

namespace ard {
class Bundle;
}

namespace ard::ui {

class Window;

class InterfaceFile;
using InterfaceFileRef = std::shared_ptr<const InterfaceFile>;

class InterfaceFile {
public:
    // Deepest nesting of controls and menus accepted.
    static constexpr int kMaxDepth = 32;

    // Resources/<lang>.lproj/<name>.xml for the user's languages, else Resources/<name>.xml.
    // fnfErr when there is none, errInterfaceFile when it is malformed. A file is parsed
    // once per process and handed out again while it is unchanged on disk.
    static OSStatus open(const Bundle& bundle, const std::string& name, InterfaceFileRef& out, std::string* error = nullptr);
    static OSStatus openFile(const std::string& path, InterfaceFileRef& out, std::string* error = nullptr);
    // label names the source in messages.
    static OSStatus parse(std::string_view xml, const std::string& label, InterfaceFileRef& out, std::string* error = nullptr);

    const std::string& label() const { return label_; }
    std::vector<std::string> windowNames() const;

    // Creates the named window (hidden) and hands it to the Application; the caller
    // disposes it with Application::disposeWindow. errInterfaceFile when there is no such
    // window.
    OSStatus createWindow(const std::string& windowName, Window*& out, std::string* error = nullptr) const;
    // The same window, not registered anywhere.
    OSStatus buildWindow(const std::string& windowName, std::unique_ptr<Window>& out, std::string* error = nullptr) const;

private:
    InterfaceFile() = default;
    std::string label_;
    std::vector<InterfaceNode> windows_;
};

}  // namespace ard::ui
