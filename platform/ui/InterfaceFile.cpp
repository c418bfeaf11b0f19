/*
 * Turns XML descriptions of windows into Window objects with their control trees. Parsing copies
 * each window element into an InterfaceNode tree and builds it once as a trial, so a file that
 * opens has already passed the checks of the Builder. The Builder walks the stored nodes again
 * each time a window is wanted, and createWindow hands the result to the application. Files from a
 * bundle go through a process-wide cache keyed by path. Failures return a status and, if the
 * caller passed a string, a message.
 */
#include "platform/ui/InterfaceFile.h"

#include <pugixml.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "platform/core/Bundle.h"
#include "platform/core/FileOpener.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Window.h"

namespace ard::ui {

namespace {

// "#RRGGBB" as a colour with 16-bit components.
std::optional<RGBColor> parseTextColor(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    std::uint16_t parts[3];
    for (int i = 0; i < 3; ++i) {
        unsigned v = 0;
        for (char ch : text.substr(1 + 2 * i, 2)) {
            int d = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
                    : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                    : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10 : -1;
            if (d < 0) return std::nullopt;
            v = v * 16 + unsigned(d);
        }
        // 257 is 0x101, so the byte is repeated in both halves and 0..255 spans all of 0..65535:
        // hex 80 gives 128 * 257 = 32896, which is 0x8080.
        parts[i] = std::uint16_t(v * 257);
    }
    return RGBColor{parts[0], parts[1], parts[2]};
}


// Line numbers from byte offsets.
class LineTable {
public:
    explicit LineTable(std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') breaks_.push_back(i);
    }
    int lineOf(std::ptrdiff_t offset) const {
        if (offset < 0) return 0;
        return int(std::lower_bound(breaks_.begin(), breaks_.end(), std::size_t(offset)) - breaks_.begin()) + 1;
    }

private:
    std::vector<std::size_t> breaks_;
};

bool convert(const pugi::xml_node& x, const LineTable& lines, InterfaceNode& out, int depth, std::string& error) {
    out.tag = x.name();
    out.line = lines.lineOf(x.offset_debug());
    // Bounds this recursion. The limit is twice the one in buildControl, so controls nested
    // slightly too deep still convert and are reported there.
    if (depth > InterfaceFile::kMaxDepth * 2) {
        error = std::to_string(out.line) + ": elements nested too deeply";
        return false;
    }
    for (const auto& a : x.attributes()) out.attributes[a.name()] = a.value();
    for (const auto& c : x.children()) {
        if (c.type() != pugi::node_element) continue;
        out.children.emplace_back();
        if (!convert(c, lines, out.children.back(), depth + 1, error)) return false;
    }
    return true;
}

struct Builder {
    const std::string& label;
    std::string& error;
    // Signature and number of the control IDs used so far. Each window gets a new Builder, so an
    // ID must be unique within its window but may recur in another.
    std::set<std::pair<std::uint32_t, std::int32_t>> ids;

    bool fail(const InterfaceNode& n, const std::string& problem) {
        // Messages from the attribute readers may carry their own line.
        error = label + ":" + (problem.rfind("line ", 0) == 0 ? problem.substr(5) : std::to_string(n.line) + ": " + problem);
        return false;
    }

    bool readFrame(const InterfaceNode& n, Rect& r, bool required) {
        std::vector<std::int32_t> f;
        std::string err;
        if (!n.attr("frame")) {
            if (required) return fail(n, "<" + n.tag + "> needs a frame \"left top width height\"");
            // r keeps what the caller put in it, which is how a window without a frame stays at
            // 400 by 300.
            return true;
        }
        if (!readInts(n, "frame", f, 4, err)) return fail(n, err);
        if (f[2] < 0 || f[3] < 0) return fail(n, "frame width and height must not be negative");
        // The file gives a size where Rect holds edges: "10 20 100 50" becomes left 10, top 20,
        // right 110, bottom 70.
        r = Rect::fromSize(f[0], f[1], f[2], f[3]);
        return true;
    }

    // Builds one control and, by recursion, the controls inside it. A failure returns false at
    // once with its message in error, and the partly built window is then destroyed with the local
    // pointer in buildWindow.
    bool buildControl(const InterfaceNode& n, Control& parent, int depth) {
        if (depth > InterfaceFile::kMaxDepth) return fail(n, "controls nested too deeply");
        const std::string* kindName = n.attr("kind");
        if (!kindName) return fail(n, "<control> needs a kind");
        ControlKind kind;
        if (!controlKindFromName(*kindName, kind)) return fail(n, "unknown control kind \"" + *kindName + "\"");
        if (!parent.canEmbed()) return fail(n, "a " + std::string(parent.kindName()) + " cannot hold controls");
        auto c = makeControl(kind);
        if (const std::string* idText = n.attr("id")) {
            auto id = ControlID::parse(*idText);
            if (!id) return fail(n, "malformed control ID \"" + *idText + "\" (expected SIGN:number)");
            if (!ids.insert({id->signature.value, id->id}).second) return fail(n, "duplicate control ID " + id->str());
            c->setID(*id);
        }
        Rect frame;
        if (!readFrame(n, frame, true)) return false;
        c->setFrame(frame);
        std::string err, text;
        std::int32_t number = 0;
        bool flag = true;
        if (readText(n, "title", text)) c->setTitle(text);
        if (readText(n, "text", text)) c->setText(text);
        if (readText(n, "helpTag", text)) c->setHelpTag(text);
        if (const std::string* cmd = n.attr("command")) {
            FourCC code;
            if (!FourCC::parse(*cmd, code)) return fail(n, "command \"" + *cmd + "\" is not four characters");
            c->setCommand(code);
        }
        if (n.attr("min")) {
            if (!readInt(n, "min", number, err)) return fail(n, err);
            c->setMinimum(number);
        }
        if (n.attr("max")) {
            if (!readInt(n, "max", number, err)) return fail(n, err);
            c->setMaximum(number);
        }
        if (n.attr("fontSize")) {
            if (!readInt(n, "fontSize", number, err) || number < 0 || number > 512)
                return fail(n, err.empty() ? "fontSize must lie in 0..512" : err);
            c->setFontSize(number);
        }
        if (const std::string* color = n.attr("textColor")) {
            auto rgb = parseTextColor(*color);
            if (!rgb) return fail(n, "textColor \"" + *color + "\" is not of the form #RRGGBB");
            c->setTextColor(rgb);
        }
        // The kind reads its own attributes here, after the common ones and before value, so the
        // value is set on a control that already has its range and kind settings.
        if (!c->configure(n, err)) return fail(n, err);
        if (n.attr("value")) {
            if (!readInt(n, "value", number, err)) return fail(n, err);
            c->setValue(number);
        }
        for (const char* state : {"visible", "enabled", "active"}) {
            // Reset on each pass, so that a false read for one state cannot carry over to a state
            // whose attribute is absent.
            flag = true;
            if (!readBool(n, state, flag, err)) return fail(n, err);
            if (state[0] == 'v') c->setVisible(flag, false);
            else if (state[0] == 'e') c->setEnabled(flag);
            else c->setActive(flag);
        }
        // c is empty after the move, so children are attached through the returned pointer.
        // Children with other tags are passed over here, whereas buildWindow rejects them.
        Control* placed = adoptControl(parent, std::move(c));
        for (const auto& child : n.children)
            if (child.tag == "control" && !buildControl(child, *placed, depth + 1)) return false;
        return true;
    }

    bool buildWindow(const InterfaceNode& n, std::unique_ptr<Window>& out) {
        Rect frame = Rect::fromSize(0, 0, 400, 300);
        if (!readFrame(n, frame, false)) return false;
        // name can be dereferenced because parse refuses a window without one before it builds
        // anything.
        auto w = std::make_unique<Window>(*n.attr("name"), frame);
        w->setInterfaceFile(label);
        std::string title;
        if (readText(n, "title", title)) w->setTitle(title);
        for (const auto& child : n.children) {
            if (child.tag != "control") return fail(child, "<" + child.tag + "> is not allowed in a window");
            if (!buildControl(child, w->root(), 1)) return false;
        }
        // Resolved after all the controls exist, so these attributes can name a control written
        // further down. A malformed ID and one that matches nothing give the same message.
        for (const char* role : {"defaultButton", "cancelButton"}) {
            const std::string* ref = n.attr(role);
            if (!ref) continue;
            auto id = ControlID::parse(*ref);
            Control* b = id ? w->findControl(*id) : nullptr;
            if (!b) return fail(n, std::string(role) + " \"" + *ref + "\" names no control of the window");
            if (role[0] == 'd') w->setDefaultButton(b);
            else w->setCancelButton(b);
        }
        out = std::move(w);
        return true;
    }
};

void setError(std::string* out, const std::string& message) {
    if (out) *out = message;
}

}  // namespace

// out changes only when every window in the file has passed; a single bad window makes the whole
// file fail.
OSStatus InterfaceFile::parse(std::string_view xml, const std::string& label, InterfaceFileRef& out, std::string* error) {
    pugi::xml_document doc;
    auto result = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    LineTable lines(xml);
    if (!result) {
        setError(error, label + ":" + std::to_string(lines.lineOf(result.offset)) + ": " + result.description());
        return errInterfaceFile;
    }
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "interface") {
        setError(error, label + ":" + std::to_string(lines.lineOf(root.offset_debug())) + ": the root element must be <interface>");
        return errInterfaceFile;
    }
    std::shared_ptr<InterfaceFile> file(new InterfaceFile());
    file->label_ = label;
    std::string problem;
    std::set<std::string> names;
    for (const auto& w : root.children()) {
        if (w.type() != pugi::node_element) continue;
        InterfaceNode node;
        if (!convert(w, lines, node, 0, problem)) {
            setError(error, label + ":" + problem);
            return errInterfaceFile;
        }
        std::string where = label + ":" + std::to_string(node.line) + ": ";
        if (node.tag != "window") {
            setError(error, where + "<" + node.tag + "> is not allowed in an interface file");
            return errInterfaceFile;
        }
        const std::string* name = node.attr("name");
        if (!name || name->empty()) {
            setError(error, where + "<window> needs a name");
            return errInterfaceFile;
        }
        if (!names.insert(*name).second) {
            setError(error, where + "duplicate window \"" + *name + "\"");
            return errInterfaceFile;
        }
        // Build once now so that every problem shows when the file is opened.
        std::unique_ptr<Window> trial;
        Builder b{label, problem, {}};
        if (!b.buildWindow(node, trial)) {
            setError(error, problem);
            return errInterfaceFile;
        }
        // Moved only after the trial build, which reads node; the trial window itself is destroyed
        // at the end of each pass.
        file->windows_.push_back(std::move(node));
    }
    out = std::move(file);
    return noErr;
}

OSStatus InterfaceFile::openFile(const std::string& path, InterfaceFileRef& out, std::string* error) {
    file::FileError why;
    auto xml = file::readFile(path, file::FileKind::resource, &why);
    if (!xml) {
        setError(error, why.problem == file::FileProblem::missing ? path + ": no such interface file" : why.message);
        // Every read failure returns fnfErr, whatever its cause; only the message tells the causes
        // apart.
        return fnfErr;
    }
    return parse(*xml, path, out, error);
}

namespace {
// A bundle's interface files, parsed once per process: a dialog opens the same file at
// Initialize and at Open, and dialogs open the same panes again. A file changed on disk
// (same path, other size, time or inode) is parsed again.
struct ParsedResource {
    dev_t device;
    ino_t inode;
    off_t size;
    // Modification time in nanoseconds, with seconds and fraction joined in one number: 5 s and 20
    // ns give 5000000020.
    long long modified;
    InterfaceFileRef file;
};
std::map<std::string, ParsedResource>& parsedResources() {
    static std::map<std::string, ParsedResource> files;
    return files;
}
}  // namespace

OSStatus InterfaceFile::open(const Bundle& bundle, const std::string& name, InterfaceFileRef& out, std::string* error) {
    struct stat st {};
    std::string path = bundle.resourcePath(name + ".xml", &st);
    if (path.empty()) {
        setError(error, bundle.resourcesPath() + "/" + name + ".xml: no such interface file");
        return fnfErr;
    }
    const long long modified = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    auto& cache = parsedResources();
    if (auto it = cache.find(path); it != cache.end() && it->second.device == st.st_dev &&
                                    it->second.inode == st.st_ino && it->second.size == st.st_size &&
                                    it->second.modified == modified) {
        out = it->second.file;
        return noErr;
    }
    // st was filled before this read, so if the file changes in between, the entry carries the
    // older stamp and the next open normally parses it again.
    OSStatus status = openFile(path, out, error);
    // Failures are not cached, so a broken file is read again on each open; a stale entry under
    // the same path is replaced.
    if (status == noErr) cache.insert_or_assign(path, ParsedResource{st.st_dev, st.st_ino, st.st_size, modified, out});
    return status;
}

std::vector<std::string> InterfaceFile::windowNames() const {
    std::vector<std::string> names;
    for (const auto& w : windows_) names.push_back(*w.attr("name"));
    return names;
}

// Builds a fresh window on each call, so callers never share controls. An unknown name gives
// errInterfaceFile, the same status as a failed build.
OSStatus InterfaceFile::buildWindow(const std::string& windowName, std::unique_ptr<Window>& out, std::string* error) const {
    for (const auto& w : windows_) {
        if (*w.attr("name") != windowName) continue;
        std::string problem;
        Builder b{label_, problem, {}};
        if (!b.buildWindow(w, out)) {
            setError(error, problem);
            return errInterfaceFile;
        }
        return noErr;
    }
    setError(error, label_ + ": no window \"" + windowName + "\"");
    return errInterfaceFile;
}

// The application takes ownership, and out is a plain pointer to the adopted window; on failure
// out is not touched.
OSStatus InterfaceFile::createWindow(const std::string& windowName, Window*& out, std::string* error) const {
    std::unique_ptr<Window> w;
    if (OSStatus st = buildWindow(windowName, w, error); st != noErr) return st;
    out = Application::shared().adoptWindow(std::move(w));
    return noErr;
}

}  // namespace ard::ui
