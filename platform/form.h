#pragma once
// Controls and forms of our own desktop layer. A form is a top-level window
// inside the one game screen; the application (app.h) keeps their z-order,
// which one is active and where input goes.
//
// Windowed controls (forms, panels, buttons, list boxes, grids, ...) keep a
// retained surface of their own; graphic controls (labels, paint boxes,
// images, shapes, speed buttons) draw into the surface of the nearest
// windowed ancestor, so drawing on a paint box's canvas outside a paint event
// stays there until that area is painted again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/font.h"
#include "platform/input.h"

namespace plat {

class Application;
class Form;

using NotifyEvent = std::function<void()>;
using MouseEvent = std::function<void(MouseButton button, ShiftState shift, int x, int y)>;
using MouseMoveEvent = std::function<void(ShiftState shift, int x, int y)>;
using KeyEvent = std::function<void(KeyCode& key, ShiftState shift)>;
using KeyPressEvent = std::function<void(char& ch)>;

enum class Alignment { Left, Right, Center };

// Results of a modal form or message box.
using ModalResult = int;
constexpr ModalResult mrNone = 0;
constexpr ModalResult mrOk = 1;
constexpr ModalResult mrCancel = 2;
constexpr ModalResult mrAbort = 3;
constexpr ModalResult mrRetry = 4;
constexpr ModalResult mrIgnore = 5;
constexpr ModalResult mrYes = 6;
constexpr ModalResult mrNo = 7;

class Control {
public:
    explicit Control(Control* parent);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    // Creates a child that this control owns (dialogs build themselves this way).
    template <class T, class... Args>
    T& Make(Args&&... args) {
        auto p = std::make_unique<T>(this, std::forward<Args>(args)...);
        T& ref = *p;
        owned_.push_back(std::move(p));
        return ref;
    }

    Control* Parent() const { return parent_; }
    // The form this control lies on (itself for a form).
    Form* GetForm();
    const std::vector<Control*>& Children() const { return children_; }

    // Geometry in the parent's client coordinates.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Rect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    virtual void SetBounds(int left, int top, int width, int height);
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    void SetPos(int left, int top) { SetBounds(left, top, width_, height_); }
    void SetSize(int width, int height) { SetBounds(left_, top_, width, height); }
    // Client area size (the whole control unless it has a frame of its own).
    virtual int ClientWidth() const { return width_; }
    virtual int ClientHeight() const { return height_; }

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool v);
    virtual void Show() { SetVisible(true); }
    virtual void Hide() { SetVisible(false); }
    // Visible itself and all its parents (a form: shown).
    bool Showing() const;

    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool e);
    // Enabled itself and all its parents.
    bool EnabledInTree() const;
    // Whether it is drawn enabled: as EnabledInTree, but a form that is itself
    // disabled (under a modal window, say) keeps the look of its controls.
    bool LooksEnabled() const;

    const std::string& Caption() const { return caption_; }
    virtual void SetCaption(const std::string& text);

    // A control takes its parent's font, whenever that is set, until it gets
    // one of its own: through Font() or SetFont. Mutable access marks the
    // control for repainting; SetFont also resizes the controls that follow it.
    plat::Font& Font() {
        TakeOwnFont();
        Invalidate();
        return font_;
    }
    const plat::Font& GetFont() const { return parentFont_ && parent_ ? parent_->GetFont() : font_; }
    void SetFont(const plat::Font& f) {
        TakeOwnFont();
        font_ = f;
        FontChanged();
        Invalidate();
        ParentFontChanged();
    }
    bool ParentFont() const { return parentFont_ && parent_; }
    // Back to the parent's font (true), or keeps the one it shows now (false).
    void SetParentFont(bool follow);
    Color GetColor() const { return color_; }
    void SetColor(Color c) {
        color_ = c;
        Invalidate();
    }

    int tag = 0;
    std::string hint;
    bool showHint = false;
    Cursor cursor = Cursor::Default;

    NotifyEvent onClick;
    NotifyEvent onDblClick;
    MouseEvent onMouseDown;
    MouseEvent onMouseUp;
    MouseMoveEvent onMouseMove;
    // The pointer has come onto the control, or has left it (moved off, onto a
    // form above it, out of the game window, or the form was hidden).
    NotifyEvent onMouseEnter;
    NotifyEvent onMouseLeave;

    // Marks the control for painting at the next turn of the message loop.
    virtual void Invalidate();
    // Paints the control now and shows the screen at once.
    virtual void Repaint();
    void Refresh() { Repaint(); }
    void Update();
    // Last among its siblings: drawn above them, first to get the mouse.
    void BringToFront();
    void SendToBack();

    // Where the control's (0, 0) lies on the game screen.
    Point ScreenOrigin() const;
    Point ScreenToClient(Point p) const;

    // Focus: the control that gets the keys of its form.
    virtual bool CanFocus() const { return false; }
    bool Focused() const;
    void SetFocus();

    // Performs a click as the mouse would (tests, default buttons).
    virtual void Click();

    // The look and the input handling of each kind of control.
    virtual bool IsWindowed() const { return false; }
    // Graphic controls that draw everything they cover repaint themselves alone.
    virtual bool IsOpaque() const { return false; }
    // Whether the control looks different while the left button holds it
    // down: only those are painted again when it is pressed and released.
    virtual bool ShowsPressedState() const { return true; }
    // Paints the control into canvas, whose origin is the control's (0, 0).
    virtual void Paint(Canvas& canvas);
    // The program's own paint handler, run after Paint on the same surface.
    virtual void PaintEvent() {}
    // Offset of the client area inside the control (forms with a frame).
    virtual Point ClientOffset() const { return {0, 0}; }
    virtual void MouseDown(MouseButton b, ShiftState s, int x, int y);
    virtual void MouseUp(MouseButton b, ShiftState s, int x, int y);
    virtual void MouseMove(ShiftState s, int x, int y);
    virtual void MouseWheel(int delta, ShiftState s);
    virtual void DblClick();
    // Returns true when the key was used.
    virtual bool KeyDown(KeyCode& k, ShiftState s);
    virtual void TextInput(const std::string& latin1);
    virtual void FocusChanged(bool /*focused*/) { Invalidate(); }
    virtual void MouseEnter();
    virtual void MouseLeave();
    // Mouse pressed on this control and not yet released (buttons look pressed).
    bool MouseHeld() const { return mouseHeld_; }
    bool MouseInside() const { return mouseInside_; }

    // The windowed control whose surface this control draws into (itself when windowed).
    Control* Host();
    // This control's rectangle in its host's surface.
    Rect RectInHost();

    // Windowed controls: the retained surface and its painting.
    Bitmap* Surface() { return surface_.get(); }
    bool NeedsPaint() const { return needsPaint_; }
    void InvalidateRect(const Rect& surfaceRect);
    // Paints what is invalid of this windowed control and of its windowed children.
    void PaintPending();
    // Paints the given part of the surface now.
    void PaintArea(const Rect& surfaceRect);

protected:
    virtual void FontChanged() {}
    void TakeOwnFont();
    // Tells the children that follow this control's font that it changed.
    void ParentFontChanged();
    // The canvas a control gets for its own drawing by the program: on its host's
    // surface, origin at the control, clipped to it (and to the part being painted).
    Canvas& ControlCanvas(std::unique_ptr<Canvas>& slot);
    void EnsureSurface();
    // Radio buttons and other exclusive groups reach their siblings.
    friend class Application;
    friend class Form;

    Control* parent_ = nullptr;
    std::vector<Control*> children_;
    std::vector<std::unique_ptr<Control>> owned_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    std::string caption_;
    plat::Font font_;  // the control's own font; see GetFont
    bool parentFont_ = true;
    Color color_ = clBtnFace;
    bool mouseHeld_ = false;
    bool mouseInside_ = false;

    std::unique_ptr<Bitmap> surface_;
    std::unique_ptr<Canvas> paintCanvas_;
    bool needsPaint_ = false;
    Rect dirty_;
    bool painting_ = false;
    Rect paintClip_;
    Rect paintArea_;
};

// Painting a windowed control's own surface (used by all windowed kinds).
class WinControl : public Control {
public:
    explicit WinControl(Control* parent);
    bool IsWindowed() const override { return true; }
};

enum class BorderStyle { None, Single, Dialog };
enum class WindowState { Normal, Maximized };
enum class FormPosition { Designed, ScreenCenter };
enum class CloseAction { None, Hide, Free, Minimize };

class Form : public WinControl {
public:
    Form();
    ~Form() override;

    // Visibility with activation: Show puts the form on top and activates it
    // (OnShow first time, OnActivate) before it returns; on a shown form it only
    // brings it to the front.
    void Show() override;
    void Hide() override;
    void SetVisible(bool v) override;
    // Runs a loop of its own until ModalResult is set, Close is called or the
    // application terminates; the other forms are disabled meanwhile.
    ModalResult ShowModal();
    // Ends a modal loop once the running handler returns; otherwise OnClose,
    // then hides the form (the main form ends the program).
    void Close();
    ModalResult GetModalResult() const { return modalResult_; }
    void SetModalResult(ModalResult r) { modalResult_ = r; }
    bool IsModal() const { return modalDepth_ > 0; }
    bool Active() const;

    BorderStyle borderStyle = BorderStyle::None;
    FormPosition position = FormPosition::Designed;
    bool keyPreview = false;
    WindowState GetWindowState() const { return windowState_; }
    void SetWindowState(WindowState s);
    void SetClientSize(int w, int h);
    int ClientWidth() const override;
    int ClientHeight() const override;
    Point ClientOffset() const override;

    // The form's canvas: its retained surface, origin at the client area.
    Canvas& GetCanvas();

    NotifyEvent onShow;
    NotifyEvent onHide;
    NotifyEvent onActivate;
    NotifyEvent onDeactivate;
    NotifyEvent onPaint;
    std::function<void(CloseAction& action)> onClose;
    KeyEvent onKeyDown;
    KeyEvent onKeyUp;
    KeyPressEvent onKeyPress;

    Control* FocusedControl() const { return focused_; }
    void SetFocusedControl(Control* c);
    void FocusNext(bool backwards);

    // Called by the application when a loop of this modal form has nothing to
    // do in the headless backend (message boxes answer with their default).
    std::function<bool()> onHeadlessStall;

    void Paint(Canvas& canvas) override;
    void PaintEvent() override {
        if (onPaint) onPaint();
    }
    bool KeyDown(KeyCode& k, ShiftState s) override;
    void MouseDown(MouseButton b, ShiftState s, int x, int y) override;

    // Full key handling as the application delivers it: preview, focused control,
    // default and cancel buttons, Tab, and the desktop's Alt+F4.
    void DispatchKey(KeyCode k, ShiftState s);
    void DispatchKeyUp(KeyCode k, ShiftState s);
    void DispatchText(const std::string& latin1);

private:
    friend class Application;
    friend class Control;
    void ApplyPlacement();
    WindowState windowState_ = WindowState::Normal;
    ModalResult modalResult_ = mrNone;
    int modalDepth_ = 0;
    Control* focused_ = nullptr;
    // When the player first saw it after it was last shown or activated:
    // presses and keys made before then were meant for whatever was on the
    // screen at the time, not for this form.
    static constexpr std::uint64_t kNotYetSeen = ~std::uint64_t{0};
    std::uint64_t inputSince_ = 0;
};

}  // namespace plat
