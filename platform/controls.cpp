/*
 * Draws and runs the standard controls, from labels and buttons to edit fields, pictures, progress
 * bars and tabbed pages. A setter stores the new state and invalidates the control; Paint later
 * rebuilds the picture from the fields alone, in coordinates that start at the control's own
 * top-left corner. Mouse and keyboard handlers change the same fields, and onClick and onChange
 * run after the change, so a handler already sees the new state. The canvas keeps its pen, brush,
 * font and clip between calls, so Paint sets the font before it measures or draws text and puts
 * back a clip it has narrowed.
 */
#include "platform/controls.h"

#include <algorithm>

#include "platform/app.h"
#include "platform/jpeg.h"

namespace plat {

namespace {

// "&Yes" shows as "Yes": the ampersand marks a keyboard accelerator.
std::string StripAmp(const std::string& s) {
    // A single ampersand is dropped, also at the end of the string, and a doubled one gives a
    // literal one: "Save &As" becomes "Save As" and "R&&D" becomes "R&D".
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            // The comma puts both the push and the skip under the if. The skip matters in longer
            // runs: "&&&&" gives "&&", and without it three ampersands would be left.
            if (i + 1 < s.size() && s[i + 1] == '&') out.push_back('&'), ++i;
            continue;
        }
        out.push_back(s[i]);
    }
    return out;
}

// Width and height each shrink by 2 * d. Nothing is clamped, so a rectangle smaller than that
// comes out with its edges crossed.
Rect Inset(const Rect& r, int d) { return {r.left + d, r.top + d, r.right - d, r.bottom - d}; }

// At least 1, so that stacked lines always advance.
int LineHeight(const plat::Font& f) { return std::max(1, TextHeight(f)); }

}  // namespace

// ---------------------------------------------------------------- Label

Label::Label(Control* parent, const std::string& caption) : Control(parent) {
    color_ = parent ? parent->GetColor() : clBtnFace;
    caption_ = caption;
    // The size has to be in place before AdjustSize, which wraps to width_ and aligns against the
    // current box. It also stands as the final size when autoSize is off.
    width_ = 65;
    height_ = 13;
    AdjustSize();
}

void Label::SetCaption(const std::string& text) {
    if (text == caption_) return;
    // Invalidated before and after the change, because AdjustSize can move or shrink the label:
    // the first call is for the old box, the second for the new one.
    Invalidate();
    caption_ = text;
    AdjustSize();
    Invalidate();
}

void Label::SetAutoSize(bool a) {
    autoSize = a;
    AdjustSize();
}

void Label::SetTransparent(bool t) {
    transparent = t;
    Invalidate();
}

void Label::SetAlignment(Alignment a) {
    alignment = a;
    AdjustSize();
    Invalidate();
}

// Fits the box to the text when autoSize is on. Without word wrap the widest line gives the width;
// with it the width is an input that stays fixed, and only the height follows the number of lines.
void Label::AdjustSize() {
    if (!autoSize) return;
    const std::string text = StripAmp(caption_);
    const auto lines = wordWrap ? look::WrapText(GetFont(), text, width_) : look::SplitLines(text);
    int w = 0;
    for (const auto& l : lines) w = std::max(w, TextWidth(GetFont(), l));
    const int h = LineHeight(GetFont()) * static_cast<int>(lines.size());
    if (wordWrap) w = width_;
    // Right-aligned labels keep their right edge where it was.
    int left = left_;
    // With left_ 10, width_ 100 and a new width of 60, Right gives left 50, so the right edge
    // stays at 110, and Center gives 30, so the middle stays at 60.
    if (alignment == Alignment::Right) left = left_ + width_ - w;
    else if (alignment == Alignment::Center) left = left_ + (width_ - w) / 2;
    if (w != width_ || h != height_ || left != left_) SetBounds(left, top_, w, h);
}

void Label::Paint(Canvas& c) {
    const Rect all = Bounds(0, 0, width_, height_);
    if (!transparent) look::FillRect(c, all, color_);
    const std::string text = StripAmp(caption_);
    // Must split the text exactly as AdjustSize does, or the lines drawn would not match the
    // height computed there.
    const auto lines = wordWrap ? look::WrapText(GetFont(), text, width_) : look::SplitLines(text);
    const int lh = LineHeight(GetFont());
    const int total = lh * static_cast<int>(lines.size());
    int y = 0;
    // Two lines of 13 in a height of 50 start at 12 when centred and at 24 at the bottom. Text
    // taller than the label gives a negative y and begins above the box.
    if (layout == TextLayout::Center) y = (height_ - total) / 2;
    else if (layout == TextLayout::Bottom) y = height_ - total;
    c.font = GetFont();
    for (const auto& l : lines) {
        // Top layout, because y already holds the vertical placement of the whole block.
        look::TextIn(c, Rect{0, y, width_, y + lh}, l, alignment, TextLayout::Top, LooksEnabled());
        y += lh;
    }
}

// ---------------------------------------------------------------- Button

Button::Button(Control* parent, const std::string& caption) : WinControl(parent) {
    caption_ = caption;
    width_ = 75;
    height_ = 25;
    color_ = clBtnFace;
}

void Button::Click() {
    // The form's modal result is set before onClick runs, so a handler that sets it again makes
    // the later write.
    if (modalResult != mrNone) {
        if (Form* f = GetForm()) f->SetModalResult(modalResult);
    }
    if (onClick) onClick();
}

void Button::Paint(Canvas& c) {
    Rect r = Bounds(0, 0, width_, height_);
    look::FillRect(c, r, color_);
    const bool pressed = mouseHeld_ && mouseInside_;
    const Form* f = const_cast<Button*>(this)->GetForm();
    // The default button looks focused as long as the focus is not on a button. Once another
    // button has it, that one wears the black frame instead.
    const bool focusedLook = Focused() || (isDefault && f && !dynamic_cast<Button*>(f->FocusedControl()));
    if (focusedLook) {
        look::Frame(c, r, clBlack, clBlack);
        // The bevel moves in by one pixel so that it does not paint over the frame.
        r = Inset(r, 1);
    }
    if (pressed) look::PressedBevel(c, r);
    else look::RaisedBevel(c, r);
    c.font = GetFont();
    // Only the text shifts while pressed; the focus rectangle below is taken from r and stays in
    // place.
    const Rect tr = pressed ? r.Offset(1, 1) : r;
    look::TextIn(c, tr, StripAmp(caption_), Alignment::Center, TextLayout::Center, LooksEnabled());
    if (Focused()) look::FocusRect(c, Inset(r, 3));
}

bool Button::KeyDown(KeyCode& k, ShiftState s) {
    // With Alt or Ctrl held the key is reported as not handled, which leaves such combinations to
    // the caller.
    if ((k == key::Space || k == key::Return) && !(s & (ssAlt | ssCtrl))) {
        Click();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- SpeedButton

SpeedButton::SpeedButton(Control* parent, const std::string& caption) : Control(parent) {
    caption_ = caption;
    width_ = 23;
    height_ = 22;
}

void SpeedButton::SetDown(bool d) {
    // Besides saving work, this leaves siblings that are already up alone when a group member goes
    // down.
    if (d == down_) return;
    down_ = d;
    // Pressing one button releases the others with the same groupIndex under the same parent. The
    // nested calls pass false and so never enter this loop, which ends the recursion. Group 0
    // means no group.
    if (d && groupIndex != 0 && parent_) {
        for (Control* ch : parent_->Children()) {
            auto* sb = dynamic_cast<SpeedButton*>(ch);
            if (sb && sb != this && sb->groupIndex == groupIndex) sb->SetDown(false);
        }
    }
    Invalidate();
}

void SpeedButton::Click() {
    // Without allowAllUp a click on a button that is down leaves it down, so a click cannot empty
    // the group. With it the click toggles. In group 0 down_ is not touched, and the button only
    // looks pressed while the mouse holds it.
    if (groupIndex != 0) SetDown(allowAllUp ? !down_ : true);
    if (onClick) onClick();
}

void SpeedButton::MouseDown(MouseButton b, ShiftState s, int x, int y) {
    Invalidate();
    Control::MouseDown(b, s, x, y);
}

void SpeedButton::MouseUp(MouseButton b, ShiftState s, int x, int y) {
    Invalidate();
    Control::MouseUp(b, s, x, y);
}

void SpeedButton::Paint(Canvas& c) {
    const Rect r = Bounds(0, 0, width_, height_);
    const bool pressed = (mouseHeld_ && mouseInside_) || down_;
    const bool enabled = LooksEnabled();
    // A flat button fills no background, so what lies behind it stays visible, and it shows an
    // edge only when enabled and either pressed or under the mouse.
    if (!flat) {
        look::FillRect(c, r, clBtnFace);
        if (pressed) look::PressedBevel(c, r);
        else look::RaisedBevel(c, r);
    } else if (enabled && pressed) {
        look::ThinSunken(c, r);
    } else if (enabled && mouseInside_) {
        look::ThinRaised(c, r);
    }
    const int off = pressed ? 1 : 0;
    c.font = GetFont();
    const std::string text = StripAmp(caption_);
    const int tw = text.empty() ? 0 : c.TextWidth(text);
    const int gw = glyph.Empty() ? 0 : glyph.Width();
    // The gap counts only between a glyph and a text. In a width of 80, a 16 pixel glyph and a 30
    // pixel text take 50 with the gap, so the glyph starts at 15 and the text at 35.
    const int gap = (gw && tw) ? 4 : 0;
    const int x0 = (width_ - (gw + gap + tw)) / 2 + off;
    if (gw) {
        // Drawn from a copy, so that switching on the colour key leaves the glyph member as its
        // owner set it.
        Bitmap g = glyph;
        g.transparent = true;
        c.Draw(x0, (height_ - g.Height()) / 2 + off, g);
    }
    if (tw) look::Text(c, x0 + gw + gap, (height_ - c.TextHeight(text)) / 2 + off, text, enabled);
}

// ---------------------------------------------------------------- Edit

Edit::Edit(Control* parent, const std::string& text) : WinControl(parent) {
    caption_ = text;
    caret_ = static_cast<int>(text.size());
    width_ = 121;
    height_ = 21;
    color_ = clWindow;
    cursor = Cursor::IBeam;
}

void Edit::SetText(const std::string& t) {
    // Setting the same text again keeps the caret where it is and does not run onChange.
    if (t == caption_) return;
    caption_ = t;
    caret_ = static_cast<int>(t.size());
    Invalidate();
    if (onChange) onChange();
}

void Edit::SetCaretPos(int p) {
    // caret_ is a boundary between characters, from 0 to the text length. Clamping here lets the
    // arrow keys pass caret_ - 1 or caret_ + 1 unchecked, and keeps the position valid for the
    // insert and erase calls.
    caret_ = std::clamp(p, 0, static_cast<int>(caption_.size()));
    Invalidate();
}

void Edit::FocusChanged(bool focused) {
    if (focused) caret_ = static_cast<int>(caption_.size());
    App().UpdateTextInput();
    Invalidate();
}

void Edit::Paint(Canvas& c) {
    const Rect r = Bounds(0, 0, width_, height_);
    look::FillRect(c, r, LooksEnabled() ? color_ : clBtnFace);
    if (border) look::SunkenField(c, r);
    c.font = GetFont();
    const int pad = border ? 4 : 1;
    const int th = c.TextHeight("Ag");
    const int y = (height_ - th) / 2;
    // Scroll so the caret stays in view.
    const int caretX = c.TextWidth(std::string_view(caption_).substr(0, static_cast<std::size_t>(caret_)));
    const int room = width_ - 2 * pad;
    // At width 121 with a border, pad is 4 and room is 113. A caret at 150 shifts the text left by
    // 37, which puts the caret at column 4 - 37 + 150 = 117.
    const int shift = caretX > room ? caretX - room : 0;
    // One pixel wider than the text area on each side: in the example above the right edge is 118,
    // exclusive, so the caret at column 117 still shows.
    const Rect inner = Rect{pad - 1, 2, width_ - pad + 1, height_ - 2};
    const Rect oldClip = c.DeviceClip();
    // The clip is in bitmap pixels, so the origin is added first. Intersecting with the old clip
    // keeps the field from drawing where its caller had not allowed it.
    c.SetDeviceClip(inner.Offset(c.Origin().x, c.Origin().y).Intersect(oldClip));
    look::Text(c, pad - shift, y, caption_, LooksEnabled());
    if (Focused() && !readOnly) look::FillRect(c, Bounds(pad - shift + caretX, y, 1, th), GetFont().color);
    c.SetDeviceClip(oldClip);
}

void Edit::InsertChar(char ch) {
    if (readOnly) return;
    // A maxLength of 0 means no limit. The limit applies to typed characters only; SetText does
    // not check it.
    if (maxLength > 0 && static_cast<int>(caption_.size()) >= maxLength) return;
    caption_.insert(caption_.begin() + caret_, ch);
    ++caret_;
    Invalidate();
    if (onChange) onChange();
}

bool Edit::KeyDown(KeyCode& k, ShiftState s) {
    const int n = static_cast<int>(caption_.size());
    switch (k) {
        // Editing and caret keys count as handled even when they change nothing, such as Backspace
        // at the start or in a read-only field.
        case key::Left: SetCaretPos(caret_ - 1); return true;
        case key::Right: SetCaretPos(caret_ + 1); return true;
        case key::Home: SetCaretPos(0); return true;
        case key::End: SetCaretPos(n); return true;
        case key::Back:
            if (!readOnly && caret_ > 0) {
                caption_.erase(static_cast<std::size_t>(caret_ - 1), 1);
                // The caret moves back before onChange runs, so the handler finds a position that
                // fits the shorter text.
                --caret_;
                Invalidate();
                if (onChange) onChange();
            }
            return true;
        case key::Delete:
            if (!readOnly && caret_ < n) {
                caption_.erase(static_cast<std::size_t>(caret_), 1);
                Invalidate();
                if (onChange) onChange();
            }
            return true;
        case key::Return:
            // Return is offered to onKeyPress as '\r'. A handler that sets the character to 0
            // consumes it; otherwise the key goes back as not handled.
            if (onKeyPress && !(s & (ssAlt | ssCtrl))) {
                char ch = '\r';
                onKeyPress(ch);
                if (ch == 0) return true;
            }
            return false;
        default: return false;
    }
}

void Edit::TextInput(const std::string& latin1) {
    for (char ch : latin1) {
        // The cast matters where char is signed: a Latin-1 letter such as 0xE9 would be negative
        // there and be dropped as a control code.
        if (static_cast<unsigned char>(ch) < 0x20) continue;
        char c2 = ch;
        // The handler gets the character by reference and may replace it, or set it to 0 to reject
        // it. It can also put in a control code, hence the second range test.
        if (onKeyPress) onKeyPress(c2);
        if (c2 && static_cast<unsigned char>(c2) >= 0x20) InsertChar(c2);
    }
}

void Edit::MouseDown(MouseButton b, ShiftState s, int x, int y) {
    // The caret goes to the character boundary nearest the click.
    const int pad = border ? 4 : 1;
    int best = 0, bestDist = 1 << 30;
    for (int i = 0; i <= static_cast<int>(caption_.size()); ++i) {
        const int w = TextWidth(GetFont(), std::string_view(caption_).substr(0, static_cast<std::size_t>(i)));
        const int d = std::abs(pad + w - x);
        if (d < bestDist) bestDist = d, best = i;
    }
    caret_ = best;
    Invalidate();
    Control::MouseDown(b, s, x, y);
}

// ---------------------------------------------------------------- CheckBox, RadioButton

CheckBox::CheckBox(Control* parent, const std::string& caption) : WinControl(parent) {
    caption_ = caption;
    width_ = 97;
    height_ = 17;
    color_ = parent ? parent->GetColor() : clBtnFace;
}

void CheckBox::SetChecked(bool c) {
    // Setting the state from code never runs onClick; only Click does.
    if (c == checked_) return;
    checked_ = c;
    Invalidate();
}

void CheckBox::Click() {
    SetChecked(!checked_);
    if (onClick) onClick();
}

bool CheckBox::KeyDown(KeyCode& k, ShiftState) {
    if (k == key::Space) {
        Click();
        return true;
    }
    return false;
}

void CheckBox::Paint(Canvas& c) {
    look::FillRect(c, Bounds(0, 0, width_, height_), color_);
    const int by = (height_ - 13) / 2;
    const Rect box = Bounds(0, by, 13, 13);
    const bool enabled = LooksEnabled();
    // The box takes the face colour while the mouse holds it down, and also when the control is
    // disabled.
    look::FillRect(c, box, (mouseHeld_ && mouseInside_) || !enabled ? clBtnFace : clWindow);
    look::SunkenField(c, box);
    if (checked_) {
        const Color mark = enabled ? clBlack : clBtnShadow;
        // The tick is seven columns, each three pixels high. Their middles lie 5, 6 and 7 pixels
        // below the box top on the way down, then 8, 7, 6 and 5 on the way up.
        for (int i = 0; i < 7; ++i) {
            const int x = box.left + 3 + i;
            const int y = box.top + (i < 3 ? 5 + i : 9 - (i - 2));
            look::FillRect(c, Bounds(x, y - 1, 1, 3), mark);
        }
    }
    c.font = GetFont();
    const std::string text = StripAmp(caption_);
    const int tx = 17, ty = (height_ - c.TextHeight(text)) / 2;
    look::Text(c, tx, ty, text, enabled);
    if (Focused() && !text.empty())
        look::FocusRect(c, Rect{tx - 1, ty - 1, tx + c.TextWidth(text) + 1, ty + c.TextHeight(text) + 1});
}

RadioButton::RadioButton(Control* parent, const std::string& caption) : CheckBox(parent, caption) {}

void RadioButton::SetChecked(bool c) {
    if (c == checked_) return;
    checked_ = c;
    Invalidate();
    // All radio buttons under one parent form a single group, so separate groups need separate
    // parents. The others are cleared with false, which skips this block and ends the recursion.
    if (c && parent_) {
        for (Control* ch : parent_->Children()) {
            auto* rb = dynamic_cast<RadioButton*>(ch);
            if (rb && rb != this) rb->SetChecked(false);
        }
    }
}

void RadioButton::Click() {
    // A click never clears a radio button, and onClick runs even when it was already checked.
    SetChecked(true);
    if (onClick) onClick();
}

void RadioButton::Paint(Canvas& c) {
    look::FillRect(c, Bounds(0, 0, width_, height_), color_);
    const int by = (height_ - 12) / 2;
    const bool enabled = LooksEnabled();
    // A round well: dark arc top-left, light arc bottom-right, white inside.
    c.pen = Pen{};
    c.brush = Brush{};
    c.pen.color = clBtnShadow;
    c.brush.color = clBtnShadow;
    // Four discs are laid over one another, so their order makes the picture. The light disc lies
    // one pixel lower and to the right, leaving a dark arc of the first at the top left; the
    // black-edged disc then leaves a light arc at the bottom right; the last one paints over the
    // inner ring in the well colour.
    c.Ellipse(0, by, 12, by + 12);
    c.pen.color = clBtnHighlight;
    c.brush.color = clBtnHighlight;
    c.Ellipse(1, by + 1, 13, by + 13);
    c.pen.color = cl3DDkShadow;
    c.brush.color = enabled ? clWindow : clBtnFace;
    c.Ellipse(1, by + 1, 12, by + 12);
    c.pen.color = enabled ? clWindow : clBtnFace;
    c.Ellipse(2, by + 2, 11, by + 11);
    if (checked_) {
        c.pen.color = enabled ? clBlack : clBtnShadow;
        c.brush.color = c.pen.color;
        // Five pixels across, centred on column 6 like the nine pixel well from 2 to 10.
        c.Ellipse(4, by + 4, 9, by + 9);
    }
    c.pen = Pen{};
    c.brush = Brush{};
    c.font = GetFont();
    const std::string text = StripAmp(caption_);
    const int tx = 17, ty = (height_ - c.TextHeight(text)) / 2;
    look::Text(c, tx, ty, text, enabled);
    if (Focused() && !text.empty())
        look::FocusRect(c, Rect{tx - 1, ty - 1, tx + c.TextWidth(text) + 1, ty + c.TextHeight(text) + 1});
}

// ---------------------------------------------------------------- GroupBox, Panel, StaticText

GroupBox::GroupBox(Control* parent, const std::string& caption) : WinControl(parent) {
    caption_ = caption;
    width_ = 185;
    height_ = 105;
    color_ = parent ? parent->GetColor() : clBtnFace;
}

void GroupBox::Paint(Canvas& c) {
    look::FillRect(c, Bounds(0, 0, width_, height_), color_);
    c.font = GetFont();
    const std::string text = StripAmp(caption_);
    // Measured on fixed text, so the frame sits at the same height whatever the caption is, even
    // when it is empty.
    const int th = c.TextHeight("Ag");
    look::Etched(c, Rect{0, th / 2, width_, height_});
    if (!text.empty()) {
        const int tw = c.TextWidth(text);
        // Wipes the frame line behind the caption, with two pixels to spare on each side, so it
        // has to come after Etched.
        look::FillRect(c, Bounds(6, 0, tw + 4, th), color_);
        look::Text(c, 8, 0, text, LooksEnabled());
    }
}

Panel::Panel(Control* parent, const std::string& caption) : WinControl(parent) {
    caption_ = caption;
    width_ = 185;
    height_ = 41;
}

void Panel::Paint(Canvas& c) {
    Rect r = Bounds(0, 0, width_, height_);
    look::FillRect(c, r, color_);
    // r is captured by reference and shrinks after each visible bevel, so the inner bevel lands
    // inside the outer one. Bevel::None draws nothing and takes no room.
    auto bevel = [&](Bevel b) {
        if (b == Bevel::Raised) look::ThinRaised(c, r);
        else if (b == Bevel::Lowered) look::ThinSunken(c, r);
        if (b != Bevel::None) r = Inset(r, 1);
    };
    bevel(bevelOuter);
    bevel(bevelInner);
    if (!caption_.empty()) {
        c.font = GetFont();
        look::TextIn(c, Inset(r, 2), caption_, alignment, TextLayout::Center, LooksEnabled());
    }
}

StaticText::StaticText(Control* parent, const std::string& caption) : WinControl(parent) {
    caption_ = caption;
    width_ = 65;
    height_ = 17;
    color_ = parent ? parent->GetColor() : clBtnFace;
}

void StaticText::Paint(Canvas& c) {
    const Rect r = Bounds(0, 0, width_, height_);
    look::FillRect(c, r, color_);
    if (sunken) look::ThinSunken(c, r);
    c.font = GetFont();
    const Rect oldClip = c.DeviceClip();
    // Keeps long text off the one-pixel edge. The origin turns the rectangle into bitmap pixels,
    // and the old clip still limits it.
    c.SetDeviceClip(Inset(r, 1).Offset(c.Origin().x, c.Origin().y).Intersect(oldClip));
    look::TextIn(c, Rect{3, 0, width_ - 3, height_}, caption_, alignment, TextLayout::Center, LooksEnabled());
    c.SetDeviceClip(oldClip);
}

// ---------------------------------------------------------------- Image, PaintBox, Shape

Image::Image(Control* parent) : Control(parent) {
    width_ = 105;
    height_ = 105;
}

void Image::SetPicture(const Bitmap& bmp) {
    picture = bmp;
    // The control's own setting replaces the flag that came with the bitmap. An empty picture
    // leaves the size alone even with autoSize.
    picture.transparent = transparent;
    if (autoSize && !picture.Empty()) SetSize(picture.Width(), picture.Height());
    Invalidate();
}

void Image::LoadFromFile(const std::string& path) { SetPicture(LoadPicture(path)); }

Canvas& Image::GetCanvas() {
    // An empty picture first gets a bitmap of the control's size, at least 1 by 1, so the caller
    // has pixels to draw on.
    if (picture.Empty()) picture.SetSize(std::max(1, width_), std::max(1, height_));
    // The repaint is requested when the canvas is fetched, not for each stroke drawn on it, so
    // code that keeps the reference and draws later has to ask for a repaint itself.
    Invalidate();
    App().MarkScreenDirty();
    return picture.Canvas();
}

void Image::Paint(Canvas& c) {
    if (picture.Empty()) return;
    picture.transparent = transparent || picture.transparent;
    // Stretch takes precedence over center. A picture larger than the control gets a negative
    // offset when centred: 205 pixels in a width of 105 start at -50, so the middle part shows.
    if (stretch) {
        c.StretchDraw(Bounds(0, 0, width_, height_), picture);
    } else if (center) {
        c.Draw((width_ - picture.Width()) / 2, (height_ - picture.Height()) / 2, picture);
    } else {
        c.Draw(0, 0, picture);
    }
}

PaintBox::PaintBox(Control* parent) : Control(parent) {
    width_ = 105;
    height_ = 105;
}

Canvas& PaintBox::GetCanvas() { return ControlCanvas(canvas_); }

// The canvas passed in is not used; the onPaint handler draws through GetCanvas.
void PaintBox::Paint(Canvas&) {
    if (onPaint) onPaint();
}

Shape::Shape(Control* parent) : Control(parent) {
    width_ = 65;
    height_ = 65;
}

void Shape::Paint(Canvas& c) {
    c.pen = pen;
    c.brush = brush;
    // Insets the outline so that a thick stroke centred on it stays within the control. With pen
    // width 3 and size 65, x is 1 and w is 63: the outline runs from 1 to 63 and the stroke covers
    // 0 to 64.
    int x = pen.width / 2, y = pen.width / 2;
    int w = width_ - pen.width + 1, h = height_ - pen.width + 1;
    // The formula above would give one pixel too many for width 0.
    if (pen.width == 0) w = width_, h = height_;
    if (shape == ShapeType::Square || shape == ShapeType::Circle || shape == ShapeType::RoundSquare) {
        // The largest square that fits, centred: in a 65 by 45 area s is 45 and x moves right by
        // 10.
        const int s = std::min(w, h);
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }
    if (shape == ShapeType::Ellipse || shape == ShapeType::Circle) c.Ellipse(x, y, x + w, y + h);
    else c.Rectangle(x, y, x + w, y + h);
}

// ---------------------------------------------------------------- ProgressBar

ProgressBar::ProgressBar(Control* parent) : WinControl(parent) {
    width_ = 150;
    height_ = 16;
    step = 10;
}

void ProgressBar::SetRange(int lo, int hi) {
    min_ = lo;
    // An upper bound below lo is raised to lo. That keeps min_ <= position_ <= max_ possible and
    // meets the requirement of std::clamp that its bounds are in order.
    max_ = std::max(lo, hi);
    position_ = std::clamp(position_, min_, max_);
    Invalidate();
}

void ProgressBar::SetPosition(int p) {
    p = std::clamp(p, min_, max_);
    if (p == position_) return;
    position_ = p;
    Invalidate();
}

void ProgressBar::StepIt() {
    int p = position_ + step;
    // Past the end the bar starts over, as the desktop's own bar does.
    if (p > max_) p = min_ + (p - max_);
    if (p < min_) p = min_;
    // Catches a step larger than the range, which can still be past the end after one wrap; the
    // line before does the same for a negative step.
    position_ = std::min(p, max_);
    Repaint();
}

void ProgressBar::Paint(Canvas& c) {
    const Rect r = Bounds(0, 0, width_, height_);
    look::FillRect(c, r, color_);
    look::ThinSunken(c, r);
    const Rect inner = Inset(r, 2);
    const int range = max_ - min_;
    // Multiplying before dividing keeps the fraction: a 146 pixel interior at 30 of 100 gives 43.
    // An empty range gives 0 instead of dividing by zero.
    const int filled = range > 0 ? inner.Width() * (position_ - min_) / range : 0;
    // Separate blocks, the way the era's progress bars grew.
    const int block = std::max(2, inner.Height() * 2 / 3);
    // With an interior 12 high, block is 8 and the step 10, so 43 filled pixels give blocks at 0,
    // 10, 20, 30 and 40, the last cut to 3 pixels.
    for (int x = 0; x < filled; x += block + 2)
        look::FillRect(c, Rect{inner.left + x, inner.top, inner.left + std::min(x + block, filled), inner.bottom},
                       clHighlight);
}

// ---------------------------------------------------------------- PageControl

TabSheet::TabSheet(PageControl* owner, const std::string& caption) : WinControl(owner), pages_(owner) {
    caption_ = caption;
    color_ = clBtnFace;
}

void TabSheet::Paint(Canvas& c) { look::FillRect(c, Bounds(0, 0, width_, height_), color_); }

void TabSheet::SetCaption(const std::string& text) {
    caption_ = text;
    // The caption is drawn on the tab by the page control, so that is what needs repainting, not
    // the sheet.
    if (pages_) pages_->Invalidate();
}

int TabSheet::PageIndex() const {
    const auto& p = pages_->pages_;
    const auto it = std::find(p.begin(), p.end(), this);
    // The result is -1 while the sheet is not in the list, as during its own construction in
    // AddPage.
    return it == p.end() ? -1 : static_cast<int>(it - p.begin());
}

PageControl::PageControl(Control* parent) : WinControl(parent) {
    width_ = 289;
    height_ = 193;
}

TabSheet& PageControl::AddPage(const std::string& caption) {
    auto sheet = std::make_unique<TabSheet>(this, caption);
    TabSheet& ref = *sheet;
    // owned_ holds the sheets' lifetime and pages_ plain pointers in tab order. The returned
    // reference stays valid when either vector grows, because the sheet itself does not move on
    // the heap.
    owned_.push_back(std::move(sheet));
    pages_.push_back(&ref);
    ref.SetVisible(false);
    // The first page added becomes the active one without running onChange; LayoutPages then makes
    // it visible.
    if (active_ < 0) active_ = 0;
    LayoutPages();
    return ref;
}

TabSheet* PageControl::Page(int i) const {
    return i >= 0 && i < static_cast<int>(pages_.size()) ? pages_[static_cast<std::size_t>(i)] : nullptr;
}

void PageControl::SetActivePageIndex(int i) {
    // An index out of range or equal to the current one is ignored, so onChange runs only for a
    // real change of page.
    if (i < 0 || i >= PageCount() || i == active_) return;
    active_ = i;
    LayoutPages();
    Invalidate();
    if (onChange) onChange();
}

void PageControl::SetBounds(int left, int top, int width, int height) {
    Control::SetBounds(left, top, width, height);
    // Has to follow the base call, because the pages are sized from the new width_ and height_.
    LayoutPages();
}

void PageControl::LayoutPages() {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        TabSheet* p = pages_[i];
        // Each page gets a four pixel margin inside the body, so a control 289 wide has pages 281
        // wide. The size stops at 0 when the control is too small.
        p->SetBounds(4, tabHeight + 4, std::max(0, width_ - 8), std::max(0, height_ - tabHeight - 8));
        p->SetVisible(static_cast<int>(i) == active_);
    }
}

// Used for both drawing and hit testing, so the two agree. Tabs are laid side by side from x = 2:
// after a first tab 60 wide the second starts at 62. A tabWidth of 0 sizes each tab to its caption
// plus 16 pixels.
Rect PageControl::TabRect(int i) const {
    int x = 2;
    for (int k = 0; k < PageCount(); ++k) {
        const int w = tabWidth > 0 ? tabWidth
                                   : TextWidth(GetFont(), StripAmp(pages_[static_cast<std::size_t>(k)]->Caption())) + 16;
        if (k == i) return Bounds(x, 2, w, tabHeight - 2);
        x += w;
    }
    return {};
}

void PageControl::Paint(Canvas& c) {
    const Color parentColor = parent_ ? parent_->GetColor() : clBtnFace;
    look::FillRect(c, Bounds(0, 0, width_, height_), parentColor);
    const Rect body = Rect{0, tabHeight, width_, height_};
    look::FillRect(c, body, clBtnFace);
    look::RaisedBevel(c, body);
    c.font = GetFont();
    for (int i = 0; i < PageCount(); ++i) {
        Rect t = TabRect(i);
        const bool act = i == active_;
        // The active tab grows by two pixels at the sides and top and by one at the bottom. That
        // last row covers the top edge of the body, so tab and page look joined; the body bevel
        // must therefore be drawn first.
        if (act) t = Rect{t.left - 2, t.top - 2, t.right + 2, t.bottom + 1};
        look::FillRect(c, t, clBtnFace);
        look::FillRect(c, Rect{t.left, t.top + 2, t.left + 1, t.bottom}, clBtnHighlight);
        look::FillRect(c, Rect{t.left + 1, t.top + 1, t.left + 2, t.top + 2}, clBtnHighlight);
        look::FillRect(c, Rect{t.left + 2, t.top, t.right - 2, t.top + 1}, clBtnHighlight);
        look::FillRect(c, Rect{t.right - 2, t.top + 1, t.right - 1, t.bottom}, clBtnShadow);
        look::FillRect(c, Rect{t.right - 1, t.top + 2, t.right, t.bottom}, cl3DDkShadow);
        const std::string text = StripAmp(pages_[static_cast<std::size_t>(i)]->Caption());
        look::TextIn(c, t, text, Alignment::Center, TextLayout::Center, LooksEnabled());
        if (act && Focused()) look::FocusRect(c, Inset(t, 3));
    }
}

void PageControl::MouseDown(MouseButton b, ShiftState s, int x, int y) {
    if (b == MouseButton::Left) {
        for (int i = 0; i < PageCount(); ++i)
            if (TabRect(i).Contains(x, y)) SetActivePageIndex(i);
    }
    Control::MouseDown(b, s, x, y);
}

bool PageControl::KeyDown(KeyCode& k, ShiftState) {
    // At the first or last tab the key is not handled and goes back to the caller, instead of
    // wrapping round.
    if (k == key::Left && active_ > 0) {
        SetActivePageIndex(active_ - 1);
        return true;
    }
    if (k == key::Right && active_ + 1 < PageCount()) {
        SetActivePageIndex(active_ + 1);
        return true;
    }
    return false;
}

}  // namespace plat
