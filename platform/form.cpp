/*
 * Keeps a tree of controls and draws it onto off-screen surfaces, one for each windowed control. A
 * control without a window draws on the surface of its nearest windowed ancestor, its host.
 * Changes only mark a rectangle of the host as dirty; PaintPending later turns the mark into a
 * PaintArea pass, which runs the control's own painting first and then its graphic children from
 * bottom to top. A Form is meant as the root of such a tree: it adds the frame, holds the one
 * focus pointer for all its controls, and passes keys and text to the focused one. Parent and
 * child refer to each other by plain pointers, so construction and destruction must keep both ends
 * in step.
 */
#include "platform/form.h"

#include <algorithm>

#include "platform/app.h"
#include "platform/controls.h"
#include "platform/screen.h"

namespace plat {

// ---------------------------------------------------------------- Control

Control::Control(Control* parent) : parent_(parent) {
    // The new control goes last in children_, which is the top of the stacking order, because
    // painting walks the list from front to back.
    if (parent_) {
        parent_->children_.push_back(this);
        font_ = parent_->GetFont();
    }
}

// Copies the parent's font before the flag is cleared, so the control looks the same at the moment
// it stops following. Once the font is its own, further calls do nothing and changes made to font_
// survive.
void Control::TakeOwnFont() {
    if (!parentFont_) return;
    if (parent_) font_ = parent_->GetFont();
    parentFont_ = false;
}

void Control::SetParentFont(bool follow) {
    if (follow == ParentFont()) return;
    if (!follow) {
        TakeOwnFont();
        return;
    }
    // Only this direction can change the look: leaving the parent's font copies it first, so that
    // branch needs no repaint.
    parentFont_ = true;
    FontChanged();
    Invalidate();
    ParentFontChanged();
}

// Descends only through controls that follow their parent. A child with its own font ends the walk
// on its branch, since whatever inherits from that child sees no change.
void Control::ParentFontChanged() {
    for (Control* c : children_) {
        if (!c->ParentFont()) continue;
        c->FontChanged();
        c->Invalidate();
        c->ParentFontChanged();
    }
}

Control::~Control() {
    // Owned children first: they unlink themselves from children_.
    owned_.clear();
    // Children still listed here are not owned and may outlive this control. Without the null
    // their own destructors would reach into a freed parent.
    for (Control* c : children_) c->parent_ = nullptr;
    children_.clear();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        // The search starts at the parent. When the form itself is being destroyed, its Form part
        // is already gone and the cast gives null, so focused_ is not touched. Otherwise the
        // pointer is cleared directly, because SetFocusedControl would call FocusChanged on a
        // half-destroyed control.
        Form* f = parent_->GetForm();
        if (f && f->focused_ == this) f->focused_ = nullptr;
        if (parent_->Showing()) parent_->Invalidate();
    }
    App().ControlDestroyed(this);
}

// Gives null when the topmost control is not a form, so callers have to test the result.
Form* Control::GetForm() {
    Control* c = this;
    while (c->parent_) c = c->parent_;
    return dynamic_cast<Form*>(c);
}

// Negative sizes become 0, and unchanged bounds return early without a repaint. A visible graphic
// control marks its host twice, at the old place and at the new one.
void Control::SetBounds(int left, int top, int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    // The old place must be repainted too.
    if (!IsWindowed() && parent_ && visible_) Invalidate();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (IsWindowed()) {
        // A windowed control has its own surface, so the whole of it is marked. dirty_ is set
        // outright instead of merged, because a pending rectangle may belong to the old size.
        needsPaint_ = true;
        dirty_ = Bounds(0, 0, width_, height_);
        if (parent_) App().MarkScreenDirty();
    }
    Invalidate();
}

void Control::SetVisible(bool v) {
    if (v == visible_) return;
    if (!v) Invalidate();  // the area it covered
    visible_ = v;
    if (v) Invalidate();
    if (!v) {
        // Only a control that is itself focused loses the focus. If a parent is hidden, focused_
        // may still point to a control inside it, which is why the dispatch methods test Showing()
        // before using it.
        Form* f = GetForm();
        if (f && f->focused_ && (f->focused_ == this)) f->focused_ = nullptr;
    }
    App().MarkScreenDirty();
}

bool Control::Showing() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

void Control::SetEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    Invalidate();
}

bool Control::EnabledInTree() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

// Stops before the root, unlike EnabledInTree, so a disabled form does not by itself make its
// controls look disabled. A control without a parent gives true.
bool Control::LooksEnabled() const {
    for (const Control* c = this; c && c->parent_; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

void Control::SetCaption(const std::string& text) {
    if (text == caption_) return;
    caption_ = text;
    Invalidate();
}

// A windowed control is its own host. The result is null while no ancestor has a window, and
// painting requests are then dropped.
Control* Control::Host() {
    Control* c = this;
    while (c && !c->IsWindowed()) c = c->parent_;
    return c;
}

// Adds up positions and client offsets as far as the host, but not the host's own position, since
// its surface begins at its corner. A control at (5, 5) directly on a bordered form lies at (8,
// 26), because the client area starts at (3, 21).
Rect Control::RectInHost() {
    if (IsWindowed()) return Bounds(0, 0, width_, height_);
    int x = left_, y = top_;
    Control* c = parent_;
    while (c && !c->IsWindowed()) {
        const Point o = c->ClientOffset();
        x += c->left_ + o.x;
        y += c->top_ + o.y;
        c = c->parent_;
    }
    if (c) {
        const Point o = c->ClientOffset();
        x += o.x;
        y += o.y;
    }
    return Bounds(x, y, width_, height_);
}

// Takes surface coordinates, which for a form include the frame. Parts outside the control are cut
// off, and a rectangle that is empty after that leaves no mark.
void Control::InvalidateRect(const Rect& r) {
    const Rect all = Bounds(0, 0, width_, height_);
    const Rect clipped = r.Intersect(all);
    if (clipped.Empty()) return;
    // Changes made by a paint handler to what this pass still paints need no second pass.
    if (painting_ && clipped.Intersect(paintArea_) == clipped) return;
    if (!needsPaint_) {
        dirty_ = clipped;
    } else {
        // One bounding rectangle holds all pending changes. Marks covering columns 10 to 30 and 50
        // to 70 become 10 to 70, so the gap between them is painted again too.
        dirty_ = {std::min(dirty_.left, clipped.left), std::min(dirty_.top, clipped.top),
                  std::max(dirty_.right, clipped.right), std::max(dirty_.bottom, clipped.bottom)};
    }
    needsPaint_ = true;
}

void Control::Invalidate() {
    Control* h = Host();
    if (!h) return;
    if (h == this) InvalidateRect(Bounds(0, 0, width_, height_));
    else h->InvalidateRect(RectInHost());
}

// Paints what is already marked on the host, and marks nothing new itself.
void Control::Update() {
    Control* h = Host();
    if (h && h->Showing()) h->PaintPending();
}

void Control::Repaint() {
    Control* h = Host();
    if (!h) return;
    if (!Showing()) return;
    if (h == this) {
        InvalidateRect(Bounds(0, 0, width_, height_));
        PaintPending();
    } else if (IsOpaque()) {
        // Covers its whole rectangle: it can paint itself without its parent.
        const Rect r = RectInHost();
        // Must come before paintCanvas_ is used, since the first call creates it. A surface made
        // here is marked dirty as a whole, so the rest of the host still gets painted later.
        h->EnsureSurface();
        Canvas& c = *h->paintCanvas_;
        c.SetOrigin(r.left, r.top);
        c.SetDeviceClip(r);
        App().Guard([&] { Paint(c); });
    } else {
        // The background may show through this control, so the host paints the rectangle from the
        // bottom up.
        h->InvalidateRect(RectInHost());
        h->PaintPending();
    }
    App().MarkScreenDirty();
    App().Present();
}

void Control::BringToFront() {
    // A form without a parent has no siblings here; its place among the windows is kept by the
    // application.
    if (auto* f = dynamic_cast<Form*>(this); f && !parent_) {
        App().BringToFront(f);
        return;
    }
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    sib.push_back(this);
    Invalidate();
    App().MarkScreenDirty();
}

void Control::SendToBack() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The front of the list is painted first, so every sibling that overlaps this control covers
    // it.
    sib.insert(sib.begin(), this);
    Invalidate();
    App().MarkScreenDirty();
}

// Gives the outer corner in screen coordinates; unlike RectInHost it goes on to the root and adds
// the root's position. A control at (5, 5) on a bordered form at (100, 50) gives (108, 76).
Point Control::ScreenOrigin() const {
    int x = left_, y = top_;
    for (const Control* c = parent_; c; c = c->parent_) {
        const Point o = c->ClientOffset();
        x += c->left_ + o.x;
        y += c->top_ + o.y;
    }
    return {x, y};
}

Point Control::ScreenToClient(Point p) const {
    const Point o = ScreenOrigin();
    return {p.x - o.x, p.y - o.y};
}

bool Control::Focused() const {
    const Control* c = this;
    while (c->parent_) c = c->parent_;
    auto* f = dynamic_cast<const Form*>(c);
    return f && f->FocusedControl() == this;
}

void Control::SetFocus() {
    if (Form* f = GetForm()) f->SetFocusedControl(this);
}

void Control::Click() {
    if (onClick) onClick();
}

void Control::Paint(Canvas&) {}

void Control::MouseDown(MouseButton b, ShiftState s, int x, int y) {
    if (onMouseDown) onMouseDown(b, s, x, y);
}
void Control::MouseUp(MouseButton b, ShiftState s, int x, int y) {
    if (onMouseUp) onMouseUp(b, s, x, y);
}
void Control::MouseMove(ShiftState s, int x, int y) {
    if (onMouseMove) onMouseMove(s, x, y);
}
void Control::MouseWheel(int delta, ShiftState s) {
    // Unused wheel turns go up to a parent that scrolls.
    if (parent_) parent_->MouseWheel(delta, s);
}
void Control::MouseEnter() {
    if (onMouseEnter) onMouseEnter();
}
void Control::MouseLeave() {
    if (onMouseLeave) onMouseLeave();
}
void Control::DblClick() {
    if (onDblClick) onDblClick();
}
// False means the key was not used, which lets DispatchKey go on to the default and cancel buttons
// and to Tab.
bool Control::KeyDown(KeyCode&, ShiftState) { return false; }
void Control::TextInput(const std::string&) {}

// A surface is at least 1 by 1, even for a control of size 0. Creating or resizing it marks
// everything dirty. A resize keeps the same Bitmap object, so canvases made for it still match the
// target test in ControlCanvas.
void Control::EnsureSurface() {
    if (!surface_) {
        surface_ = std::make_unique<Bitmap>(std::max(1, width_), std::max(1, height_), color_);
        paintCanvas_ = std::make_unique<Canvas>(*surface_);
        needsPaint_ = true;
        dirty_ = Bounds(0, 0, width_, height_);
    } else if (surface_->Width() != std::max(1, width_) || surface_->Height() != std::max(1, height_)) {
        surface_->SetSize(std::max(1, width_), std::max(1, height_));
        needsPaint_ = true;
        dirty_ = Bounds(0, 0, width_, height_);
    }
}

// The canvas stays in the caller's slot, so pen, brush and font settings last from one call to the
// next. Origin and clip are set again on each call that finds a host, because the control may have
// moved.
Canvas& Control::ControlCanvas(std::unique_ptr<Canvas>& slot) {
    Control* h = Host();
    if (!h) {
        // Not on any window yet: a scratch surface of its own keeps drawing harmless.
        EnsureSurface();
        if (!slot) slot = std::make_unique<Canvas>(*surface_);
        return *slot;
    }
    h->EnsureSurface();
    // The host's bitmap can be replaced, for example when a form is hidden and shown again. The
    // canvas is then rebuilt on the new one and takes over the old settings; a first canvas starts
    // with the control's font.
    if (!slot || &slot->Target() != h->surface_.get()) {
        auto fresh = std::make_unique<Canvas>(*h->surface_);
        if (slot) {
            fresh->pen = slot->pen;
            fresh->brush = slot->brush;
            fresh->font = slot->font;
        } else {
            fresh->font = GetFont();
        }
        slot = std::move(fresh);
    }
    Rect r = RectInHost();
    // Graphic controls are clipped to their parents' client areas as well.
    for (Control* c = parent_; c && c != h; c = c->parent_) {
        const Rect pr = c->RectInHost();
        const Point o = c->ClientOffset();
        r = r.Intersect(Bounds(pr.left + o.x, pr.top + o.y, c->ClientWidth(), c->ClientHeight()));
    }
    // During a paint pass, drawing stays inside the part being painted, so it cannot spill over
    // areas the pass leaves alone.
    if (h->painting_) r = r.Intersect(h->paintClip_);
    // The origin comes from the uncut rectangle, so (0, 0) remains the control's corner even when
    // the clip has removed its left or top part.
    slot->SetOrigin(RectInHost().left, RectInHost().top);
    slot->SetDeviceClip(r);
    // Marked in advance, since the drawing happens after the return.
    App().MarkScreenDirty();
    return *slot;
}

void Control::PaintArea(const Rect& surfaceRect) {
    EnsureSurface();
    // The caller passes dirty_ by reference, and handlers may change it while they run. The pass
    // therefore works on this copy.
    const Rect area = surfaceRect.Intersect(Bounds(0, 0, width_, height_));
    if (area.Empty()) return;
    painting_ = true;
    // paintClip_ narrows to each child in turn and limits what handlers draw. paintArea_ stays the
    // same for the whole pass, and InvalidateRect uses it to tell which changes are already being
    // painted.
    paintClip_ = area;
    paintArea_ = area;
    Canvas& c = *paintCanvas_;
    c.SetOrigin(0, 0);
    c.SetDeviceClip(area);
    c.pen = Pen{};
    c.brush = Brush{};
    c.font = GetFont();
    App().Guard([&] { Paint(c); });
    App().Guard([&] { PaintEvent(); });
    // Graphic children, bottom first, in their parents' client areas.
    std::function<void(Control*)> paintChildren = [&](Control* parent) {
        // Iterates over a copy, because a paint handler that adds or reorders controls would
        // invalidate the iterators of children_.
        for (Control* ch : std::vector<Control*>(parent->children_)) {
            if (!ch->visible_ || ch->IsWindowed()) continue;
            Rect r = ch->RectInHost();
            const Rect pr = parent->RectInHost();
            const Point po = parent->ClientOffset();
            const Rect client = parent == this ? Bounds(po.x, po.y, ClientWidth(), ClientHeight())
                                               : Bounds(pr.left + po.x, pr.top + po.y, parent->ClientWidth(),
                                                        parent->ClientHeight());
            const Rect clip = r.Intersect(client).Intersect(area);
            // Skips the child together with everything below it.
            if (clip.Empty()) continue;
            c.SetOrigin(r.left, r.top);
            c.SetDeviceClip(clip);
            // Each child starts from a default pen and brush and its own font, so settings left by
            // the control painted before do not carry over.
            c.pen = Pen{};
            c.brush = Brush{};
            c.font = ch->GetFont();
            paintClip_ = clip;
            App().Guard([&] { ch->Paint(c); });
            paintChildren(ch);
        }
    };
    paintChildren(this);
    painting_ = false;
    App().MarkScreenDirty();
}

void Control::PaintPending() {
    if (!visible_) return;
    if (IsWindowed()) {
        EnsureSurface();
        if (needsPaint_) {
            // Cleared first: a failing paint handler is reported once, not on every turn.
            needsPaint_ = false;
            // A handler may mark an area outside this pass and so set needsPaint_ again. That mark
            // remains for the next call; clearing the flag after the pass would lose it.
            PaintArea(dirty_);
        }
    }
    // Graphic children were painted as part of the host's surface, so only windowed ones are
    // visited here, each with its own pending mark.
    for (Control* ch : std::vector<Control*>(children_))
        if (ch->IsWindowed() && ch->visible_) ch->PaintPending();
}

WinControl::WinControl(Control* parent) : Control(parent) {}

// ---------------------------------------------------------------- Form

namespace {
// In pixels: the border on each side, and the title bar below the top border. A bordered form of
// 320 by 240 has a client area of 314 by 216.
constexpr int kFrame = 3;
constexpr int kTitle = 18;
}  // namespace

Form::Form() : WinControl(nullptr) {
    visible_ = false;
    width_ = 320;
    height_ = 240;
    font_.name = "MS Sans Serif";
    App().FormCreated(this);
}

// The application is told before the base class destructor begins to take the controls apart.
Form::~Form() {
    App().FormDestroyed(this);
}

bool Form::Active() const { return App().ActiveForm() == this; }

Point Form::ClientOffset() const {
    if (borderStyle == BorderStyle::None) return {0, 0};
    return {kFrame, kFrame + kTitle};
}

int Form::ClientWidth() const {
    return borderStyle == BorderStyle::None ? width_ : std::max(0, width_ - 2 * kFrame);
}
int Form::ClientHeight() const {
    return borderStyle == BorderStyle::None ? height_ : std::max(0, height_ - 2 * kFrame - kTitle);
}

// The reverse of ClientWidth and ClientHeight: 314 by 216 gives a bordered form of 320 by 240. It
// uses the border style at the time of the call, so set that first.
void Form::SetClientSize(int w, int h) {
    if (borderStyle == BorderStyle::None) SetSize(w, h);
    else SetSize(w + 2 * kFrame, h + 2 * kFrame + kTitle);
}

void Form::SetWindowState(WindowState s) {
    windowState_ = s;
    // A hidden form only records the state; Show applies it.
    if (visible_) ApplyPlacement();
}

// Maximized takes precedence over the position setting. Centering uses the outer size, frame
// included, and in the remaining cases the bounds stay as they are.
void Form::ApplyPlacement() {
    if (windowState_ == WindowState::Maximized) {
        SetBounds(0, 0, kScreenWidth, kScreenHeight);
    } else if (position == FormPosition::ScreenCenter) {
        SetBounds((kScreenWidth - width_) / 2, (kScreenHeight - height_) / 2, width_, height_);
    }
}

// Uses the bitmap's own canvas instead of paintCanvas_, so drawing from a handler does not disturb
// the pen, origin or clip of a running paint pass. (0, 0) is the corner of the client area, and
// the frame is clipped away.
Canvas& Form::GetCanvas() {
    EnsureSurface();
    Canvas& c = surface_->Canvas();
    const Point o = ClientOffset();
    c.SetOrigin(o.x, o.y);
    Rect clip = Bounds(o.x, o.y, ClientWidth(), ClientHeight());
    if (painting_) clip = clip.Intersect(paintClip_);
    c.SetDeviceClip(clip);
    App().MarkScreenDirty();
    return c;
}

void Form::SetVisible(bool v) {
    if (v) Show();
    else Hide();
}

void Form::Show() {
    // A form that is already visible is only raised; onShow does not run again.
    if (visible_) {
        App().BringToFront(this);
        return;
    }
    visible_ = true;
    // Placement comes before the surface, which is then created at its final size.
    ApplyPlacement();
    EnsureSurface();
    InvalidateRect(Bounds(0, 0, width_, height_));
    App().FormShown(this);
    App().Guard([&] {
        if (onShow) onShow();
    });
    // onShow may have hidden the form again or chosen a focus, so both are tested afresh.
    if (visible_ && enabled_) App().Activate(this);
    // The first control that takes the focus gets it.
    if (visible_ && !focused_) FocusNext(false);
}

void Form::Hide() {
    if (!visible_) return;
    visible_ = false;
    App().Guard([&] {
        if (onHide) onHide();
    });
    App().FormHidden(this, true);
    // A hidden window keeps no picture of itself (Show paints it whole again):
    // the game's full-screen windows would otherwise hold one each.
    if (!visible_ && !painting_) {
        // The painting_ test matters when a paint handler hides its own form, since PaintArea
        // still holds a reference to this canvas. The canvas goes before the surface it draws on.
        paintCanvas_.reset();
        surface_.reset();
    }
}

// For a modal form this only sets a result, keeping one already chosen, and onClose is not called.
// Otherwise onClose may answer None to keep the form open; any other action hides it, and closing
// the main form ends the application.
void Form::Close() {
    if (modalDepth_ > 0) {
        if (modalResult_ == mrNone) modalResult_ = mrCancel;
        return;
    }
    CloseAction action = CloseAction::Hide;
    App().Guard([&] {
        if (onClose) onClose(action);
    });
    if (action == CloseAction::None) return;
    Hide();
    if (App().MainForm() == this) App().Terminate();
}

ModalResult Form::ShowModal() {
    App().RunModal(this);
    return modalResult_;
}

// Null removes the focus. focused_ changes before either control is notified, so Focused() already
// gives the new answer inside FocusChanged. Visibility and CanFocus are not tested here.
void Form::SetFocusedControl(Control* c) {
    if (c == focused_) return;
    Control* old = focused_;
    focused_ = c;
    if (old) old->FocusChanged(false);
    if (c) c->FocusChanged(true);
    App().UpdateTextInput();
}

// The order is that of the tree, each parent before its children and siblings as listed in
// children_, so BringToFront and SendToBack also change the Tab order. Hidden or disabled controls
// are left out with everything inside them.
void Form::FocusNext(bool backwards) {
    std::vector<Control*> order;
    std::function<void(Control*)> collect = [&](Control* p) {
        for (Control* ch : p->children_) {
            if (!ch->visible_ || !ch->enabled_) continue;
            if (ch->CanFocus()) order.push_back(ch);
            collect(ch);
        }
    };
    collect(this);
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), focused_);
    std::size_t i = 0;
    if (it == order.end()) {
        i = backwards ? order.size() - 1 : 0;
    } else {
        const std::size_t cur = static_cast<std::size_t>(it - order.begin());
        // Wraps at both ends: with three controls, going back from 0 gives (0 + 3 - 1) % 3 = 2,
        // and forward from 2 gives 0. Adding the size first keeps the unsigned value from going
        // below zero.
        i = backwards ? (cur + order.size() - 1) % order.size() : (cur + 1) % order.size();
    }
    SetFocusedControl(order[i]);
}

void Form::Paint(Canvas& c) {
    const Rect all = Bounds(0, 0, width_, height_);
    if (borderStyle == BorderStyle::None) {
        look::FillRect(c, all, color_);
        return;
    }
    look::FillRect(c, all, clBtnFace);
    look::RaisedBevel(c, all);
    // Title bar: a gradient from dark to light, as the desktops of the day drew it.
    const Rect bar = Bounds(kFrame, kFrame, width_ - 2 * kFrame, kTitle);
    const bool act = Active();
    const Color from = act ? clActiveCaption : clInactiveCaption;
    const Color to = act ? MakeColor(0x10, 0x84, 0xD0) : MakeColor(0xC0, 0xC0, 0xC0);
    for (int x = bar.left; x < bar.right; ++x) {
        // t runs from 0 to 256, so the last column gets exactly the end color: on a bar 314 wide,
        // 313 * 256 / 313 = 256. The width test avoids dividing by zero on a bar of one pixel.
        const int t = bar.Width() > 1 ? (x - bar.left) * 256 / (bar.Width() - 1) : 0;
        const Color col = MakeColor(RedOf(from) + (RedOf(to) - RedOf(from)) * t / 256,
                                    GreenOf(from) + (GreenOf(to) - GreenOf(from)) * t / 256,
                                    BlueOf(from) + (BlueOf(to) - BlueOf(from)) * t / 256);
        look::FillRect(c, Rect{x, bar.top, x + 1, bar.bottom}, col);
    }
    // Name, size, style and color are all replaced, so the caption does not take its look from the
    // font set for the form's controls.
    plat::Font tf = GetFont();
    tf.name = "MS Sans Serif";
    tf.SetSize(8);
    tf.bold = true;
    tf.italic = tf.underline = tf.strikeOut = false;
    tf.color = act ? clCaptionText : clSilver;
    c.font = tf;
    c.brush.style = BrushStyle::Clear;
    c.TextRect(Rect{bar.left + 4, bar.top, bar.right - 22, bar.bottom}, bar.left + 4,
               bar.top + (kTitle - c.TextHeight("Ag")) / 2, caption_);
    // Close box.
    const Rect box = Bounds(bar.right - 18, bar.top + 2, 16, 14);
    // MouseDown tests for this same rectangle with numbers of its own, so the two must change
    // together.
    look::FillRect(c, box, clBtnFace);
    look::RaisedBevel(c, box);
    // Draws both strokes of the cross, two pixels wide. They start at columns 4 and 10, meet at 7
    // in the fourth row and end with their sides exchanged.
    for (int i = 0; i < 7; ++i) {
        look::FillRect(c, Bounds(box.left + 4 + i, box.top + 3 + i, 2, 1), clBlack);
        look::FillRect(c, Bounds(box.left + 10 - i, box.top + 3 + i, 2, 1), clBlack);
    }
    look::FillRect(c, Bounds(kFrame, kFrame + kTitle, ClientWidth(), ClientHeight()), color_);
}

void Form::MouseDown(MouseButton b, ShiftState s, int x, int y) {
    if (borderStyle != BorderStyle::None && b == MouseButton::Left) {
        // The close box of the title bar asks the form to close, as Alt+F4 would.
        const int sx = x + kFrame, sy = y + kFrame + kTitle;
        // x and y count from the client area, so a click on the title bar has a negative y until
        // the offsets are added. On a form 320 wide the box covers x 299 to 314 and y 5 to 18.
        if (sy >= kFrame + 2 && sy < kFrame + 16 && sx >= width_ - kFrame - 18 && sx < width_ - kFrame - 2) {
            App().PostCloseRequest(this);
            return;
        }
    }
    Control::MouseDown(b, s, x, y);
}

bool Form::KeyDown(KeyCode&, ShiftState) { return false; }

namespace {
// Searches depth first and returns the first match, or null. A hidden or disabled control hides
// its whole subtree from the search.
Control* FindButton(Control* root, bool wantDefault) {
    for (Control* ch : root->Children()) {
        if (!ch->Visible() || !ch->Enabled()) continue;
        if (auto* b = dynamic_cast<Button*>(ch)) {
            if (wantDefault ? b->isDefault : b->cancel) return b;
        }
        if (Control* inner = FindButton(ch, wantDefault)) return inner;
    }
    return nullptr;
}
}  // namespace

// Handlers receive k by reference and can set it to 0 to use up the key. The form's handler comes
// first if keyPreview is set or no control can take the key, then the focused control, and last
// the keys with a general meaning.
void Form::DispatchKey(KeyCode k, ShiftState s) {
    Control* target = focused_;
    if (target && (!target->Showing() || !target->EnabledInTree())) target = nullptr;
    if (keyPreview || !target) {
        if (onKeyDown) onKeyDown(k, s);
        if (k == 0) return;
    }
    if (target) {
        // A focused control's own handler, then its built-in keys.
        if (auto* e = dynamic_cast<Edit*>(target); e && e->onKeyDown) {
            e->onKeyDown(k, s);
            if (k == 0) return;
        }
        if (target->KeyDown(k, s)) return;
        if (k == 0) return;
    }
    if (k == key::Return && !(s & (ssAlt | ssCtrl))) {
        // When a button has the focus, Return does not click the default button in its place.
        Control* def = dynamic_cast<Button*>(target) ? nullptr : FindButton(this, true);
        if (def) {
            def->Click();
            return;
        }
    }
    if (k == key::Escape) {
        if (Control* can = FindButton(this, false)) {
            can->Click();
            return;
        }
    }
    if (k == key::Tab && !(s & (ssAlt | ssCtrl))) {
        // Shift is left out of the test above because it reverses the direction.
        FocusNext((s & ssShift) != 0);
        return;
    }
    // Alt must be the only one of the three modifiers held.
    if (k == key::F4 && (s & (ssAlt | ssShift | ssCtrl)) == ssAlt) {
        // The desktop's own meaning of Alt+F4, after the form has seen the key.
        Close();
    }
}

void Form::DispatchKeyUp(KeyCode k, ShiftState s) {
    if (onKeyUp) onKeyUp(k, s);
}

void Form::DispatchText(const std::string& latin1) {
    Control* target = focused_;
    if (keyPreview && onKeyPress) {
        std::string pass;
        // The handler sees one character at a time and can change it or drop it by setting 0; what
        // is left goes on in one call. If it drops digits, "a1b" arrives as "ab".
        for (char ch : latin1) {
            char c2 = ch;
            onKeyPress(c2);
            if (c2) pass.push_back(c2);
        }
        if (target && target->Showing() && target->EnabledInTree()) target->TextInput(pass);
        return;
    }
    if (target && target->Showing() && target->EnabledInTree()) {
        target->TextInput(latin1);
    } else if (onKeyPress) {
        // No control can take the text, so the form's handler only observes it and its changes to
        // c2 go nowhere.
        for (char ch : latin1) {
            char c2 = ch;
            onKeyPress(c2);
        }
    }
}

}  // namespace plat
