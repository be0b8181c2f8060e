#pragma once
// The application object: the stack of forms, the message loop and its nested
// loops, timers, the error box at the event boundary, and the two backends
// (an SDL window, or headless for tests) under the same code.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/form.h"
#include "platform/input.h"

namespace plat {

class Timer;

// One piece of input, in game-screen pixels.
struct InputEvent {
    enum class Kind {
        MouseDown,
        MouseUp,
        MouseMove,
        MouseLeaveWindow,
        Wheel,
        KeyDown,
        KeyUp,
        Text,
        CloseRequest,
        Call,
        WindowFocusLost,
        WindowFocusGained
    };
    Kind kind = Kind::MouseMove;
    int x = 0, y = 0;
    MouseButton button = MouseButton::Left;
    ShiftState shift = 0;
    int clicks = 1;
    KeyCode key = 0;
    int wheel = 0;
    std::string text;
    std::function<void()> call;
    // CloseRequest: the form whose close box was clicked; none for the desktop's request.
    Form* form = nullptr;
    // When the player made it, on the game clock; 0 (posted without one): as it is handled.
    std::uint64_t time = 0;
};

// An edge of the game screen.
enum class ScreenSide { Left, Right, Top, Bottom };

enum class MsgIcon { None, Information, Exclamation, Stop, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };

struct MessageBoxInfo {
    std::string text;
    std::string caption;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    bool isError = false;
};

class Application {
public:
    Application();
    ~Application();

    std::string title;

    // Backends. Headless is the default; StartSdl opens the window (false when
    // SDL has no display: its invisible offscreen and dummy drivers count as
    // none unless SDL_VIDEODRIVER chose them) and installs the Delay hook either way.
    bool StartSdl(const std::string& windowTitle, int windowWidth = 800, int windowHeight = 600);
    void StopSdl();
    bool Headless() const { return !sdl_; }

    // The main form: closing it ends the program.
    void SetMainForm(Form* f) { mainForm_ = f; }
    Form* MainForm() const { return mainForm_; }

    // The main message loop; returns once Terminate has been called.
    void Run();
    // Handles everything pending (input, timers, painting) and returns.
    void ProcessMessages();
    // Ends every loop, nested ones included. Wait loops of the game test Terminated.
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Lets loops run again after Terminate (tests run several loops in a row).
    void ClearTerminated() {
        terminated_ = false;
        signalled_ = false;
        stalled_ = false;
        idleTurns_ = 0;
    }

    // Forms in z-order, bottom first (shown ones only).
    const std::vector<Form*>& ZOrder() const { return zorder_; }
    Form* ActiveForm() const { return active_; }
    Form* TopForm() const { return zorder_.empty() ? nullptr : zorder_.back(); }
    int LoopDepth() const { return loopDepth_; }

    // Runs an event handler: an error escaping it shows the error box and is swallowed.
    void Guard(const std::function<void()>& handler);
    void ShowError(const std::string& text);
    // True while an error box runs, the activation of the form it returns to included.
    bool InErrorBox() const { return inErrorBox_; }
    // Message boxes; the caption defaults to the title.
    ModalResult MessageBox(const std::string& text, const std::string& caption = "",
                           MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None);
    // Every box shown, oldest first, and the texts of the error boxes.
    std::vector<MessageBoxInfo> messageLog;
    std::vector<std::string> errorLog;
    // Tests answer message boxes here instead of showing them (return the result).
    std::function<ModalResult(const MessageBoxInfo&)> messageBoxHook;

    // Input. Posted events are queued and dispatched by the loops in order.
    void Post(InputEvent e);
    void PostMouseDown(int x, int y, MouseButton b = MouseButton::Left, ShiftState s = 0, int clicks = 1);
    void PostMouseUp(int x, int y, MouseButton b = MouseButton::Left, ShiftState s = 0);
    void PostMouseMove(int x, int y, ShiftState s = 0);
    // The pointer has left the game window: the control under it gets MouseLeave.
    void PostMouseLeaveWindow();
    // The game window has lost the keyboard focus (or was hidden), or has it again.
    void PostWindowFocus(bool focused);
    void PostClick(int x, int y, MouseButton b = MouseButton::Left, ShiftState s = 0);
    void PostKey(KeyCode k, ShiftState s = 0);  // down and up
    void PostKeyDown(KeyCode k, ShiftState s = 0);
    void PostKeyUp(KeyCode k, ShiftState s = 0);
    void PostText(const std::string& latin1);
    void PostWheel(int x, int y, int delta);
    // The desktop's close request (window close button, Alt+F4 of the desktop),
    // or with a form the close box of that form, which always closes that form.
    void PostCloseRequest(Form* form = nullptr);
    // When set, every close request of the desktop comes here, whatever form is
    // active (F4 reads as down meanwhile); unset, it reaches the active form as Alt+F4.
    std::function<void()> onCloseRequest;
    // A termination signal (kill, the desktop's logout) ends the program at
    // once, wherever it is: onTerminationSignal runs, every loop ends and no
    // pause waits any more. Unlike a close request it asks the player nothing.
    void TerminationSignal();
    bool Signalled() const { return signalled_; }
    std::function<void()> onTerminationSignal;
    // Runs fn inside the loop, in order with the input (tests script with it).
    void PostCall(std::function<void()> fn);
    std::size_t QueuedEvents() const { return queue_.size(); }
    Point MousePos() const { return mouse_; }
    // Whether the pointer went off the game screen across that edge and is
    // still beyond it: in the window's margin around the scaled screen, or
    // outside the window while the window keeps the focus (where the desktop
    // does not tell, the pointer stays where it went out).
    bool PointerPast(ScreenSide side);
    bool WindowFocused() const { return windowFocused_; }
    // Headless: when a loop has nothing left to do, this is asked for more
    // (return false to end); without it the application terminates. A loop
    // has nothing left when it would wait with nothing queued and no timer
    // running: a modal or main loop at once, a wait loop calling
    // ProcessMessages after this many calls in a row that found nothing to do.
    std::function<bool()> onHeadlessIdle;
    static constexpr int kIdleTurnsToStall = 100;
    bool Stalled() const { return stalled_; }

    // Screen: composes the surfaces of the shown forms and shows the result.
    const Bitmap& Screen();
    void Present();
    void MarkScreenDirty() { screenDirty_ = true; }
    void SaveScreenshot(const std::string& pngPath);
    // Pixel of the composed screen (composes first).
    Color ScreenPixel(int x, int y);
    int PresentCount() const { return presents_; }

    // Hints and cursors.
    int hintPause = 500;
    bool HintShowing() const { return hintShown_; }
    const std::string& HintText() const { return hintText_; }
    Cursor CurrentCursor() const { return cursor_; }
    // The control under the pointer (disabled ones too), and the one that has
    // had MouseEnter without MouseLeave since.
    Control* HoverControl() const { return hover_; }
    Control* EnteredControl() const { return entered_; }
    Control* CaptureControl() const { return capture_; }

    // Back to a clean state between tests (no form may be shown).
    void ResetForTests();

    // Internal: used by forms, controls and timers.
    void FormCreated(Form* f);
    void FormShown(Form* f);
    void FormHidden(Form* f, bool activateNext);
    void Activate(Form* f);
    void BringToFront(Form* f);
    void FormDestroyed(Form* f);
    void ControlDestroyed(Control* c);
    void RegisterTimer(Timer* t);
    void UnregisterTimer(Timer* t);
    // One turn of a loop; wait = block until something happens.
    void RunOnce(bool wait);
    void RunModal(Form* f);
    // The desktop sends typed text while the active form's focused control is an edit.
    void UpdateTextInput();
    bool TextInputOn() const { return textInputOn_; }

private:
    struct SdlState;
    bool DispatchOne();
    void Dispatch(InputEvent& e);
    // A press or key made before f was shown or activated is not for f.
    static bool MadeBefore(const InputEvent& e, const Form* f) { return e.time != 0 && e.time < f->inputSince_; }
    void DispatchMouse(InputEvent& e);
    bool FireTimers();
    // Nothing can happen any more: the modal form's stall handler, then
    // onHeadlessIdle, are asked for more, else the application terminates.
    void HeadlessStall();
    bool PaintAll();
    void UpdateHint();
    bool HintWanted() const;
    // The control under the pointer, on the topmost form there (nullptr: none).
    Control* ControlUnder(int x, int y, Form** form = nullptr);
    // Follows the pointer: the control under it and the one entered; true when either changed.
    bool UpdateHover();
    bool SetEntered(Control* c);
    void UpdateCursor();
    // The work of a pass after its input: timers, painting, hint, cursor, the screen.
    bool AfterInput();
    void PumpBackend(bool wait, int timeoutMs);
    // The pointer's place outside the window in game-screen pixels, when the desktop tells.
    bool DesktopPointer(Point& p) const;
    std::int64_t MsToNextDue();
    void Compose();
    Control* HitTest(Form* f, int x, int y);
    // A form that lay at zorder_[below] has gone from area: the forms beneath it
    // that now show part of it are painted again, as an uncovered window is.
    void RepaintUncovered(std::size_t below, const Rect& area);
    void WaitHook(std::uint32_t ms);

    struct ModalFrame {
        Form* form = nullptr;
        Form* prevActive = nullptr;
        std::vector<Form*> disabled;
    };
    std::vector<ModalFrame> modalFrames_;
    std::vector<Form*> forms_;
    std::vector<Form*> zorder_;
    Form* active_ = nullptr;
    Form* mainForm_ = nullptr;
    std::vector<Timer*> timers_;
    std::deque<InputEvent> queue_;
    bool terminated_ = false;
    bool signalled_ = false;
    bool stalled_ = false;
    int idleTurns_ = 0;
    int loopDepth_ = 0;

    Bitmap screen_;
    bool screenDirty_ = true;
    int presents_ = 0;
    Point mouse_{-1, -1};
    ShiftState buttons_ = 0;
    Control* capture_ = nullptr;
    Control* hover_ = nullptr;
    Control* entered_ = nullptr;
    bool pointerIn_ = false;
    // The pointer's last place in the window, on the screen or in its margin.
    Point lastInWindow_{-1, -1};
    bool pointerSeen_ = false;
    bool windowFocused_ = true;
    bool textInputOn_ = false;
    Control* pressed_ = nullptr;
    // Buttons whose press was refused: their release is not delivered either.
    ShiftState refusedButtons_ = 0;
    std::uint64_t hoverSince_ = 0;
    bool hintShown_ = false;
    std::string hintText_;
    Point hintPos_;
    Cursor cursor_ = Cursor::Arrow;
    bool inErrorBox_ = false;
    std::unique_ptr<SdlState> sdl_;
};

// The one application object.
Application& App();

}  // namespace plat
