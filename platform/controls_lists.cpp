// The controls that show rows: memos, list boxes and draw grids.
#include <algorithm>
#include <numeric>

#include "platform/app.h"
#include "platform/binary_io.h"
#include "platform/controls.h"
#include "platform/error.h"

namespace plat {

namespace {
// Draws and steers three controls that show rows of text or cells, and keeps each scroll position
// within its content. Input handlers turn a key, press or wheel turn into a new top line, top row,
// column or selection, pass it through a setter or mover that clamps it, and mark the control for
// repainting only through Invalidate. Paint then reads the same state and works out the layout
// afresh, so nothing about wrapping, bars or cell positions is cached. The grid goes furthest: its
// bars decide the room for cells, that room decides what is in view, and painting, hit testing and
// scrolling all build on the same few geometry helpers.
constexpr int kSB = look::kScrollWidth;
}  // namespace

// ---------------------------------------------------------------- Memo

Memo::Memo(Control* parent) : WinControl(parent) {
    width_ = 185;
    height_ = 89;
    color_ = clWindow;
}

// The file is read before SetText touches anything, so a read that throws leaves the old text and
// scroll position in place.
void Memo::LoadFromFile(const std::string& path) {
    const auto bytes = ReadFileBytes(path);
    SetText(std::string(bytes.begin(), bytes.end()));
}

// Splits at CR LF, LF or a lone CR and scrolls back to the top. Empty lines in the middle are
// kept, but a line end at the very end adds no empty line: "a\r\n\r\nb\r\n" gives "a", "" and "b".
void Memo::SetText(const std::string& text) {
    lines.clear();
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF is one line end, so its LF is skipped here; otherwise each such pair would add
            // an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(cur);
            cur.clear();
        } else if (c != '\x1A') {  // old editors ended files with Ctrl+Z
            cur.push_back(c);
        }
    }
    // Text after the last line end still counts as a line.
    if (!cur.empty()) lines.push_back(cur);
    topLine_ = 0;
    Invalidate();
}

// Ends every line with CR LF, the last one too. SetText reads that back into the same lines, as it
// adds nothing for the final line end.
std::string Memo::Text() const {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

void Memo::Clear() {
    lines.clear();
    topLine_ = 0;
    Invalidate();
}

// Wraps all the lines again on each call, so changes to the public lines, the font or the width
// need no extra step. SetTopLine and Paint both count in these wrapped lines, not in entries of
// lines.
std::vector<std::string> Memo::DisplayLines() const {
    // This must match the text width in Paint, which pads both sides by 4 with a border and by 2
    // without. At the default width of 185 that leaves 177 pixels, or 161 with the scroll bar.
    const int room = width_ - (border ? 8 : 4) - (scrollBar ? kSB : 0);
    std::vector<std::string> out;
    for (const auto& para : lines) {
        if (!wordWrap) {
            out.push_back(para);
            continue;
        }
        for (auto& l : look::WrapText(GetFont(), para, room)) out.push_back(std::move(l));
    }
    return out;
}

// Clamps so that the last page stays full: with 20 shown lines and room for 6, the top line stops
// at 14. When everything fits, the only position is 0. Callers may therefore pass any line, even a
// negative one.
void Memo::SetTopLine(int line) {
    const int lh = std::max(1, TextHeight(GetFont()));
    const int visible = std::max(1, (height_ - 4) / lh);
    const int total = static_cast<int>(DisplayLines().size());
    line = std::clamp(line, 0, std::max(0, total - visible));
    if (line == topLine_) return;
    topLine_ = line;
    Invalidate();
}

void Memo::Paint(Canvas& c) {
    const Rect r = Bounds(0, 0, width_, height_);
    look::FillRect(c, r, color_);
    if (border) look::SunkenField(c, r);
    c.font = GetFont();
    const auto shown = DisplayLines();
    const int lh = std::max(1, c.TextHeight("Ag"));
    const int pad = border ? 4 : 2;
    // One pixel is given back above and below, while the sides keep the full pad that DisplayLines
    // allows for.
    const Rect text = Rect{pad, pad - 1, width_ - pad - (scrollBar ? kSB : 0), height_ - pad + 1};
    const Rect oldClip = c.DeviceClip();
    // The clip is in device coordinates, hence the shift by the origin. Intersecting with the old
    // clip keeps the text inside whatever area the caller allowed.
    c.SetDeviceClip(text.Offset(c.Origin().x, c.Origin().y).Intersect(oldClip));
    int y = text.top;
    for (std::size_t i = static_cast<std::size_t>(topLine_); i < shown.size() && y < text.bottom; ++i, y += lh)
        look::TextIn(c, Rect{text.left, y, text.right, y + lh}, shown[i], alignment, TextLayout::Top, LooksEnabled());
    // The old clip must be back before the scroll bar is drawn, since the bar lies outside the
    // text area.
    c.SetDeviceClip(oldClip);
    if (scrollBar) {
        const Rect sb = Rect{width_ - (border ? 2 : 0) - kSB, border ? 2 : 0, width_ - (border ? 2 : 0),
                             height_ - (border ? 2 : 0)};
        look::VScrollBar(c, sb, topLine_, text.Height() / lh, static_cast<int>(shown.size()));
    }
}

// A positive delta moves towards the start, three shown lines for each unit.
void Memo::MouseWheel(int delta, ShiftState) { SetTopLine(topLine_ - delta * 3); }

// The keys only scroll; there is no caret to move. A handled key returns true even when the text
// is already at its end and nothing moves.
bool Memo::KeyDown(KeyCode& k, ShiftState) {
    const int lh = std::max(1, TextHeight(GetFont()));
    const int page = std::max(1, (height_ - 4) / lh);
    switch (k) {
        case key::Up: SetTopLine(topLine_ - 1); return true;
        case key::Down: SetTopLine(topLine_ + 1); return true;
        case key::PageUp: SetTopLine(topLine_ - page); return true;
        case key::PageDown: SetTopLine(topLine_ + page); return true;
        case key::Home: SetTopLine(0); return true;
        // Any number past the last line will do, as SetTopLine clamps it.
        case key::End: SetTopLine(1 << 20); return true;
        default: return false;
    }
}

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(Control* parent) : WinControl(parent) {
    width_ = 121;
    height_ = 97;
    color_ = clWindow;
}

void ListBox::Add(const std::string& s) { Insert(Count(), s); }

// An index equal to Count appends, which is how Add uses it. Inserting at or before the selected
// row moves the selection number along: with row 2 selected, an insert at 2 makes it 3. With no
// selection, -1 is below any valid index and stays as it is.
void ListBox::Insert(int index, const std::string& s) {
    if (index < 0 || index > Count()) ThrowRangeError(index, 0, Count());
    items_.insert(items_.begin() + index, s);
    // The selection stays on the same item.
    if (itemIndex_ >= index) ++itemIndex_;
    Invalidate();
}

// Deleting the selected item leaves nothing selected; deleting one above it lowers the number, so
// with row 3 selected, deleting row 1 makes it 2 and the same item stays selected.
void ListBox::Delete(int index) {
    if (index < 0 || index >= Count()) ThrowRangeError(index, 0, Count() - 1);
    items_.erase(items_.begin() + index);
    if (itemIndex_ == index) itemIndex_ = -1;
    else if (itemIndex_ > index) --itemIndex_;
    // A shorter list may have a lower last top row: with 7 rows visible, going from 20 items to 19
    // lowers the limit from 13 to 12.
    ClampTop();
    Invalidate();
}

void ListBox::Clear() {
    items_.clear();
    itemIndex_ = -1;
    topIndex_ = 0;
    Invalidate();
}

// The reference points into the list's own storage, so it must not be kept across an insert,
// delete or clear.
const std::string& ListBox::Item(int index) const {
    if (index < 0 || index >= Count()) ThrowRangeError(index, 0, Count() - 1);
    return items_[static_cast<std::size_t>(index)];
}

void ListBox::SetItem(int index, const std::string& s) {
    if (index < 0 || index >= Count()) ThrowRangeError(index, 0, Count() - 1);
    items_[static_cast<std::size_t>(index)] = s;
    Invalidate();
}

// Counts whole rows only, and at least 1 so that paging always moves and the clamping has a usable
// size. The default box has 97 - 4 = 93 pixels inside, which holds 7 rows of 13.
int ListBox::VisibleRows() const {
    const int inner = height_ - (border ? 4 : 0);
    return std::max(1, inner / std::max(1, itemHeight));
}

void ListBox::ClampTop() { topIndex_ = std::clamp(topIndex_, 0, std::max(0, Count() - VisibleRows())); }

void ListBox::SetTopIndex(int i) {
    const int old = topIndex_;
    topIndex_ = i;
    ClampTop();
    if (topIndex_ != old) Invalidate();
}

// An index out of range clears the selection instead of throwing. The list scrolls no further than
// needed to show the new row: with 7 rows visible from row 0, picking row 9 makes row 3 the top.
// onClick is not run here; KeyDown does that itself.
void ListBox::SetItemIndex(int i) {
    if (i < -1 || i >= Count()) i = -1;
    if (i == itemIndex_) return;
    itemIndex_ = i;
    if (i >= 0) {
        if (i < topIndex_) topIndex_ = i;
        if (i >= topIndex_ + VisibleRows()) topIndex_ = i - VisibleRows() + 1;
    }
    Invalidate();
}

// Gives -1 above the first row or below the last item. With a border, y = 30 is (30 - 2) / 13 = 2
// rows below the top one. A row cut off at the bottom edge can be hit as well, just as Paint draws
// it.
int ListBox::RowAt(int y) const {
    const int top = border ? 2 : 0;
    if (y < top) return -1;
    const int row = topIndex_ + (y - top) / std::max(1, itemHeight);
    return row < Count() ? row : -1;
}

void ListBox::Paint(Canvas& c) {
    const Rect r = Bounds(0, 0, width_, height_);
    look::FillRect(c, r, color_);
    if (border) look::SunkenField(c, r);
    const int b = border ? 2 : 0;
    const bool sb = HasScrollBar();
    const Rect inner = Rect{b, b, width_ - b - (sb ? kSB : 0), height_ - b};
    c.font = GetFont();
    const Rect oldClip = c.DeviceClip();
    // The last row may be only partly in view, so the clip keeps it off the border.
    c.SetDeviceClip(inner.Offset(c.Origin().x, c.Origin().y).Intersect(oldClip));
    for (int i = topIndex_, y = inner.top; i < Count() && y < inner.bottom; ++i, y += itemHeight) {
        const Rect row = Rect{inner.left, y, inner.right, y + itemHeight};
        const bool sel = i == itemIndex_;
        if (sel) look::FillRect(c, row, clHighlight);
        // The colour is put back after each row, or the rows below the selected one would be drawn
        // in the highlight colour.
        const Color keep = c.font.color;
        if (sel) c.font.color = clHighlightText;
        look::Text(c, row.left + 2, y + (itemHeight - c.TextHeight("Ag")) / 2, items_[static_cast<std::size_t>(i)],
                   LooksEnabled());
        c.font.color = keep;
        if (sel && Focused()) look::FocusRect(c, row);
    }
    c.SetDeviceClip(oldClip);
    if (sb) look::VScrollBar(c, Rect{width_ - b - kSB, b, width_ - b, height_ - b}, topIndex_, VisibleRows(), Count());
}

// A left press on the scroll bar scrolls and leaves the selection alone; a press elsewhere picks
// the row under it, and a press below the last item changes nothing. Control::MouseDown comes last
// on both paths, once the new state is in place.
void ListBox::MouseDown(MouseButton btn, ShiftState s, int x, int y) {
    const int b = border ? 2 : 0;
    if (HasScrollBar() && x >= width_ - b - kSB && btn == MouseButton::Left) {
        const Rect bar = Rect{width_ - b - kSB, b, width_ - b, height_ - b};
        const Rect thumb = look::VThumb(bar, topIndex_, VisibleRows(), Count());
        if (y < bar.top + kSB) SetTopIndex(topIndex_ - 1);
        else if (y >= bar.bottom - kSB) SetTopIndex(topIndex_ + 1);
        else if (thumb.Contains(x, y)) dragThumb_ = y - thumb.top;
        else if (y < thumb.top) SetTopIndex(topIndex_ - VisibleRows());
        else SetTopIndex(topIndex_ + VisibleRows());
        Control::MouseDown(btn, s, x, y);
        return;
    }
    // A press on the rows ends any thumb drag, so moves that follow do not scroll.
    dragThumb_ = -1;
    const int row = RowAt(y);
    if (row >= 0) SetItemIndex(row);
    Control::MouseDown(btn, s, x, y);
}

// Turns the pointer's place on the track into a top row while the thumb is held. dragThumb_ is -1
// when no drag is on; a move without the left button ends one.
void ListBox::MouseMove(ShiftState s, int x, int y) {
    if ((s & ssLeft) && dragThumb_ >= 0) {
        const int b = border ? 2 : 0;
        const Rect bar = Rect{width_ - b - kSB, b, width_ - b, height_ - b};
        const Rect thumb = look::VThumb(bar, topIndex_, VisibleRows(), Count());
        // The thumb's own height comes off, because its top can only travel the rest of the track.
        const int track = bar.Height() - 2 * kSB - thumb.Height();
        // With 40 pixels of travel and 27 items of which 7 show, a thumb 10 pixels down gives 10 *
        // 20 / 40 = row 5. Positions beyond either end are clamped by SetTopIndex, and no travel
        // at all would mean dividing by zero.
        if (track > 0) SetTopIndex((y - dragThumb_ - bar.top - kSB) * (Count() - VisibleRows()) / track);
    } else if (!(s & ssLeft)) {
        dragThumb_ = -1;
    }
    Control::MouseMove(s, x, y);
}

void ListBox::MouseWheel(int delta, ShiftState) { SetTopIndex(topIndex_ - delta * 3); }

// Moves the selection and runs onClick, after the change, only when the row differs. An empty list
// leaves the key unhandled.
bool ListBox::KeyDown(KeyCode& k, ShiftState) {
    if (Count() == 0) return false;
    int i = itemIndex_;
    switch (k) {
        // With nothing selected i is -1, so both Up and Down pick the first row.
        case key::Up: i = std::max(0, i - 1); break;
        case key::Down: i = std::min(Count() - 1, i + 1); break;
        case key::Home: i = 0; break;
        case key::End: i = Count() - 1; break;
        case key::PageUp: i = std::max(0, i - VisibleRows()); break;
        // No selection counts as row 0 here, so the first PageDown goes one full page down.
        case key::PageDown: i = std::min(Count() - 1, std::max(0, i) + VisibleRows()); break;
        default: return false;
    }
    if (i != itemIndex_) {
        SetItemIndex(i);
        if (onClick) onClick();
    }
    return true;
}

// ---------------------------------------------------------------- DrawGrid

DrawGrid::DrawGrid(Control* parent) : WinControl(parent) {
    width_ = 320;
    height_ = 120;
    color_ = clWindow;
    colWidths_.assign(5, defaultColWidth);
    rowHeights_.assign(5, defaultRowHeight_);
}

// Columns that remain keep their widths, and new ones get the current defaultColWidth. The current
// column is pulled back into range without running onSelectCell. leftCol_ needs no change, as
// LeftCol() clamps it on each read.
void DrawGrid::SetColCount(int n) {
    n = std::max(0, n);
    colWidths_.resize(static_cast<std::size_t>(n), defaultColWidth);
    col_ = std::clamp(col_, 0, std::max(0, n - 1));
    Invalidate();
}

void DrawGrid::SetRowCount(int n) {
    n = std::max(0, n);
    rowHeights_.resize(static_cast<std::size_t>(n), defaultRowHeight_);
    // The lower bound may not pass the upper one, which std::clamp requires. With one fixed row
    // and n = 1 both bounds are 0, so the current row becomes 0.
    row_ = std::clamp(row_, std::min(fixedRows, std::max(0, n - 1)), std::max(0, n - 1));
    // Unlike leftCol_, topRow_ is read as it stands, so it has to be put right here.
    topRow_ = std::clamp(topRow_, fixedRows, std::max(fixedRows, n - 1));
    Invalidate();
}

int DrawGrid::ColWidth(int c) const {
    if (c < 0 || c >= ColCount()) ThrowRangeError(c, 0, ColCount() - 1);
    return colWidths_[static_cast<std::size_t>(c)];
}

void DrawGrid::SetColWidth(int c, int w) {
    if (c < 0 || c >= ColCount()) ThrowRangeError(c, 0, ColCount() - 1);
    colWidths_[static_cast<std::size_t>(c)] = std::max(0, w);
    Invalidate();
}

int DrawGrid::RowHeight(int r) const {
    if (r < 0 || r >= RowCount()) ThrowRangeError(r, 0, RowCount() - 1);
    return rowHeights_[static_cast<std::size_t>(r)];
}

void DrawGrid::SetRowHeight(int r, int h) {
    if (r < 0 || r >= RowCount()) ThrowRangeError(r, 0, RowCount() - 1);
    rowHeights_[static_cast<std::size_t>(r)] = std::max(0, h);
    Invalidate();
}

// Sets every row, so heights given earlier through SetRowHeight are lost. Changing
// defaultColWidth, in contrast, affects only columns added later.
void DrawGrid::SetDefaultRowHeight(int h) {
    defaultRowHeight_ = std::max(0, h);
    std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
    Invalidate();
}

// Works from the raw size and must not call GridWidth or DataHeight, which call back into it. For
// example, in 316 by 116 pixels inside the border, rows of 110 fit but columns of 320 do not; the
// horizontal bar then leaves 100 for the rows, so the vertical bar is needed too.
void DrawGrid::ScrollBars(bool& vert, bool& horz) const {
    const int inner = border ? 4 : 0;
    int rows = 0;
    for (int r = 0; r < RowCount(); ++r) rows += RowHeight(r) + gridLineWidth;
    const int cols = ColumnsWidth(0, ColCount());
    // Each bar takes room from the other direction, so a second look settles both.
    vert = vertScrollBar && rows > height_ - inner;
    horz = horzScrollBar && cols > width_ - inner - (vert ? kSB : 0);
    vert = vertScrollBar && rows > height_ - inner - (horz ? kSB : 0);
    horz = horzScrollBar && cols > width_ - inner - (vert ? kSB : 0);
}

bool DrawGrid::HasVertScrollBar() const {
    bool v = false, h = false;
    ScrollBars(v, h);
    return v;
}

bool DrawGrid::HasHorzScrollBar() const {
    bool v = false, h = false;
    ScrollBars(v, h);
    return h;
}

int DrawGrid::DataHeight() const { return height_ - (border ? 4 : 0) - (HasHorzScrollBar() ? kSB : 0); }

int DrawGrid::GridWidth() const { return width_ - (border ? 4 : 0) - (HasVertScrollBar() ? kSB : 0); }

// Stops short of the horizontal bar when both show; Paint fills the corner left between them. The
// rectangle is computed even when the bar is hidden, so callers check that first.
Rect DrawGrid::VertBarRect() const {
    const int b = border ? 2 : 0;
    return Rect{width_ - b - kSB, b, width_ - b, height_ - b - (HasHorzScrollBar() ? kSB : 0)};
}

Rect DrawGrid::HorzBarRect() const {
    const int b = border ? 2 : 0;
    return Rect{b, height_ - b - kSB, width_ - b - (HasVertScrollBar() ? kSB : 0), height_ - b};
}

int DrawGrid::ColumnsWidth(int from, int to) const {
    int w = 0;
    for (int c = std::max(0, from); c < std::min(to, ColCount()); ++c) {
        const int cw = colWidths_[static_cast<std::size_t>(c)];
        if (cw > 0) w += cw + gridLineWidth;
    }
    return w;
}

// Counts the scrolling rows that fit whole from topRow_ down, below the fixed ones, and gives at
// least 1. With the default grid, 116 pixels less 25 for the fixed row leave 91, enough for 3 rows
// of 25. With uneven heights the answer depends on topRow_.
int DrawGrid::VisibleRowCount() const {
    int h = DataHeight();
    for (int r = 0; r < std::min(fixedRows, RowCount()); ++r) h -= RowHeight(r) + gridLineWidth;
    int n = 0;
    for (int r = topRow_; r < RowCount(); ++r) {
        h -= RowHeight(r) + gridLineWidth;
        if (h < 0) break;
        ++n;
    }
    return std::max(1, n);
}

// Adds up columns from the right until the room is used. The default grid has 300 - 65 = 235
// pixels beside its fixed column; columns 4, 3 and 2 take 195, and column 1 would make 260, so the
// result is 2.
int DrawGrid::MaxLeftCol() const {
    const int lo = std::max(0, fixedCols);
    if (ColCount() <= lo) return lo;
    const int room = GridWidth() - ColumnsWidth(0, lo);
    // The leftmost column from which all the last columns fit; at least the last one.
    int left = ColCount() - 1;
    int used = 0;
    for (int c = ColCount() - 1; c >= lo; --c) {
        used += ColumnsWidth(c, c + 1);
        if (used > room) break;
        left = c;
    }
    return left;
}

int DrawGrid::LeftCol() const {
    const int lo = std::max(0, fixedCols);
    return std::clamp(leftCol_, lo, std::max(lo, MaxLeftCol()));
}

// Compares the clamped positions before and after, so a request beyond the end causes no repaint.
void DrawGrid::SetLeftCol(int c) {
    const int old = LeftCol();
    const int lo = std::max(0, fixedCols);
    leftCol_ = std::clamp(c, lo, std::max(lo, MaxLeftCol()));
    if (LeftCol() != old) Invalidate();
}

int DrawGrid::VisibleColCount() const {
    const int room = GridWidth() - ColumnsWidth(0, fixedCols);
    int used = 0, n = 0;
    for (int c = LeftCol(); c < ColCount(); ++c) {
        used += ColumnsWidth(c, c + 1);
        if (used > room) break;
        ++n;
    }
    return std::max(1, n);
}

// Scrolling columns are placed straight after the fixed ones, starting at LeftCol. With the
// default widths and LeftCol at 2, column 3 starts at 2 + 65 + 65 = 132. Columns scrolled off to
// the left, or starting past the right edge, give -1; one cut off by that edge still has a
// position.
int DrawGrid::ColLeft(int col) const {
    if (col < 0 || col >= ColCount()) return -1;
    const int b = border ? 2 : 0;
    int x = b;
    if (col < fixedCols) {
        x += ColumnsWidth(0, col);
    } else {
        const int left = LeftCol();
        if (col < left) return -1;
        x += ColumnsWidth(0, fixedCols) + ColumnsWidth(left, col);
    }
    return x < b + GridWidth() ? x : -1;
}

int DrawGrid::RowTop(int row) const {
    if (row < 0 || row >= RowCount()) return -1;
    const int b = border ? 2 : 0;
    int y = b;
    if (row < fixedRows) {
        for (int r = 0; r < row; ++r) y += RowHeight(r) + gridLineWidth;
    } else {
        if (row < topRow_) return -1;
        for (int r = 0; r < std::min(fixedRows, RowCount()); ++r) y += RowHeight(r) + gridLineWidth;
        for (int r = topRow_; r < row; ++r) y += RowHeight(r) + gridLineWidth;
    }
    return y < b + DataHeight() ? y : -1;
}

// Covers the cell without its grid line, and may reach past the data area when the cell is only
// partly in view.
Rect DrawGrid::CellRect(int col, int row) const {
    const int x = ColLeft(col), y = RowTop(row);
    if (x < 0 || y < 0) return {};
    return Bounds(x, y, colWidths_[static_cast<std::size_t>(col)], RowHeight(row));
}

// Fixed cells are reported as well; MouseDown decides what to do with them. Points on the border
// or a scroll bar belong to no cell.
Point DrawGrid::MouseCell(int x, int y) const {
    const int b = border ? 2 : 0;
    if (!Rect{b, b, b + GridWidth(), b + DataHeight()}.Contains(x, y)) return {-1, -1};
    // The grid line to the right and below belongs to the cell.
    int row = -1, col = -1;
    // RowTop gives -1 for rows out of view, so a row scrolled under the fixed ones cannot be hit.
    for (int r = 0; r < RowCount() && row < 0; ++r) {
        const int top = RowTop(r);
        if (top >= 0 && RowHeight(r) > 0 && y >= top && y < top + RowHeight(r) + gridLineWidth) row = r;
    }
    for (int c = 0; c < ColCount() && col < 0; ++c) {
        const int left = ColLeft(c), w = colWidths_[static_cast<std::size_t>(c)];
        if (left >= 0 && w > 0 && x >= left && x < left + w + gridLineWidth) col = c;
    }
    if (row < 0 || col < 0) return {-1, -1};
    return {col, row};
}

// The path by which keys, presses, SetRow and SetCol change the current cell. Returns false, with
// nothing changed here, for a cell outside the grid, for the same cell without force, or when
// onSelectCell refuses. Scrolling comes after the cell is stored, since ScrollInView works from
// row_ and col_.
bool DrawGrid::MoveTo(int col, int row, bool force) {
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount()) return false;
    if (!force && row == row_ && col == col_) return false;
    bool can = true;
    // Row and Col still hold the old cell while the event runs.
    if (onSelectCell) onSelectCell(col, row, can);
    if (!can) return false;
    row_ = row;
    col_ = col;
    ScrollInView();
    Invalidate();
    return true;
}

void DrawGrid::SetRow(int r) {
    if (r < 0 || r >= RowCount()) ThrowRangeError(r, 0, RowCount() - 1);
    if (r == row_) return;
    MoveTo(col_, r, false);
}

void DrawGrid::SetCol(int c) {
    if (c < 0 || c >= ColCount()) ThrowRangeError(c, 0, ColCount() - 1);
    if (c == col_) return;
    MoveTo(c, row_, false);
}

// The last top row leaves a full page in view: 5 rows with 3 visible stop at 2, showing rows 2, 3
// and 4. The result is never a fixed row.
void DrawGrid::SetTopRow(int r) {
    const int maxTop = std::max(fixedRows, RowCount() - VisibleRowCount());
    r = std::clamp(r, fixedRows, maxTop);
    if (r == topRow_) return;
    topRow_ = r;
    Invalidate();
}

void DrawGrid::ScrollInView() {
    // A fixed row is not scrolled, so it needs nothing. Otherwise the top moves one row at a time,
    // because the number of rows that fit may change with each step. In the default grid, going to
    // row 4 moves the top from 1 to 2.
    if (row_ >= fixedRows) {
        if (row_ < topRow_) topRow_ = row_;
        while (row_ >= topRow_ + VisibleRowCount() && topRow_ < RowCount() - 1) ++topRow_;
    }
    // A whole-row pick leaves the columns where the player scrolled them.
    if (rowSelect || col_ < fixedCols) return;
    // LeftCol() is used for the comparison and for each step to the right, as the stored leftCol_
    // may lie outside the present range.
    if (col_ < LeftCol()) leftCol_ = col_;
    while (col_ >= LeftCol() + VisibleColCount() && LeftCol() < MaxLeftCol()) leftCol_ = LeftCol() + 1;
}

// While Paint runs, this hands out the canvas in use, with its clip untouched. At other times it
// prepares the grid's own surface, resets origin and clip, and marks the screen dirty so that the
// drawing gets shown.
Canvas& DrawGrid::GetCanvas() {
    if (drawCanvas_) return *drawCanvas_;
    EnsureSurface();
    App().MarkScreenDirty();
    Canvas& c = surface_->Canvas();
    const int b = border ? 2 : 0;
    c.SetOrigin(0, 0);
    c.SetDeviceClip(Rect{b, b, b + GridWidth(), b + DataHeight()});
    return c;
}

void DrawGrid::Paint(Canvas& pc) {
    const Rect all = Bounds(0, 0, width_, height_);
    look::FillRect(pc, all, color_);
    const int b = border ? 2 : 0;
    const Rect data = Rect{b, b, b + GridWidth(), b + DataHeight()};
    // Cells are drawn on the grid's own canvas, clipped to the grid only.
    Canvas& c = surface_->Canvas();
    c.SetOrigin(0, 0);
    // Keeps the drawing to the part being repainted, inside the border and clear of the scroll
    // bars.
    c.SetDeviceClip(data.Intersect(paintClip_));
    c.font = GetFont();
    c.brush.color = color_;
    c.brush.style = BrushStyle::Solid;
    c.pen = Pen{};
    // From here until it is cleared below, GetCanvas called from onDrawCell returns this canvas.
    drawCanvas_ = &c;
    auto drawRow = [&](int r) {
        for (int col = 0; col < ColCount(); ++col) {
            const Rect cr = CellRect(col, r);
            // Skips columns out of view and those of zero width.
            if (cr.Empty() || cr.left >= data.right) continue;
            GridCellState st;
            st.fixed = r < fixedRows || col < fixedCols;
            // With rowSelect the whole current row is selected apart from its fixed cells, yet
            // only the cell in the current column counts as focused.
            st.selected = !st.fixed && r == row_ && (rowSelect || col == col_);
            st.focused = st.selected && Focused() && (!rowSelect || col == col_);
            const Color lineColor = st.fixed ? clBlack : clBtnFace;
            if (gridLineWidth > 0) {
                look::FillRect(c, Rect{cr.right, cr.top, cr.right + gridLineWidth, cr.bottom + gridLineWidth}, lineColor);
                look::FillRect(c, Rect{cr.left, cr.bottom, cr.right + gridLineWidth, cr.bottom + gridLineWidth},
                               lineColor);
            }
            look::FillRect(c, cr, st.fixed ? fixedColor : st.selected ? clHighlight : color_);
            if (st.fixed) look::ThinRaised(c, cr);
            // The handler may have changed the font or brush colour for the previous cell, so they
            // are set again for each one. The pen and brush style are set only once, before the
            // first row.
            c.font = GetFont();
            if (st.selected) c.font.color = clHighlightText;
            c.brush.color = st.fixed ? fixedColor : st.selected ? clHighlight : color_;
            if (onDrawCell) onDrawCell(col, r, cr, st);
            // Undoes any origin or clip the handler set, which would otherwise shift or cut the
            // next cell.
            c.SetOrigin(0, 0);
            c.SetDeviceClip(data.Intersect(paintClip_));
        }
        // A row selection gets one focus rectangle around the full row, drawn after its cells so
        // that they do not cover it.
        if (rowSelect && r == row_ && Focused() && r >= fixedRows) {
            const int top = RowTop(r);
            if (top >= 0 && RowHeight(r) > 0) look::FocusRect(c, Rect{b, top, data.right, top + RowHeight(r)});
        }
    };
    App().Guard([&] {
        for (int r = 0; r < std::min(fixedRows, RowCount()); ++r) drawRow(r);
        // Stops at the first row that starts below the data area; a row cut off at the bottom is
        // still drawn.
        for (int r = topRow_; r < RowCount() && RowTop(r) >= 0; ++r) drawRow(r);
    });
    // Later calls to GetCanvas must take the other path again, which marks the screen dirty.
    drawCanvas_ = nullptr;
    c.ResetClip();
    if (border) look::SunkenField(pc, all);
    bool vbar = false, hbar = false;
    ScrollBars(vbar, hbar);
    // The bar counts scrolling rows only. The default grid passes first 0, visible 3 and total 4.
    if (vbar)
        look::VScrollBar(pc, VertBarRect(), topRow_ - fixedRows, VisibleRowCount(), RowCount() - fixedRows);
    if (hbar) {
        // The thumb spans the part of the scrollable columns that fits, so it
        // reaches the end exactly at the last left column.
        const int lo = std::max(0, fixedCols);
        // In the default grid with this bar on there are 4 scrolling columns and the last left
        // column is 2, so the thumb spans 4 - (2 - 1) = 3 of them.
        const int total = ColCount() - lo;
        look::HScrollBar(pc, HorzBarRect(), LeftCol() - lo, total - (MaxLeftCol() - lo), total);
    }
    if (vbar && hbar) look::FillRect(pc, Rect{width_ - b - kSB, height_ - b - kSB, width_ - b, height_ - b}, clBtnFace);
}

// The bars are tried before the cells. Arrows move by one row or column and the track by a page,
// while a press on the thumb itself moves nothing. Control::MouseDown runs on every path, after
// the grid has changed.
void DrawGrid::MouseDown(MouseButton btn, ShiftState s, int x, int y) {
    if (btn == MouseButton::Left) {
        bool vbar = false, hbar = false;
        ScrollBars(vbar, hbar);
        const Rect vr = VertBarRect(), hr = HorzBarRect();
        if (vbar && vr.Contains(x, y)) {
            const Rect thumb = look::VThumb(vr, topRow_ - fixedRows, VisibleRowCount(), RowCount() - fixedRows);
            if (y < vr.top + kSB) SetTopRow(topRow_ - 1);
            else if (y >= vr.bottom - kSB) SetTopRow(topRow_ + 1);
            else if (!thumb.Empty() && y < thumb.top) SetTopRow(topRow_ - VisibleRowCount());
            else if (!thumb.Empty() && y >= thumb.bottom) SetTopRow(topRow_ + VisibleRowCount());
            Control::MouseDown(btn, s, x, y);
            return;
        }
        if (hbar && hr.Contains(x, y)) {
            const int lo = std::max(0, fixedCols);
            const int total = ColCount() - lo;
            const Rect thumb = look::HThumb(hr, LeftCol() - lo, total - (MaxLeftCol() - lo), total);
            if (x < hr.left + kSB) SetLeftCol(LeftCol() - 1);
            else if (x >= hr.right - kSB) SetLeftCol(LeftCol() + 1);
            else if (!thumb.Empty() && x < thumb.left) SetLeftCol(LeftCol() - VisibleColCount());
            else if (!thumb.Empty() && x >= thumb.right) SetLeftCol(LeftCol() + VisibleColCount());
            Control::MouseDown(btn, s, x, y);
            return;
        }
        const Point cell = MouseCell(x, y);
        // A press on a fixed row picks nothing. One on a fixed column picks that row, with the
        // first scrolling column, or with the column kept when rowSelect is on.
        if (cell.y >= fixedRows && cell.x >= 0) {
            const int col = rowSelect ? col_ : std::max(cell.x, fixedCols);
            // Forced, so pressing the current cell again still runs onSelectCell.
            MoveTo(std::min(col, ColCount() - 1), cell.y, true);
        }
    }
    Control::MouseDown(btn, s, x, y);
}

// Scrolls one row for each unit of delta, without moving the current cell.
void DrawGrid::MouseWheel(int delta, ShiftState) { SetTopRow(topRow_ - delta); }

// The current cell stays off the fixed rows here, so a grid with nothing but fixed rows leaves the
// key unhandled. A handled key returns true even when onSelectCell refuses the move.
bool DrawGrid::KeyDown(KeyCode& k, ShiftState) {
    if (RowCount() <= fixedRows) return false;
    int r = row_, c = col_;
    const int lastRow = RowCount() - 1;
    switch (k) {
        case key::Up: r = std::max(fixedRows, r - 1); break;
        case key::Down: r = std::min(lastRow, r + 1); break;
        case key::PageUp: r = std::max(fixedRows, r - VisibleRowCount()); break;
        case key::PageDown: r = std::min(lastRow, r + VisibleRowCount()); break;
        case key::Home: r = fixedRows; break;
        case key::End: r = lastRow; break;
        case key::Left:
            // With whole rows selected, Left and Right mean nothing to the grid and are reported
            // as unhandled.
            if (rowSelect) return false;
            c = std::max(fixedCols, c - 1);
            break;
        case key::Right:
            if (rowSelect) return false;
            c = std::min(ColCount() - 1, c + 1);
            break;
        default: return false;
    }
    // Arrow keys pick a cell every time, even at the edge.
    MoveTo(c, r, true);
    return true;
}

}  // namespace plat
