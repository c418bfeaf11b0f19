// Controls of the toolkit model.
//
// A control is owned by its parent (the window's content root at the top); callers hold
// plain Control* as handles, valid until the control or its window is disposed.
// Kinds without state of their own (user pane, push button, static text, group box,
// separator, slider) are plain Controls; every other kind has a file that derives from
// Control and registers itself with ControlKinds.h.
//
// Visible, enabled and active are the control's own flags; the effective states also
// need every ancestor to have them.
#pragma once
#include <cairo.h>

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/CDeleter.h"

#include "platform/ui/ControlID.h"
#include "platform/ui/EventTarget.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Menu.h"

namespace ard::ui {

class Window;
struct InterfaceNode;

enum class ControlKind {
    Root, UserPane, PushButton, BevelButton, PopupButton, CheckBox, RadioButton, RadioGroup,
    StaticText, EditText, ComboBox, LittleArrows, Slider, DataBrowser, TabControl, GroupBox,
    ImageView, ScrollingTextView, Separator, ColorWell, TimeField, SearchField
};

// What changed, for ModelObserver::controlChanged.
enum class ControlChange {
    Frame, Visible, Enabled, Active, Title, Text, Value, Range, Menu, Items, Selection,
    Focus, Drawing, Font, HelpTag, Image, Color, Embedding, Kind
};

inline constexpr OSStatus controlPropertyNotFoundErr = -5603;
inline constexpr OSStatus errControlIsNotEmbedder = -30590;

class Control : public EventTarget {
public:
    explicit Control(ControlKind kind);
    ~Control() override;

    ControlKind kind() const { return kind_; }
    // The name used in interface files ("popupButton").
    const char* kindName() const;

    ControlID id() const { return id_; }
    void setID(ControlID id) { id_ = id; }
    FourCC command() const { return command_; }
    void setCommand(FourCC c) { command_ = c; }

    // Embedding. children() is in embedding order (first embedded first).
    Window* window() const { return window_; }
    Control* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Control>>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    Control* child(int index) const;  // 0-based; nullptr outside
    bool isAncestorOf(const Control& other) const;
    // Kinds that can hold other controls.
    virtual bool canEmbed() const;

    Rect frame() const { return frame_; }
    void setFrame(Rect r);
    void moveBy(int dx, int dy) { setFrame(frame_.offset(dx, dy)); }
    // The frame in window coordinates.
    Rect frameInWindow() const;

    bool visible() const { return visible_; }
    bool isEffectivelyVisible() const;
    // Showing draws the control and its subtree unless draw is false.
    void setVisible(bool visible, bool draw = true);
    bool enabled() const { return enabled_; }
    bool isEffectivelyEnabled() const;
    void setEnabled(bool enabled);
    bool active() const { return active_; }
    bool isEffectivelyActive() const;
    void setActive(bool active);

    const std::string& title() const { return title_; }
    void setTitle(std::string t);
    const std::string& text() const { return text_; }
    virtual void setText(std::string t);

    std::int32_t value() const { return value_; }
    std::int32_t minimum() const { return minimum_; }
    std::int32_t maximum() const { return maximum_; }
    // The value is kept within minimum and maximum (kinds may narrow the range further).
    virtual void setValue(std::int32_t v);
    void setMinimum(std::int32_t v);
    void setMaximum(std::int32_t v);

    int fontSize() const { return fontSize_; }  // pixels; 0 means the default font size
    void setFontSize(int px);
    // The colour of the control's text; none means the front end's default.
    const std::optional<RGBColor>& textColor() const { return textColor_; }
    void setTextColor(std::optional<RGBColor> color);
    const std::string& helpTag() const { return helpTag_; }
    void setHelpTag(std::string t);

    // Attached menu (pop-up buttons, bevel buttons).
    const MenuRef& menu() const { return menu_; }
    void setMenu(MenuRef m);

    // Named properties holding caller data. cleanup runs when the property is replaced,
    // removed or the control goes away.
    void setProperty(FourCC creator, FourCC tag, std::any value, std::function<void(std::any&)> cleanup = {});
    bool hasProperty(FourCC creator, FourCC tag) const;
    // nullptr when absent or of another type.
    template <class T>
    T* property(FourCC creator, FourCC tag) {
        auto it = properties_.find({creator, tag});
        return it == properties_.end() ? nullptr : std::any_cast<T>(&it->second.value);
    }
    template <class T>
    const T* property(FourCC creator, FourCC tag) const {
        return const_cast<Control*>(this)->property<T>(creator, tag);
    }
    // noErr, or controlPropertyNotFoundErr.
    OSStatus removeProperty(FourCC creator, FourCC tag);

    // Drawing. redraw() marks the control as needing display, when it is effectively
    // visible in a window and some handler on its route draws; the draw itself happens
    // when the drawing is looked at (drawing(), drawnImages(), drawingContext()), as a
    // window system draws on demand: a draw event with a Cairo context on an image
    // surface of the control's size. drawing() is that surface (the front end shows it),
    // drawnImages() the image names drawn into it, in order.
    void redraw();
    bool needsDisplay() const { return needsDisplay_; }
    cairo_surface_t* drawing() const {
        displayIfNeeded();
        return surface_.get();
    }
    // The context of the draw in progress, else one on the retained surface.
    cairo_t* drawingContext();
    const std::vector<std::string>& drawnImages() const {
        displayIfNeeded();
        return drawnImages_;
    }
    void recordDrawnImage(std::string name);
    // The PDF document whose page the control drew last (a preview), or nullptr.
    std::shared_ptr<const std::vector<std::uint8_t>> drawnDocument() const {
        displayIfNeeded();
        return drawnDocument_;
    }
    void recordDrawnDocument(std::shared_ptr<const std::vector<std::uint8_t>> pdf);
    // The last rectangle a draw handler reported drawing (a preview's outline), or none.
    const std::optional<Rect>& lastDrawnRect() const {
        displayIfNeeded();
        return drawnRect_;
    }
    void recordDrawnRect(Rect r) { drawnRect_ = r; }
    // Erases the retained drawing (transparent).
    void eraseDrawing();

    // The size that fits the control's content in the default font (ControlMetrics.h).
    virtual Size bestSize() const;

    EventTarget* nextTarget() const override;

    // Kind hooks, called by the event paths of UserInput.cpp and Dispatch.cpp.
    // Standard behaviour of a control hit that no handler stopped.
    virtual OSStatus standardHit(Event& e);
    // What a click does to the control before its hit is sent (a check box toggles, a
    // radio button selects itself); false cancels the click (e.g. a colour well whose
    // picker was cancelled).
    virtual bool track(std::int16_t& part) { return true; }
    // Kinds that draw their own content (image views) do it here, after the handlers.
    virtual bool drawsItself() const { return false; }
    virtual void drawContent(cairo_t* cr) {}
    // Takes typed text (after nobody refused it); true when the content changed.
    virtual bool acceptText(const std::string& typed) { return false; }
    // Reads kind-specific state from an interface-file element; fills error and returns
    // false on bad input.
    virtual bool configure(const InterfaceNode& node, std::string& error);

protected:
    void notify(ControlChange what);
    // Changes the text without announcing it.
    void storeText(std::string t) { text_ = std::move(t); }
    // Clamp a proposed value into the kind's range.
    virtual std::int32_t clampValue(std::int32_t v) const;

private:
    friend class Window;
    void displayIfNeeded() const;
    void display();
    friend OSStatus embedControl(Control& child, Control& parent);
    friend void disposeControl(Control* control);
    friend Control* adoptControl(Control& parent, std::unique_ptr<Control> child);
    friend Control* createControl(Control& parent, ControlKind kind, ControlID id, Rect frame);
    void setWindowRecursive(Window* w);

    struct Property {
        std::any value;
        std::function<void(std::any&)> cleanup;
    };
    using DrawSurface = CHandle<cairo_surface_t, cairo_surface_destroy>;
    using DrawContext = CHandle<cairo_t, cairo_destroy>;

    ControlKind kind_;
    ControlID id_;
    FourCC command_;
    Window* window_ = nullptr;
    Control* parent_ = nullptr;
    std::vector<std::unique_ptr<Control>> children_;
    Rect frame_;
    bool visible_ = true, enabled_ = true, active_ = true;
    std::string title_, text_, helpTag_;
    std::int32_t value_ = 0, minimum_ = 0, maximum_ = 0;
    int fontSize_ = 0;
    std::optional<RGBColor> textColor_;
    MenuRef menu_;
    std::map<std::pair<FourCC, FourCC>, Property> properties_;
    DrawSurface surface_;
    DrawContext retainedContext_;
    cairo_t* drawContext_ = nullptr;  // while a draw event runs
    bool needsDisplay_ = false;
    std::vector<std::string> drawnImages_;
    std::shared_ptr<const std::vector<std::uint8_t>> drawnDocument_;
    std::optional<Rect> drawnRect_;
};

// Makes a control of kind (the right class for the kind), not yet embedded.
std::unique_ptr<Control> makeControl(ControlKind kind);
// Creates a control in parent with the given ID and frame; returns the handle.
Control* createControl(Control& parent, ControlKind kind, ControlID id, Rect frame);
// Embeds a control made by makeControl as the last child of parent; nullptr (and the
// control destroyed) when parent cannot embed.
Control* adoptControl(Control& parent, std::unique_ptr<Control> child);
// Moves child (with its subtree) into parent, possibly in another window; it becomes the
// last child. errControlIsNotEmbedder when parent cannot embed, paramErr when parent is
// child itself or inside it. Focus, default and cancel buttons of the old window that
// lie in the subtree are cleared there.
OSStatus embedControl(Control& child, Control& parent);
// The first control with id in root's subtree (root included, depth first), or nullptr:
// for panes whose IDs repeat those of other panes in the same window.
Control* findControlIn(Control& root, ControlID id);
// Disposes a control and its subtree (deferred while an event is being routed).
void disposeControl(Control* control);

// The interface-file name of a kind and back.
const char* controlKindName(ControlKind kind);
bool controlKindFromName(std::string_view name, ControlKind& kind);

}  // namespace ard::ui
