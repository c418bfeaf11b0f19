/*
 * Implements the control tree: creating controls by kind, changing their state, drawing them off
 * screen and moving them between parents. Setters store the new state first and then notify, which
 * reaches the observer only from a registered window. Drawing is lazy: redraw marks the control,
 * and display sends the draw event into its surface when the drawing is next needed. Adopting,
 * embedding and disposing keep the parent link, the window pointer and the ownership in step, so a
 * control should change place only through them.
 */
#include "platform/ui/Control.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <array>
#include <map>

#include "platform/graphics/TextMetrics.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlKinds.h"
#include "platform/ui/InterfaceNode.h"
#include "platform/ui/ModelObserver.h"
#include "platform/ui/Window.h"

namespace ard::ui {

namespace {

// The size must match the number of entries: a spare slot would hold a null name, which the
// comparison in controlKindFromName cannot take.
constexpr std::array<std::pair<ControlKind, const char*>, 22> kKindNames{{
    {ControlKind::Root, "root"},
    {ControlKind::UserPane, "userPane"},
    {ControlKind::PushButton, "pushButton"},
    {ControlKind::BevelButton, "bevelButton"},
    {ControlKind::PopupButton, "popupButton"},
    {ControlKind::CheckBox, "checkBox"},
    {ControlKind::RadioButton, "radioButton"},
    {ControlKind::RadioGroup, "radioGroup"},
    {ControlKind::StaticText, "staticText"},
    {ControlKind::EditText, "editText"},
    {ControlKind::ComboBox, "comboBox"},
    {ControlKind::LittleArrows, "littleArrows"},
    {ControlKind::Slider, "slider"},
    {ControlKind::DataBrowser, "dataBrowser"},
    {ControlKind::TabControl, "tabControl"},
    {ControlKind::GroupBox, "groupBox"},
    {ControlKind::ImageView, "imageView"},
    {ControlKind::ScrollingTextView, "scrollingTextView"},
    {ControlKind::Separator, "separator"},
    {ControlKind::ColorWell, "colorWell"},
    {ControlKind::TimeField, "timeField"},
    {ControlKind::SearchField, "searchField"},
}};

// Built on first use, because the control classes register from static initialisers in other
// files, which may run before those of this one.
std::map<ControlKind, ControlFactory>& registry() {
    static std::map<ControlKind, ControlFactory> r;
    return r;
}

void redrawTree(Control& c) {
    if (!c.isEffectivelyVisible()) return;
    c.redraw();
    for (const auto& child : c.children()) redrawTree(*child);
}

// Parents are reported before their children when added and after them when removed, so the
// observer never holds a child without its parent. A removal must be reported while the window
// pointer is still set, or nothing is sent.
void notifyTree(Control& c, bool added) {
    auto* o = modelObserver();
    if (!o || !c.window() || !c.window()->registered()) return;
    if (added) o->controlAdded(c);
    for (const auto& child : c.children()) notifyTree(*child, added);
    if (!added) o->controlRemoved(c);
}

}  // namespace

// A later registration for the same kind replaces the earlier one. The result is there so that a
// static variable can be initialised with the call.
bool registerControlKind(ControlKind kind, ControlFactory factory) {
    registry()[kind] = std::move(factory);
    return true;
}

const char* controlKindName(ControlKind kind) {
    for (const auto& [k, n] : kKindNames)
        if (k == kind) return n;
    return "unknown";
}

// "root" is refused like an unknown name, and kind is then left unchanged.
bool controlKindFromName(std::string_view name, ControlKind& kind) {
    for (const auto& [k, n] : kKindNames)
        if (name == n && k != ControlKind::Root) {
            kind = k;
            return true;
        }
    return false;
}

// A kind without a registered class becomes a plain Control that carries that kind.
std::unique_ptr<Control> makeControl(ControlKind kind) {
    auto it = registry().find(kind);
    if (it != registry().end()) return it->second();
    return std::make_unique<Control>(kind);
}

Control::Control(ControlKind kind) : kind_(kind), surface_(nullptr), retainedContext_(nullptr) {}

Control::~Control() {
    children_.clear();  // children first: their cleanups may still look at their parent
    // The derived part of the object is already gone when these cleanups run, so they can rely
    // only on what Control itself holds.
    for (auto& [key, p] : properties_)
        if (p.cleanup) p.cleanup(p.value);
}

const char* Control::kindName() const { return controlKindName(kind_); }

Control* Control::child(int index) const {
    return index >= 0 && index < childCount() ? children_[std::size_t(index)].get() : nullptr;
}

// A control is not its own ancestor, which is why embedControl tests for that case separately.
bool Control::isAncestorOf(const Control& other) const {
    for (const Control* p = other.parent_; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

bool Control::canEmbed() const {
    switch (kind_) {
    case ControlKind::Root:
    case ControlKind::UserPane:
    case ControlKind::GroupBox:
    case ControlKind::TabControl:
    case ControlKind::RadioGroup:
        return true;
    default:
        return false;
    }
}

// Changes made before the control reaches a registered window are kept but not reported.
void Control::notify(ControlChange what) {
    if (!window_ || !window_->registered()) return;
    if (auto* o = modelObserver()) o->controlChanged(*this, what);
}

void Control::setFrame(Rect r) {
    frame_ = r;
    notify(ControlChange::Frame);
}

// Each frame is relative to its parent: a left edge of 10 in a pane at 20, under a root at 0,
// gives 30.
Rect Control::frameInWindow() const {
    Rect r = frame_;
    for (const Control* p = parent_; p; p = p->parent_) r = r.offset(p->frame_.left, p->frame_.top);
    return r;
}

bool Control::isEffectivelyVisible() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

bool Control::isEffectivelyEnabled() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

bool Control::isEffectivelyActive() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->active_) return false;
    return true;
}

void Control::setVisible(bool v, bool draw) {
    if (visible_ == v) return;
    visible_ = v;
    notify(ControlChange::Visible);
    // Runs after visible_ has changed, since redrawTree skips controls that are hidden themselves
    // or through a parent.
    if (v && draw) redrawTree(*this);
}

void Control::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    notify(ControlChange::Enabled);
}

void Control::setActive(bool a) {
    if (active_ == a) return;
    active_ = a;
    notify(ControlChange::Active);
}

void Control::setTitle(std::string t) {
    title_ = std::move(t);
    notify(ControlChange::Title);
}

void Control::setText(std::string t) {
    text_ = std::move(t);
    notify(ControlChange::Text);
}

std::int32_t Control::clampValue(std::int32_t v) const {
    // std::clamp needs ordered bounds, so a maximum below the minimum counts as the minimum: with
    // 5 and 3, each value becomes 5.
    return std::clamp(v, minimum_, std::max(minimum_, maximum_));
}

// Reports even when the value stays the same, unlike setVisible, setEnabled and setActive.
void Control::setValue(std::int32_t v) {
    value_ = clampValue(v);
    notify(ControlChange::Value);
}

void Control::setMinimum(std::int32_t v) {
    minimum_ = v;
    value_ = clampValue(value_);
    notify(ControlChange::Range);
}

void Control::setMaximum(std::int32_t v) {
    maximum_ = v;
    // Lowering the maximum to 5 turns a value of 8 into 5, and raising it again does not bring the
    // 8 back.
    value_ = clampValue(value_);
    notify(ControlChange::Range);
}

void Control::setFontSize(int px) {
    fontSize_ = px;
    notify(ControlChange::Font);
}

void Control::setTextColor(std::optional<RGBColor> color) {
    textColor_ = color;
    notify(ControlChange::Font);
}

void Control::setHelpTag(std::string t) {
    helpTag_ = std::move(t);
    notify(ControlChange::HelpTag);
}

void Control::setMenu(MenuRef m) {
    menu_ = std::move(m);
    value_ = clampValue(value_);
    notify(ControlChange::Menu);
}

void Control::setProperty(FourCC creator, FourCC tag, std::any value, std::function<void(std::any&)> cleanup) {
    auto key = std::make_pair(creator, tag);
    auto it = properties_.find(key);
    if (it != properties_.end()) {
        // The old entry is moved out and erased before its cleanup runs, so the cleanup no longer
        // finds it on the control. The new value is stored only after that.
        Property old = std::move(it->second);
        properties_.erase(it);
        if (old.cleanup) old.cleanup(old.value);
    }
    properties_.emplace(key, Property{std::move(value), std::move(cleanup)});
}

bool Control::hasProperty(FourCC creator, FourCC tag) const { return properties_.count({creator, tag}) != 0; }

OSStatus Control::removeProperty(FourCC creator, FourCC tag) {
    auto it = properties_.find({creator, tag});
    if (it == properties_.end()) return controlPropertyNotFoundErr;
    Property old = std::move(it->second);
    properties_.erase(it);
    if (old.cleanup) old.cleanup(old.value);
    return noErr;
}

// Clears the pixels together with the records of drawn images, document and rectangle, which
// describe only the current drawing.
void Control::eraseDrawing() {
    if (drawContext_) {
        // A draw in progress keeps drawing into its surface: clear that surface instead.
        cairo_save(drawContext_);
        // The clear operator makes the pixels transparent; the save and restore around it give the
        // drawing code its own operator back.
        cairo_set_operator(drawContext_, CAIRO_OPERATOR_CLEAR);
        cairo_paint(drawContext_);
        cairo_restore(drawContext_);
        drawnImages_.clear();
        drawnDocument_.reset();
        drawnRect_.reset();
        return;
    }
    // A cairo context stays tied to the surface it was made for, so the retained one goes before
    // that surface can be replaced.
    retainedContext_.reset();
    // At the screen's density: w x h points are scale times as many pixels each way.
    const int scale = Application::shared().scale();
    // A frame of 100 x 20 points at scale 2 needs 200 x 40 pixels. An empty frame still gets one
    // point each way.
    int w = std::max(1, frame_.width()) * scale, h = std::max(1, frame_.height()) * scale;
    if (surface_ && cairo_image_surface_get_width(surface_.get()) == w && cairo_image_surface_get_height(surface_.get()) == h) {
        // Same size: clearing the pixels is cheaper than a new surface.
        cairo_surface_flush(surface_.get());
        // Cairo requires a flush before its pixels are written directly and a dirty mark
        // afterwards. The stride includes any padding at the end of a row.
        std::memset(cairo_image_surface_get_data(surface_.get()), 0,
                    std::size_t(cairo_image_surface_get_stride(surface_.get())) * std::size_t(h));
        cairo_surface_mark_dirty(surface_.get());
    } else {
        surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        // Lets drawing code work in points: at scale 2, one unit covers two pixels.
        cairo_surface_set_device_scale(surface_.get(), scale, scale);
    }
    drawnImages_.clear();
    drawnDocument_.reset();
    drawnRect_.reset();
}

// Inside a draw event this is the event's own context; otherwise it is one that lasts until the
// next erase, so its state carries over between calls.
cairo_t* Control::drawingContext() {
    if (drawContext_) return drawContext_;
    // A pending draw has to run first, because display erases the surface and would wipe out what
    // the caller is about to draw.
    displayIfNeeded();
    const int scale = Application::shared().scale();
    if (!surface_ || cairo_image_surface_get_width(surface_.get()) != std::max(1, frame_.width()) * scale ||
        cairo_image_surface_get_height(surface_.get()) != std::max(1, frame_.height()) * scale)
        eraseDrawing();
    if (!retainedContext_) retainedContext_.reset(cairo_create(surface_.get()));
    return retainedContext_.get();
}

void Control::recordDrawnImage(std::string name) {
    drawnImages_.push_back(std::move(name));
    notify(ControlChange::Drawing);
}

void Control::recordDrawnDocument(std::shared_ptr<const std::vector<std::uint8_t>> pdf) {
    drawnDocument_ = std::move(pdf);
    notify(ControlChange::Drawing);
}

void Control::redraw() {
    // Without a drawing of its own or a handler for the draw event, nothing could rebuild the
    // picture, so what was drawn through drawingContext is left alone.
    if (!window_ || !isEffectivelyVisible() || !(drawsItself() || routeWants(*this, kEventControlDraw))) return;
    // Only a mark, so several calls before the next display cost one draw.
    needsDisplay_ = true;
    notify(ControlChange::Drawing);
}

void Control::displayIfNeeded() const {
    // The test of drawContext_ keeps a draw handler that asks for the drawing from starting
    // another draw inside its own.
    if (needsDisplay_ && !drawContext_) const_cast<Control*>(this)->display();
}

void Control::display() {
    // Cleared before the event is sent, so a redraw requested by a handler during the draw sets
    // the mark again and is not lost.
    needsDisplay_ = false;
    // The control may have been hidden or lost its drawing handler since it was marked.
    if (!window_ || !isEffectivelyVisible() || !(drawsItself() || routeWants(*this, kEventControlDraw))) return;
    eraseDrawing();
    DrawContext ctx(cairo_create(surface_.get()));
    Event e(kEventControlDraw);
    e.control = this;
    e.window = window_;
    e.context = ctx.get();
    e.drawBounds = Rect::fromSize(0, 0, frame_.width(), frame_.height());
    // While this is set, drawingContext and eraseDrawing called by handlers work on the drawing in
    // progress.
    drawContext_ = ctx.get();
    sendEvent(e, *this, [this](Event& ev) {
        drawContent(ev.context);
        return noErr;
    });
    // Must be reset before ctx is destroyed at the end of the method, or later calls would use a
    // dead context.
    drawContext_ = nullptr;
    cairo_surface_flush(surface_.get());
}

// Sizes come from the title, or from the text for static text; kinds not listed keep their frame
// size.
Size Control::bestSize() const {
    using graphics::measureText;
    auto t = [&](const std::string& s) { return measureText(s, fontSize_); };
    switch (kind_) {
    case ControlKind::PushButton: {
        auto e = t(title_);
        // A title measuring 40 x 13 gives 64 x 20: the height would be 19, but 20 is the least.
        return {e.width + 24, std::max(20, e.height + 6)};
    }
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
        // The box or circle and its gap take 20 pixels before the title.
        auto e = t(title_);
        return {graphics::controlTextWidth(title_, fontSize_) + 20, std::max(18, e.height + 2)};
    }
    case ControlKind::StaticText: {
        auto e = t(text_);
        return {e.width, e.height};
    }
    case ControlKind::GroupBox:
    case ControlKind::BevelButton: {
        auto e = t(title_);
        // Grows to fit the title but never shrinks below the present frame.
        return {std::max(frame_.width(), e.width + 16), std::max(frame_.height(), e.height + 8)};
    }
    default:
        return {frame_.width(), frame_.height()};
    }
}

// Gives the event route its way up: through the parents to the content root, then to the window.
EventTarget* Control::nextTarget() const {
    if (parent_) return parent_;
    return window_;
}

OSStatus Control::standardHit(Event& e) {
    // Buttons and other controls with a command send it when the hit was not handled.
    if (!command_) return eventNotHandledErr;
    Event cmd(kEventCommandProcess);
    cmd.command.id = command_;
    cmd.command.control = this;
    cmd.control = this;
    cmd.window = window_;
    // Starts at this control, so a handler on it sees the command before those further up the
    // route.
    return sendEvent(cmd, *this);
}

bool Control::configure(const InterfaceNode& node, std::string& error) { return true; }

void Control::setWindowRecursive(Window* w) {
    window_ = w;
    for (auto& c : children_) c->setWindowRecursive(w);
}

Control* adoptControl(Control& parent, std::unique_ptr<Control> child);

Control* createControl(Control& parent, ControlKind kind, ControlID id, Rect frame) {
    auto c = makeControl(kind);
    c->setID(id);
    // Set directly, so no frame change is reported; the observer first hears of the control when
    // it is added.
    c->frame_ = frame;
    return adoptControl(parent, std::move(c));
}

// Takes ownership in either case: a child that is refused is destroyed on return.
Control* adoptControl(Control& parent, std::unique_ptr<Control> child) {
    if (!child || !parent.canEmbed()) return nullptr;
    Control* raw = child.get();
    raw->parent_ = &parent;
    raw->setWindowRecursive(parent.window_);
    parent.children_.push_back(std::move(child));
    // Comes last, because notifyTree needs the window pointer and the observer should find the
    // child already in its place.
    notifyTree(*raw, true);
    return raw;
}

// Takes child out of its parent and hands over ownership.
static std::unique_ptr<Control> detach(Control& child) {
    // The caller must make sure that there is a parent. The child's own parent and window pointers
    // are left for the caller to update.
    Control* parent = child.parent();
    auto& siblings = const_cast<std::vector<std::unique_ptr<Control>>&>(parent->children());
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &child; });
    std::unique_ptr<Control> owned = std::move(*it);
    siblings.erase(it);
    return owned;
}

OSStatus embedControl(Control& child, Control& parent) {
    if (!child.parent_) return paramErr;  // the content root is never moved
    // Either case would close the tree into a loop. The checks all come before the first change,
    // so a refused move leaves the tree as it was.
    if (&child == &parent || child.isAncestorOf(parent)) return paramErr;
    if (!parent.canEmbed()) return errControlIsNotEmbedder;
    if (child.parent_ == &parent) return noErr;
    notifyTree(child, false);
    // Done while window_ still names the old window, which has to drop its references to the
    // subtree.
    if (child.window_) child.window_->forgetSubtree(child);
    auto owned = detach(child);
    child.parent_ = nullptr;
    // The child goes to the end of the new parent's list and takes over its window. canEmbed was
    // checked above; a refusal here would destroy the child.
    adoptControl(parent, std::move(owned));
    return noErr;
}

// Null and a control without a parent, such as the content root, are ignored.
void disposeControl(Control* control) {
    if (!control || !control->parent_) return;
    notifyTree(*control, false);
    if (control->window_) control->window_->forgetSubtree(*control);
    auto owned = detach(*control);
    owned->parent_ = nullptr;
    // With no window, the subtree reports no further changes, even if it is kept alive for a
    // while.
    owned->setWindowRecursive(nullptr);
    // During event routing the control may still be in use further along the route, so the scope
    // takes it over; otherwise it is destroyed on return.
    if (DispatchScope::deferring()) DispatchScope::keep(std::move(owned));
}

// Searches depth first, a parent before its children, so with duplicate IDs the first in that
// order is returned.
Control* findControlIn(Control& root, ControlID id) {
    if (root.id() == id) return &root;
    for (const auto& child : root.children())
        if (Control* found = findControlIn(*child, id)) return found;
    return nullptr;
}

}  // namespace ard::ui
