#pragma once
// The controls of our desktop layer, drawn in the grey, bevelled style of the
// desktop programs the game was made for.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/form.h"

namespace plat {

// Fires onTimer every interval ms while a message loop runs; missed ticks are
// not made up. Not a control: it needs no parent.
class Timer {
public:
    explicit Timer(Control* owner = nullptr, int intervalMs = 1000, bool enabled = true);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);
    int Interval() const { return interval_; }
    void SetInterval(int ms);
    std::function<void()> onTimer;
    Control* Owner() const { return owner_; }
    // Enabled, with an interval, and its owner (if any) showing: the timers of
    // a hidden window wait until it is shown again, as none of them has
    // anything to do there, and a hidden window never keeps a loop awake.
    bool Ticking() const;

    // Used by the loop.
    std::uint64_t due = 0;
    void Restart();

private:
    Control* owner_;
    int interval_;
    bool enabled_;
};

enum class TextLayout { Top, Center, Bottom };

// Text on its parent; transparent labels show what lies beneath them.
class Label : public Control {
public:
    explicit Label(Control* parent, const std::string& caption = "");
    void SetCaption(const std::string& text) override;
    bool autoSize = true;
    bool transparent = false;
    bool wordWrap = false;
    Alignment alignment = Alignment::Left;
    TextLayout layout = TextLayout::Top;
    // Adjusts the size to the caption (done on each caption or font change while autoSize).
    void AdjustSize();
    bool IsOpaque() const override { return !transparent; }
    void Paint(Canvas& canvas) override;
    void SetAutoSize(bool a);
    void SetTransparent(bool t);
    void SetAlignment(Alignment a);

protected:
    void FontChanged() override { AdjustSize(); }
};

// A push button: bevelled, with a focus rectangle; its modalResult ends a modal form.
class Button : public WinControl {
public:
    explicit Button(Control* parent, const std::string& caption = "");
    ModalResult modalResult = mrNone;
    bool isDefault = false;
    bool cancel = false;
    bool CanFocus() const override { return true; }
    void Click() override;
    void Paint(Canvas& canvas) override;
    bool KeyDown(KeyCode& k, ShiftState s) override;
};

// A speed button: no focus; flat ones show their bevel only under the pointer.
class SpeedButton : public Control {
public:
    explicit SpeedButton(Control* parent, const std::string& caption = "");
    bool flat = false;
    // Buttons of the same non-zero group stay down one at a time.
    int groupIndex = 0;
    bool allowAllUp = false;
    bool Down() const { return down_; }
    void SetDown(bool d);
    Bitmap glyph;
    void Click() override;
    void Paint(Canvas& canvas) override;
    bool IsOpaque() const override { return !flat; }
    void MouseEnter() override {
        Invalidate();
        Control::MouseEnter();
    }
    void MouseLeave() override {
        Invalidate();
        Control::MouseLeave();
    }
    void MouseDown(MouseButton b, ShiftState s, int x, int y) override;
    void MouseUp(MouseButton b, ShiftState s, int x, int y) override;

private:
    bool down_ = false;
};

class Edit : public WinControl {
public:
    explicit Edit(Control* parent, const std::string& text = "");
    const std::string& Text() const { return caption_; }
    void SetText(const std::string& t);
    // 0: no limit. Typing beyond it is refused; SetText is not limited.
    int maxLength = 0;
    bool readOnly = false;
    bool border = true;
    int CaretPos() const { return caret_; }
    void SetCaretPos(int p);
    NotifyEvent onChange;
    KeyEvent onKeyDown;
    KeyPressEvent onKeyPress;
    bool CanFocus() const override { return true; }
    void Paint(Canvas& canvas) override;
    bool KeyDown(KeyCode& k, ShiftState s) override;
    void TextInput(const std::string& latin1) override;
    void MouseDown(MouseButton b, ShiftState s, int x, int y) override;
    void FocusChanged(bool focused) override;

private:
    void InsertChar(char ch);
    int caret_ = 0;
};

// Several lines of text; read-only memos show files and notes.
class Memo : public WinControl {
public:
    explicit Memo(Control* parent);
    std::vector<std::string> lines;
    // Reads a text file (CR LF, LF or CR line ends); FileError when it cannot be read.
    void LoadFromFile(const std::string& path);
    void SetText(const std::string& text);
    std::string Text() const;
    void Clear();
    bool readOnly = true;
    bool wordWrap = true;
    bool border = true;
    bool scrollBar = false;
    Alignment alignment = Alignment::Left;
    int TopLine() const { return topLine_; }
    void SetTopLine(int line);
    bool CanFocus() const override { return true; }
    void Paint(Canvas& canvas) override;
    void MouseWheel(int delta, ShiftState s) override;
    bool KeyDown(KeyCode& k, ShiftState s) override;
    // The lines as shown, after word wrapping.
    std::vector<std::string> DisplayLines() const;

private:
    int topLine_ = 0;
};

class ListBox : public WinControl {
public:
    explicit ListBox(Control* parent);
    const std::vector<std::string>& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }
    void Add(const std::string& s);
    // index from 0 to Count (appends); outside that a RangeError.
    void Insert(int index, const std::string& s);
    void Delete(int index);
    void Clear();
    const std::string& Item(int index) const;
    void SetItem(int index, const std::string& s);
    int itemHeight = 13;
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int i);
    int TopIndex() const { return topIndex_; }
    void SetTopIndex(int i);
    int VisibleRows() const;
    bool border = true;
    bool CanFocus() const override { return true; }
    void Paint(Canvas& canvas) override;
    void MouseDown(MouseButton b, ShiftState s, int x, int y) override;
    void MouseMove(ShiftState s, int x, int y) override;
    void MouseWheel(int delta, ShiftState s) override;
    bool KeyDown(KeyCode& k, ShiftState s) override;
    bool HasScrollBar() const { return Count() > VisibleRows(); }

private:
    int RowAt(int y) const;
    void ClampTop();
    std::vector<std::string> items_;
    int itemIndex_ = -1;
    int topIndex_ = 0;
    int dragThumb_ = -1;
};

class CheckBox : public WinControl {
public:
    explicit CheckBox(Control* parent, const std::string& caption = "");
    bool Checked() const { return checked_; }
    void SetChecked(bool c);
    bool CanFocus() const override { return true; }
    void Click() override;
    void Paint(Canvas& canvas) override;
    bool KeyDown(KeyCode& k, ShiftState s) override;

protected:
    bool checked_ = false;
};

// Checking one radio button unchecks its siblings.
class RadioButton : public CheckBox {
public:
    explicit RadioButton(Control* parent, const std::string& caption = "");
    void SetChecked(bool c);
    void Click() override;
    void Paint(Canvas& canvas) override;
};

class GroupBox : public WinControl {
public:
    explicit GroupBox(Control* parent, const std::string& caption = "");
    void Paint(Canvas& canvas) override;
};

enum class Bevel { None, Raised, Lowered };

class Panel : public WinControl {
public:
    explicit Panel(Control* parent, const std::string& caption = "");
    Bevel bevelOuter = Bevel::Raised;
    Bevel bevelInner = Bevel::None;
    Alignment alignment = Alignment::Center;
    void Paint(Canvas& canvas) override;
};

// A label in a window of its own, with an optional sunken frame.
class StaticText : public WinControl {
public:
    explicit StaticText(Control* parent, const std::string& caption = "");
    bool sunken = true;
    Alignment alignment = Alignment::Left;
    void Paint(Canvas& canvas) override;
};

// A picture of its own; drawing on its canvas draws on the picture.
class Image : public Control {
public:
    explicit Image(Control* parent);
    Bitmap picture;
    bool autoSize = false;
    bool stretch = false;
    bool center = false;
    bool transparent = false;
    // Replaces the picture (sizing the control while autoSize).
    void SetPicture(const Bitmap& bmp);
    void LoadFromFile(const std::string& path);
    // The picture's canvas; an empty picture is made the control's size first.
    Canvas& GetCanvas();
    bool IsOpaque() const override { return !transparent && !picture.Empty() && (stretch || (picture.Width() >= width_ && picture.Height() >= height_)); }
    void Paint(Canvas& canvas) override;
};

// A surface for the program's own drawing. While the left button is held after
// a press on it, it keeps getting moves and the release, wherever the pointer is.
class PaintBox : public Control {
public:
    explicit PaintBox(Control* parent);
    NotifyEvent onPaint;
    Canvas& GetCanvas();
    void Paint(Canvas& canvas) override;
    // What it shows is what its owner draws: a press changes nothing.
    bool ShowsPressedState() const override { return false; }

private:
    std::unique_ptr<Canvas> canvas_;
};

enum class ShapeType { Rectangle, Square, RoundRect, RoundSquare, Ellipse, Circle };

class Shape : public Control {
public:
    explicit Shape(Control* parent);
    ShapeType shape = ShapeType::Rectangle;
    Pen pen;
    Brush brush;
    void Paint(Canvas& canvas) override;
};

struct GridCellState {
    bool selected = false;
    bool focused = false;
    bool fixed = false;
};

// A grid whose cells the program draws. Row changes run onSelectCell before
// they happen, so the grid's Row still is the old row during the event.
// Fixed rows and columns stay put; the others scroll under them (TopRow,
// LeftCol). A scroll bar shows only while its flag is on and the cells do not
// fit; the horizontal one scrolls by columns.
class DrawGrid : public WinControl {
public:
    explicit DrawGrid(Control* parent);
    int ColCount() const { return static_cast<int>(colWidths_.size()); }
    void SetColCount(int n);
    int RowCount() const { return static_cast<int>(rowHeights_.size()); }
    void SetRowCount(int n);
    int fixedRows = 1;
    int fixedCols = 1;
    int ColWidth(int c) const;
    void SetColWidth(int c, int w);
    int RowHeight(int r) const;
    void SetRowHeight(int r, int h);
    int defaultColWidth = 64;
    void SetDefaultRowHeight(int h);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    int gridLineWidth = 1;
    bool rowSelect = false;
    bool vertScrollBar = true;
    bool horzScrollBar = false;
    bool border = true;
    Color fixedColor = clBtnFace;

    int Row() const { return row_; }
    int Col() const { return col_; }
    // Runs onSelectCell only when the row differs; the row changes unless it refuses.
    void SetRow(int r);
    void SetCol(int c);
    int TopRow() const { return topRow_; }
    void SetTopRow(int r);
    int VisibleRowCount() const;
    // First scrollable column in view, from fixedCols up to the column from
    // which the last columns fit.
    int LeftCol() const;
    void SetLeftCol(int c);
    // Scrollable columns wholly in view from LeftCol (at least 1).
    int VisibleColCount() const;
    // Cell rectangle in the grid's client coordinates (empty when not in view).
    Rect CellRect(int col, int row) const;
    // The cell under a point, {-1, -1} when none.
    Point MouseCell(int x, int y) const;

    std::function<void(int col, int row, const Rect& rect, GridCellState state)> onDrawCell;
    std::function<void(int col, int row, bool& canSelect)> onSelectCell;
    // The grid's canvas, for onDrawCell: clipped to the grid, not to the cell.
    Canvas& GetCanvas();

    bool CanFocus() const override { return true; }
    void Paint(Canvas& canvas) override;
    void MouseDown(MouseButton b, ShiftState s, int x, int y) override;
    void MouseWheel(int delta, ShiftState s) override;
    bool KeyDown(KeyCode& k, ShiftState s) override;
    bool HasVertScrollBar() const;
    bool HasHorzScrollBar() const;

private:
    // Moves to (col, row) through onSelectCell; force runs the event even for the same cell.
    bool MoveTo(int col, int row, bool force);
    void ScrollInView();
    void ScrollBars(bool& vert, bool& horz) const;
    int GridWidth() const;
    int DataHeight() const;
    // Width of columns [from, to) with their grid lines; zero-width columns take no room.
    int ColumnsWidth(int from, int to) const;
    int MaxLeftCol() const;
    // Left edge of a column in view, or -1; top edge of a row in view, or -1.
    int ColLeft(int col) const;
    int RowTop(int row) const;
    Rect VertBarRect() const;
    Rect HorzBarRect() const;
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    int defaultRowHeight_ = 24;
    int row_ = 1;
    int col_ = 1;
    int topRow_ = 1;
    // As last set; LeftCol() clamps it again when the columns or the size change.
    int leftCol_ = 0;
    Canvas* drawCanvas_ = nullptr;
};

class PageControl;

// One page of a page control; its children show while it is the active page.
class TabSheet : public WinControl {
public:
    TabSheet(PageControl* owner, const std::string& caption);
    void Paint(Canvas& canvas) override;
    void SetCaption(const std::string& text) override;
    int PageIndex() const;

private:
    PageControl* pages_;
};

class PageControl : public WinControl {
public:
    explicit PageControl(Control* parent);
    TabSheet& AddPage(const std::string& caption);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TabSheet* Page(int i) const;
    int ActivePageIndex() const { return active_; }
    void SetActivePageIndex(int i);
    TabSheet* ActivePage() const { return Page(active_); }
    NotifyEvent onChange;
    int tabHeight = 20;
    int tabWidth = 0;  // 0: each tab as wide as its caption
    void SetBounds(int left, int top, int width, int height) override;
    Rect TabRect(int i) const;
    bool CanFocus() const override { return true; }
    void Paint(Canvas& canvas) override;
    void MouseDown(MouseButton b, ShiftState s, int x, int y) override;
    bool KeyDown(KeyCode& k, ShiftState s) override;

private:
    friend class TabSheet;
    void LayoutPages();
    std::vector<TabSheet*> pages_;
    int active_ = -1;
};

class ProgressBar : public WinControl {
public:
    explicit ProgressBar(Control* parent);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetRange(int lo, int hi);
    void SetMin(int v) { SetRange(v, max_); }
    void SetMax(int v) { SetRange(min_, v); }
    void SetPosition(int p);
    int step = 10;
    // Advances by step (starting over past the maximum) and shows the bar at once.
    void StepIt();
    void Paint(Canvas& canvas) override;

private:
    int min_ = 0, max_ = 100, position_ = 0;
};

// Drawing helpers of the desktop look, shared by the controls and dialogs.
namespace look {
void FillRect(Canvas& c, const Rect& r, Color color);
void Frame(Canvas& c, const Rect& r, Color topLeft, Color bottomRight);
// The two-pixel bevels: raised buttons, sunken fields.
void RaisedBevel(Canvas& c, const Rect& r);
void PressedBevel(Canvas& c, const Rect& r);
void SunkenField(Canvas& c, const Rect& r);
void ThinRaised(Canvas& c, const Rect& r);
void ThinSunken(Canvas& c, const Rect& r);
void Etched(Canvas& c, const Rect& r);
// Dotted focus rectangle.
void FocusRect(Canvas& c, const Rect& r);
// Text in the font's colour, or engraved grey when disabled.
void Text(Canvas& c, int x, int y, const std::string& text, bool enabled = true);
void TextIn(Canvas& c, const Rect& r, const std::string& text, Alignment a, TextLayout v, bool enabled = true);
// A scroll bar in r: arrows, track and a thumb for (first, visible, total).
void VScrollBar(Canvas& c, const Rect& r, int first, int visible, int total);
void HScrollBar(Canvas& c, const Rect& r, int first, int visible, int total);
// Thumb rectangle inside a scroll bar of rectangle r (empty when nothing scrolls).
Rect VThumb(const Rect& r, int first, int visible, int total);
Rect HThumb(const Rect& r, int first, int visible, int total);
void Arrow(Canvas& c, int cx, int cy, int dir, Color color);
constexpr int kScrollWidth = 16;
// Caption and message text broken at CR, LF or CR LF; an empty text is one empty line.
std::vector<std::string> SplitLines(const std::string& text);
// Pixel width of a piece of text.
using TextMeasure = std::function<int(std::string_view text)>;
// The word wrap of labels and memos: lines are broken at CR, LF or CR LF, then
// between words where a line would be wider than width; the blanks at such a
// break are dropped, blanks inside a line and before its first word are kept,
// and a word wider than a whole line is broken by characters. A line that fits
// is kept as it is. A width of 0 or less breaks only at the line ends.
std::vector<std::string> WrapText(const std::string& text, int width, const TextMeasure& measure);
std::vector<std::string> WrapText(const plat::Font& font, const std::string& text, int width);
}  // namespace look

}  // namespace plat
