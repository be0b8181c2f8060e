/*
 * Runs the program's one event loop. PumpBackend turns SDL events into InputEvents on queue_, the
 * Post functions add to the same queue, and Dispatch hands them one by one to the active form or
 * to the control under the pointer. After input a turn updates hover, fires timers, paints, and
 * presents if screenDirty_ is set. RunModal nests the same loop inside a handler, so handlers may
 * hide, free or activate forms while code further up the stack still runs; lists are therefore
 * copied and pointers checked again after calls. Without SDL the loop runs headless, on posted
 * input and timers.
 */
#include "platform/app.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>

#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/screen.h"
#include "platform/sound.h"

namespace plat {

// ---------------------------------------------------------------- key state

namespace {
// One flag per key code. PumpBackend sets it for desktop keys as they arrive, Dispatch for posted
// keys as they are handled.
std::array<bool, key::Limit> gKeys{};
}

// A code outside 0 to key::Limit - 1 reads as up, and SetKeyDown ignores it, so neither indexes
// past the array.
bool IsKeyDown(KeyCode k) { return k >= 0 && k < key::Limit && gKeys[static_cast<std::size_t>(k)]; }
void SetKeyDown(KeyCode k, bool down) {
    if (k >= 0 && k < key::Limit) gKeys[static_cast<std::size_t>(k)] = down;
}
void ClearKeyStates() { gKeys.fill(false); }

// Built at the first call, so a Timer constructor may use it however early it runs.
Application& App() {
    static Application app;
    return app;
}

// ---------------------------------------------------------------- SDL backend

struct Application::SdlState {
    // Raw SDL handles: resetting the owning pointer frees none of them, StopSdl does that by hand.
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // Filled by UpdateCursor as each shape is first wanted, and kept until StopSdl.
    std::map<Cursor, SDL_Cursor*> cursors;
    // What SDL was last told, so UpdateTextInput calls it on a change alone.
    bool textInput = false;
};

namespace {

// Letters come out as capitals and digits as their characters: SDLK_c is SDLK_a + 2 and gives 'A'
// + 2, which is 'C'. Left and right modifiers share one code. A result of 0 means the key has no
// code here, and PumpBackend drops the event.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return key::F1 + (k - SDLK_F1);
    switch (k) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return key::Return;
        case SDLK_ESCAPE: return key::Escape;
        case SDLK_BACKSPACE: return key::Back;
        case SDLK_TAB: return key::Tab;
        case SDLK_SPACE: return key::Space;
        case SDLK_DELETE: return key::Delete;
        case SDLK_INSERT: return key::Insert;
        case SDLK_HOME: return key::Home;
        case SDLK_END: return key::End;
        case SDLK_PAGEUP: return key::PageUp;
        case SDLK_PAGEDOWN: return key::PageDown;
        case SDLK_LEFT: return key::Left;
        case SDLK_RIGHT: return key::Right;
        case SDLK_UP: return key::Up;
        case SDLK_DOWN: return key::Down;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return key::Control;
        case SDLK_LALT:
        case SDLK_RALT: return key::Alt;
        case SDLK_PAUSE: return key::Pause;
        default: return 0;
    }
}

// Reads the modifiers as they stand when the event is pumped, since mouse events carry none of
// their own.
ShiftState ModState() {
    const SDL_Keymod m = SDL_GetModState();
    ShiftState s = 0;
    if (m & KMOD_SHIFT) s |= ssShift;
    if (m & KMOD_ALT) s |= ssAlt;
    if (m & KMOD_CTRL) s |= ssCtrl;
    return s;
}

// Buttons other than right and middle count as left.
MouseButton MapButton(Uint8 b) {
    if (b == SDL_BUTTON_RIGHT) return MouseButton::Right;
    if (b == SDL_BUTTON_MIDDLE) return MouseButton::Middle;
    return MouseButton::Left;
}

// The bit under which a button is kept in buttons_ and refusedButtons_ and passed to mouse
// handlers.
ShiftState ButtonBit(MouseButton b) {
    return b == MouseButton::Left ? ssLeft : b == MouseButton::Right ? ssRight : ssMiddle;
}

// A hidden control hides its whole branch: a paint pending there does not count until it shows
// again. Graphic children are not asked, so a repaint counts when a windowed control reports it.
bool TreeNeedsPaint(Control* c) {
    if (!c->Visible()) return false;
    if (c->IsWindowed() && c->NeedsPaint()) return true;
    for (Control* ch : c->Children())
        if (ch->IsWindowed() && TreeNeedsPaint(ch)) return true;
    return false;
}

// The parts of pieces that cut does not cover.
std::vector<Rect> Subtract(const std::vector<Rect>& pieces, const Rect& cut) {
    // A piece the cut misses passes through whole. A piece it covers entirely leaves four empty
    // parts, so nothing of it remains.
    std::vector<Rect> out;
    for (const Rect& p : pieces) {
        const Rect in = p.Intersect(cut);
        if (in.Empty()) {
            out.push_back(p);
            continue;
        }
        // Strips above and below take the full width, left and right the height of the cut, so no
        // parts overlap. Cutting {20,30,60,70} from {0,0,100,100} leaves {0,0,100,30},
        // {0,70,100,100}, {0,30,20,70} and {60,30,100,70}.
        const Rect parts[] = {{p.left, p.top, p.right, in.top},
                              {p.left, in.bottom, p.right, p.bottom},
                              {p.left, in.top, in.left, in.bottom},
                              {in.right, in.top, p.right, in.bottom}};
        for (const Rect& r : parts)
            if (!r.Empty()) out.push_back(r);
    }
    return out;
}

// Windowed controls of the tree lying in one of the screen areas get painted whole.
void InvalidateWindowedIn(Control* c, const std::vector<Rect>& areas) {
    for (Control* ch : c->Children()) {
        if (!ch->Visible() || !ch->IsWindowed()) continue;
        // The areas are in screen coordinates, so the child's rectangle is taken there too; the
        // invalidation below is in the child's own.
        const Point o = ch->ScreenOrigin();
        const Rect r = Bounds(o.x, o.y, ch->Width(), ch->Height());
        if (std::none_of(areas.begin(), areas.end(), [&](const Rect& a) { return !a.Intersect(r).Empty(); }))
            continue;
        ch->InvalidateRect(Bounds(0, 0, ch->Width(), ch->Height()));
        // Reached for children that touch an area; the branch of one that touches none is skipped
        // with it.
        InvalidateWindowedIn(ch, areas);
    }
}

// A control counts as part of its own tree, and a null control is in none.
bool InTree(Control* root, Control* c) {
    for (; c; c = c->Parent())
        if (c == root) return true;
    return false;
}

}  // namespace

Application::Application() : screen_(kScreenWidth, kScreenHeight, clBackground) {
    // The hook holds this object's address, so the destructor has to take it back before anything
    // else goes.
    SetWaitHook([this](std::uint32_t ms) { WaitHook(ms); });
}

Application::~Application() {
    SetWaitHook(nullptr);
    StopSdl();
}

// A second call is a harmless success. The early failures undo what was built so far and leave
// sdl_ null, so the program can go on headless.
bool Application::StartSdl(const std::string& windowTitle, int windowWidth, int windowHeight) {
    if (sdl_) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    // With no display SDL falls back on drivers that show nothing: the game
    // would run unseen for ever. Only an explicit choice may take them.
    const char* driver = SDL_GetCurrentVideoDriver();
    // A variable that is set but empty counts as no choice.
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if ((!chosen || !*chosen) && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // Built in a local and moved to sdl_ once set up, as the other methods take a non-null sdl_ to
    // mean a usable window and renderer.
    auto st = std::make_unique<SdlState>();
    st->window = SDL_CreateWindow(windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                                  windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!st->window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // No vertical sync: the game presents only what changed, and a present that
    // waited for the display would stretch every pause of an animation.
    st->renderer = SDL_CreateRenderer(st->window, -1, SDL_RENDERER_ACCELERATED);
    // Machines without accelerated drawing fall back to the software renderer.
    if (!st->renderer) st->renderer = SDL_CreateRenderer(st->window, -1, SDL_RENDERER_SOFTWARE);
    if (!st->renderer) {
        SDL_DestroyWindow(st->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // The game's 800 x 600 screen, scaled to the window with its aspect ratio kept.
    SDL_RenderSetLogicalSize(st->renderer, kScreenWidth, kScreenHeight);
    // As large as screen_, so Present can upload the whole picture with one fixed row length.
    st->texture = SDL_CreateTexture(st->renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                    kScreenHeight);
    // Brings SDL in line with textInput, which starts as false; otherwise UpdateTextInput would
    // see no difference and leave it on.
    SDL_StopTextInput();
    // The close button is the window's close request alone, not a quit as well.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    sdl_ = std::move(st);
    SetSoundOutputEnabled(true);
    // Forces Present to compose first, so the window opens with the current forms and not with
    // whatever screen_ held.
    screenDirty_ = true;
    Present();
    return true;
}

// Frees dependants first: the texture belongs to the renderer and the renderer to the window. The
// video subsystem goes last. A call without a running backend does nothing.
void Application::StopSdl() {
    if (!sdl_) return;
    for (auto& [k, c] : sdl_->cursors) SDL_FreeCursor(c);
    if (sdl_->texture) SDL_DestroyTexture(sdl_->texture);
    if (sdl_->renderer) SDL_DestroyRenderer(sdl_->renderer);
    if (sdl_->window) SDL_DestroyWindow(sdl_->window);
    sdl_.reset();
    ShutdownSound();
    SetSoundOutputEnabled(false);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Application::UpdateTextInput() {
    // A form that went with its edit focused must not leave text input on.
    const bool on = active_ && active_->visible_ && dynamic_cast<Edit*>(active_->focused_) != nullptr;
    // Kept up to date before the backend check, so the wish is known headless as well.
    textInputOn_ = on;
    if (!sdl_ || sdl_->textInput == on) return;
    sdl_->textInput = on;
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}

// Moves desktop events to queue_ and calls no control or form, so it can run during a pause in the
// middle of a handler. Key states and a termination signal are the exceptions and take effect at
// once.
void Application::PumpBackend(bool wait, int timeoutMs) {
    if (!sdl_) return;
    SDL_Event ev;
    // Waiting applies to the first event; the rest are drained by polling. The timeout is raised
    // to at least 1 ms.
    bool have = wait ? SDL_WaitEventTimeout(&ev, std::max(1, timeoutMs)) != 0 : SDL_PollEvent(&ev) != 0;
    while (have) {
        InputEvent e;
        bool post = true;
        // SDL stamps an event when it takes it from the desktop, on its own clock.
        const Uint32 age = SDL_GetTicks() - ev.common.timestamp;
        // The event is dated back on the game's clock: with now at 5000 and an age of 30 it gets
        // 4970. An age as large as the clock itself would give zero or wrap round, so it becomes
        // 1. The age is an unsigned difference and survives a wrap of SDL's tick counter.
        const std::uint64_t now = GetClock().StampMs();
        e.time = now > age ? now - age : 1;
        switch (ev.type) {
            // Only a signal: closing the window is a window event of its own.
            case SDL_QUIT:
                post = false;
                // Runs straight from the pump rather than through the queue, so WaitHook can cut a
                // pause short.
                TerminationSignal();
                break;
            case SDL_WINDOWEVENT:
                post = false;
                if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
                    e.kind = InputEvent::Kind::CloseRequest;
                    post = true;
                } else if (ev.window.event == SDL_WINDOWEVENT_LEAVE) {
                    e.kind = InputEvent::Kind::MouseLeaveWindow;
                    post = true;
                } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_HIDDEN ||
                           ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    e.kind = InputEvent::Kind::WindowFocusLost;
                    post = true;
                    // The window's contents may need drawing again, so the next turn presents even
                    // if no form changed.
                    screenDirty_ = true;
                } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    e.kind = InputEvent::Kind::WindowFocusGained;
                    post = true;
                    screenDirty_ = true;
                } else {
                    // Resizing, exposing and the like need no handler, just a fresh present.
                    screenDirty_ = true;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
                e.x = ev.button.x;
                e.y = ev.button.y;
                e.button = MapButton(ev.button.button);
                e.shift = ModState();
                // SDL counts quick repeated presses; DispatchMouse treats 2 or more as a double
                // click.
                e.clicks = ev.button.clicks;
                break;
            case SDL_MOUSEMOTION:
                e.kind = InputEvent::Kind::MouseMove;
                e.x = ev.motion.x;
                e.y = ev.motion.y;
                e.shift = ModState();
                // Only the newest position of a run of moves matters.
                if (!queue_.empty() && queue_.back().kind == InputEvent::Kind::MouseMove) queue_.pop_back();
                break;
            case SDL_MOUSEWHEEL:
                e.kind = InputEvent::Kind::Wheel;
                // Taken from mouse_, which holds the position of the last mouse event
                // DispatchMouse handled.
                e.x = mouse_.x;
                e.y = mouse_.y;
                e.wheel = ev.wheel.y;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const KeyCode k = MapKey(ev.key.keysym.sym);
                if (!k) {
                    post = false;
                    break;
                }
                e.kind = ev.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
                e.key = k;
                e.shift = ModState();
                // The key state is the desktop's now, whenever the event is handled.
                SetKeyDown(k, ev.type == SDL_KEYDOWN);
                // Zero tells Dispatch that the key state is already set. Setting it again there
                // would bring back an old state when the key has changed since.
                e.clicks = 0;
                break;
            }
            case SDL_TEXTINPUT:
                e.kind = InputEvent::Kind::Text;
                // SDL delivers UTF-8, while text events carry one Latin-1 byte per character.
                e.text = Utf8ToLatin1(ev.text.text);
                break;
            default: post = false; break;
        }
        if (post) queue_.push_back(std::move(e));
        have = SDL_PollEvent(&ev) != 0;
    }
}

// ---------------------------------------------------------------- forms

void Application::FormCreated(Form* f) { forms_.push_back(f); }

// Puts the form on top. It is erased first, so zorder_ holds each form once however often it is
// shown. inputSince_ goes back to kNotYetSeen until Present stamps the moment the player could
// first see it.
void Application::FormShown(Form* f) {
    f->inputSince_ = Form::kNotYetSeen;
    zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), f), zorder_.end());
    zorder_.push_back(f);
    screenDirty_ = true;
}

// A hidden form is left alone. A disabled one is raised but not activated, so a form under a modal
// one cannot take the keyboard.
void Application::BringToFront(Form* f) {
    if (!f->Visible()) return;
    FormShown(f);
    if (f->Enabled() && active_ != f) Activate(f);
}

// Call it after the form has left zorder_; below is the index it had. If it stood at 2 of four
// forms, forms 0 and 1 are looked at, and the one formerly at 3, now at 2, still counts as cover.
void Application::RepaintUncovered(std::size_t below, const Rect& area) {
    for (std::size_t i = 0; i < below && i < zorder_.size(); ++i) {
        Form* g = zorder_[i];
        std::vector<Rect> shown{area.Intersect(g->BoundsRect())};
        if (shown.front().Empty()) continue;
        // What the forms above it still cover stays covered.
        for (std::size_t k = i + 1; k < zorder_.size() && !shown.empty(); ++k)
            shown = Subtract(shown, zorder_[k]->BoundsRect());
        if (shown.empty()) continue;
        // The form's own surface is repainted whole, its windowed children just where something
        // came into view.
        g->InvalidateRect(Bounds(0, 0, g->width_, g->height_));
        InvalidateWindowedIn(g, shown);
    }
}

// Takes the form out of the z-order and lets go of each pointer into it before any next form is
// activated. With activateNext false the caller chooses the next form, as RunModal does.
void Application::FormHidden(Form* f, bool activateNext) {
    const auto at = std::find(zorder_.begin(), zorder_.end(), f);
    if (at != zorder_.end()) {
        const auto below = static_cast<std::size_t>(at - zorder_.begin());
        zorder_.erase(at);
        RepaintUncovered(below, f->BoundsRect().Intersect(screen_.BoundsRect()));
    }
    // A hidden control must not keep the mouse, or later moves and releases would still go to it.
    if (capture_ && InTree(f, capture_)) capture_ = nullptr;
    if (pressed_ && InTree(f, pressed_)) pressed_ = nullptr;
    if (hover_ && InTree(f, hover_)) {
        hover_ = nullptr;
        hintShown_ = false;
    }
    // The pointer is off the form's controls now; what lies beneath is entered at the next turn.
    if (entered_ && InTree(f, entered_)) SetEntered(nullptr);
    screenDirty_ = true;
    if (active_ != f) return;
    // Cleared before onDeactivate runs, so the handler finds the form no longer active.
    active_ = nullptr;
    UpdateTextInput();
    Guard([&] {
        if (f->onDeactivate) f->onDeactivate();
    });
    if (!activateNext) return;
    // Searches from the top down, so the highest enabled form takes over. If none is enabled, no
    // form is active.
    for (auto it = zorder_.rbegin(); it != zorder_.rend(); ++it) {
        if ((*it)->Enabled()) {
            Activate(*it);
            return;
        }
    }
}

// active_ changes first, then the old form hears onDeactivate and the new one onActivate, so both
// handlers already see the new state. Activating the active form again calls neither.
void Application::Activate(Form* f) {
    if (f == active_) return;
    Form* old = active_;
    active_ = f;
    if (f) {
        f->inputSince_ = Form::kNotYetSeen;
        screenDirty_ = true;
    }
    if (old) {
        if (old->borderStyle != BorderStyle::None) old->Invalidate();
        Guard([&] {
            if (old->onDeactivate) old->onDeactivate();
        });
    }
    if (f) {
        if (f->borderStyle != BorderStyle::None) f->Invalidate();
        Guard([&] {
            if (f->onActivate) f->onActivate();
        });
    }
    // Done last because the handlers may have moved the focus, and the focused control decides
    // whether text input is on.
    UpdateTextInput();
}

// Wipes the raw pointers kept to the form in lists, queued events and modal frames. Unlike
// FormHidden it runs no handler of the form and activates no other.
void Application::FormDestroyed(Form* f) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
    // A close box clicked just before the form went has nothing left to close.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [f](const InputEvent& e) { return e.form == f; }),
                 queue_.end());
    if (const auto at = std::find(zorder_.begin(), zorder_.end(), f); at != zorder_.end()) {
        // Freed while shown: what it covered shows again.
        const auto below = static_cast<std::size_t>(at - zorder_.begin());
        zorder_.erase(at);
        RepaintUncovered(below, f->BoundsRect().Intersect(screen_.BoundsRect()));
    }
    // An enclosing RunModal reads its frame when it ends, to enable forms and give back the focus.
    // A freed form left in it would be touched then.
    for (auto& frame : modalFrames_) {
        auto& d = frame.disabled;
        d.erase(std::remove(d.begin(), d.end(), f), d.end());
        if (frame.prevActive == f) frame.prevActive = nullptr;
    }
    if (active_ == f) {
        active_ = nullptr;
        UpdateTextInput();
    }
    if (mainForm_ == f) mainForm_ = nullptr;
    screenDirty_ = true;
}

// Forgets the control without calling MouseLeave, since it is being destroyed.
void Application::ControlDestroyed(Control* c) {
    if (capture_ == c) capture_ = nullptr;
    if (pressed_ == c) pressed_ = nullptr;
    if (hover_ == c) {
        hover_ = nullptr;
        hintShown_ = false;
    }
    if (entered_ == c) entered_ = nullptr;
}

// Runs a loop within the caller's handler until the form has a result, is hidden, or the program
// terminates. On return modalResult_ is set: a close without a result counts as mrCancel.
void Application::RunModal(Form* f) {
    if (terminated_) {
        f->modalResult_ = mrCancel;
        return;
    }
    ModalFrame frame;
    frame.form = f;
    frame.prevActive = active_;
    // Only forms that were enabled are disabled and remembered. If A opens B and B opens C, the
    // frame of C lists B but not A, so closing C wakes B while A stays blocked until B closes.
    for (Form* g : zorder_) {
        if (g != f && g->enabled_) {
            g->enabled_ = false;
            frame.disabled.push_back(g);
        }
    }
    modalFrames_.push_back(frame);
    // A result left over from an earlier showing would end the loop before its first turn.
    f->modalResult_ = mrNone;
    ++f->modalDepth_;
    ++loopDepth_;
    f->Show();
    for (;;) {
        while (!terminated_ && f->modalResult_ == mrNone && f->visible_) RunOnce(true);
        // Termination and hiding end the loop without asking onClose.
        if (terminated_ || !f->visible_) break;
        CloseAction action = CloseAction::Hide;
        Guard([&] {
            if (f->onClose) f->onClose(action);
        });
        // An onClose handler that sets CloseAction::None refuses the close: the result is wiped
        // and the loop goes on.
        if (action != CloseAction::None) break;
        f->modalResult_ = mrNone;
    }
    if (f->modalResult_ == mrNone) f->modalResult_ = mrCancel;
    --loopDepth_;
    --f->modalDepth_;
    // Read back from the stack, since FormDestroyed removes freed forms from the stacked frame and
    // not from the local copy.
    frame = modalFrames_.back();
    modalFrames_.pop_back();
    // Must come before the search for the next form, which accepts enabled forms only.
    for (Form* g : frame.disabled) g->enabled_ = true;
    // Noted now because FormHidden clears active_.
    const bool wasActive = active_ == f;
    if (f->visible_) {
        f->visible_ = false;
        Guard([&] {
            if (f->onHide) f->onHide();
        });
        FormHidden(f, false);
    }
    // If another form has become active meanwhile, it keeps the focus.
    if (!wasActive || terminated_) return;
    // The form that was active before gets the focus back and is activated again.
    Form* next = nullptr;
    if (frame.prevActive && frame.prevActive->visible_ && frame.prevActive->enabled_) next = frame.prevActive;
    for (auto it = zorder_.rbegin(); !next && it != zorder_.rend(); ++it)
        if ((*it)->enabled_) next = *it;
    if (next) {
        FormShown(next);
        Activate(next);
    }
}

// ---------------------------------------------------------------- loops

void Application::Run() {
    // Counted like the loop in RunModal, so loopDepth_ tells how many loops are nested.
    ++loopDepth_;
    while (!terminated_) RunOnce(true);
    --loopDepth_;
}

// One turn for game code that waits in a loop of its own: it handles the input queued so far, then
// timers and painting, and returns. With a window it waits at most about 1 ms when nothing
// happened.
void Application::ProcessMessages() {
    if (terminated_) return;
    PumpBackend(false, 0);
    bool did = false;
    // Only what is queued now: handlers that post more do not keep us here.
    std::size_t n = queue_.size();
    // The queue is checked as well as the count, because a handler that opens a modal form runs a
    // nested loop, which may have taken the counted events.
    while (n-- > 0 && !queue_.empty() && !terminated_) {
        DispatchOne();
        did = true;
    }
    if (terminated_) return;
    did |= AfterInput();
    if (did || !queue_.empty() || terminated_) {
        idleTurns_ = 0;
        return;
    }
    // A wait loop of the game calls this without pause; give the desktop a breath.
    if (sdl_) {
        PumpBackend(true, 1);
        return;
    }
    // Headless, a wait loop whose turns find nothing queued and no timer running
    // can never see its condition change. One idle call is ordinary; a long run
    // of them is such a wait, and it stalls as a modal loop does.
    if (MsToNextDue() >= 0) {
        idleTurns_ = 0;
        return;
    }
    // The turns must follow one another: any input, timer, paint or running timer sets the count
    // back to zero.
    if (++idleTurns_ < kIdleTurnsToStall) return;
    idleTurns_ = 0;
    HeadlessStall();
}

// The second half of each turn. Timers run before painting so that what they change shows in the
// same turn, and presenting comes last because the steps before it may set screenDirty_. Hint and
// cursor changes do not count as activity.
bool Application::AfterInput() {
    // Forms and controls may have come, gone or moved under a pointer at rest.
    bool did = UpdateHover();
    did |= FireTimers();
    did |= PaintAll();
    UpdateHint();
    UpdateCursor();
    if (screenDirty_) Present();
    return did;
}

// Sets a flag only. The current handler finishes, and the loops end when they next look at it.
void Application::Terminate() { terminated_ = true; }

void Application::TerminationSignal() {
    if (signalled_) return;
    // Set before the handler runs, so a second signal during it does nothing.
    signalled_ = true;
    if (onTerminationSignal) Guard(onTerminationSignal);
    Terminate();
}

// Dispatches at most one event, so timers and painting get their turn between events even with a
// full queue. It waits only if the turn did nothing.
void Application::RunOnce(bool wait) {
    PumpBackend(false, 0);
    bool did = false;
    if (!queue_.empty()) {
        DispatchOne();
        did = true;
    }
    if (terminated_) return;
    did |= AfterInput();
    if (did) idleTurns_ = 0;
    if (did || !wait || terminated_ || !queue_.empty()) return;
    const std::int64_t ms = MsToNextDue();
    if (sdl_) {
        // The wait is cut to 100 ms: a timer due in 40 ms gives 40, one due in 250 gives 100, and
        // no timer at all gives 100 as well.
        PumpBackend(true, ms < 0 ? 100 : static_cast<int>(std::min<std::int64_t>(ms, 100)));
        return;
    }
    // Headless no desktop event can arrive, so it sleeps the whole way to the next timer or hint.
    if (ms > 0) {
        GetClock().SleepMs(static_cast<std::uint32_t>(ms));
        return;
    }
    if (ms == 0) return;
    // Headless with nothing queued and no timer: nothing can ever happen here.
    HeadlessStall();
}

// The innermost modal form is asked first, then the application-wide hook; returning true means
// the wait may go on. If neither does and nothing was queued, the program ends with stalled_ set,
// rather than hanging.
void Application::HeadlessStall() {
    bool more = false;
    if (!modalFrames_.empty() && modalFrames_.back().form->onHeadlessStall)
        more = modalFrames_.back().form->onHeadlessStall();
    if (!more && onHeadlessIdle) more = onHeadlessIdle();
    if (!more && queue_.empty()) {
        stalled_ = true;
        Terminate();
    }
}

// Milliseconds to the nearest timer or pending hint, 0 if one is due already, -1 if there is none.
// With now at 1000 and times of 1200 and 1040 the result is 40.
std::int64_t Application::MsToNextDue() {
    const std::uint64_t now = GetClock().MonotonicMs();
    std::int64_t best = -1;
    auto consider = [&](std::uint64_t due) {
        const std::int64_t d = due > now ? static_cast<std::int64_t>(due - now) : 0;
        if (best < 0 || d < best) best = d;
    };
    for (Timer* t : timers_)
        if (t->Ticking()) consider(t->due);
    if (!hintShown_ && HintWanted()) consider(hoverSince_ + static_cast<std::uint64_t>(hintPause));
    return best;
}

void Application::RegisterTimer(Timer* t) {
    if (t) timers_.push_back(t);
}
void Application::UnregisterTimer(Timer* t) { timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end()); }

bool Application::FireTimers() {
    bool fired = false;
    // A copy, as handlers may create or free timers. Those created now wait for the next turn.
    const std::vector<Timer*> list = timers_;
    for (Timer* t : list) {
        if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;  // freed by a handler
        if (!t->Ticking()) continue;
        // Read afresh for each timer, because the handlers before it take time.
        const std::uint64_t now = GetClock().MonotonicMs();
        // With an interval of 100, a timer due at 1000 but reached at 1350 fires once and is next
        // due at 1450.
        if (now < t->due) continue;
        // One tick however late we are: missed ticks are dropped.
        t->due = now + static_cast<std::uint64_t>(t->Interval());
        fired = true;
        // The due time has already moved on, so a modal loop opened by the handler does not fire
        // the same tick again, and a Restart or SetInterval in the handler has the last word.
        Guard([&] {
            if (t->onTimer) t->onTimer();
        });
        if (terminated_) break;
    }
    return fired;
}

bool Application::PaintAll() {
    bool any = false;
    // Painting can run code that hides or frees forms, so the loop walks a copy and looks each
    // form up in zorder_ before touching it.
    const std::vector<Form*> list = zorder_;
    for (Form* f : list) {
        if (std::find(zorder_.begin(), zorder_.end(), f) == zorder_.end()) continue;
        if (!TreeNeedsPaint(f)) continue;
        any = true;
        f->PaintPending();
    }
    if (any) screenDirty_ = true;
    return any;
}

bool Application::DispatchOne() {
    if (queue_.empty()) return false;
    // Taken off the queue before it is handled, since a handler may run a nested loop on the same
    // queue.
    InputEvent e = std::move(queue_.front());
    queue_.pop_front();
    Dispatch(e);
    return true;
}

void Application::Dispatch(InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::Call: Guard(e.call); return;
        case K::WindowFocusLost:
        case K::WindowFocusGained: windowFocused_ = e.kind == K::WindowFocusGained; return;
        case K::MouseDown:
        case K::MouseUp:
        case K::MouseMove:
        case K::MouseLeaveWindow:
        case K::Wheel: DispatchMouse(e); return;
        case K::KeyDown:
        case K::KeyUp: {
            // Posted keys (clicks = 1) take effect on the key state as they are handled.
            if (e.clicks) SetKeyDown(e.key, e.kind == K::KeyDown);
            hintShown_ = false;
            Form* f = active_;
            // Keys go to the active form alone; with none that is visible and enabled they are
            // dropped.
            if (!f || !f->visible_ || !f->enabled_) return;
            // Keys pressed before the form could be seen were not meant for it. Releases still
            // pass, so a key does not seem stuck.
            if (e.kind == K::KeyDown && MadeBefore(e, f)) return;
            if (e.kind == K::KeyDown) Guard([&] { f->DispatchKey(e.key, e.shift); });
            else Guard([&] { f->DispatchKeyUp(e.key, e.shift); });
            return;
        }
        case K::Text: {
            Form* f = active_;
            if (!f || !f->visible_ || !f->enabled_ || MadeBefore(e, f)) return;
            Guard([&] { f->DispatchText(e.text); });
            return;
        }
        case K::CloseRequest: {
            // Reaches its handler as the Alt+F4 keys would, F4 reading as down meanwhile.
            auto asAltF4 = [](const std::function<void()>& handler) {
                const bool wasDown = IsKeyDown(key::F4);
                SetKeyDown(key::F4, true);
                App().Guard(handler);
                SetKeyDown(key::F4, wasDown);
            };
            if (Form* f = e.form) {
                // A close box clicked before a modal form came up finds its form disabled here and
                // does nothing.
                if (f->visible_ && f->EnabledInTree()) asAltF4([f] { f->DispatchKey(key::F4, ssAlt); });
                return;
            }
            if (onCloseRequest) {
                // Copied: the handler may replace itself.
                const std::function<void()> handler = onCloseRequest;
                asAltF4(handler);
                return;
            }
            // With no handler installed, the active form gets the request as a key. Without a
            // visible active form nothing can answer it, and the program ends.
            Form* f = active_;
            if (!f || !f->visible_) {
                Terminate();
                return;
            }
            if (!f->enabled_) return;
            asAltF4([f] { f->DispatchKey(key::F4, ssAlt); });
            return;
        }
    }
}

// Finds the deepest visible control at a screen point, starting from the form itself, so the
// result is not null. Disabled controls are found too; callers check EnabledInTree.
Control* Application::HitTest(Form* f, int x, int y) {
    Control* c = f;
    // Positions are measured from the client area. For a form at (100,50) with client offset
    // (4,24), the screen point (130,90) becomes (26,16).
    Point local{x - f->left_ - f->ClientOffset().x, y - f->top_ - f->ClientOffset().y};
    for (;;) {
        // Outside the client area lies the control's own border, where no child can be hit.
        if (local.x < 0 || local.y < 0 || local.x >= c->ClientWidth() || local.y >= c->ClientHeight()) return c;
        Control* hit = nullptr;
        // Windowed children lie above the graphic ones; the last is on top.
        for (int pass = 0; pass < 2 && !hit; ++pass) {
            const auto& ch = c->children_;
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) {
                Control* k = *it;
                if (!k->visible_ || k->IsWindowed() != (pass == 0)) continue;
                if (k->BoundsRect().Contains(local.x, local.y)) {
                    hit = k;
                    break;
                }
            }
        }
        if (!hit) return c;
        const Point o = hit->ClientOffset();
        // Moves on into the child's client area: (26,16) in a child at (10,10) without offset
        // becomes (16,6).
        local = {local.x - hit->left_ - o.x, local.y - hit->top_ - o.y};
        c = hit;
    }
}

namespace {
// The coordinates mouse handlers receive, from the client origin. They can be negative or beyond
// the size while the control holds the mouse.
Point LocalPoint(Control* c, int x, int y) {
    const Point o = c->ScreenOrigin();
    const Point co = c->ClientOffset();
    return {x - o.x - co.x, y - o.y - co.y};
}
}  // namespace

// The topmost form containing the point decides, even if it is disabled; forms beneath it are not
// searched. form may be null if the caller does not need it.
Control* Application::ControlUnder(int x, int y, Form** form) {
    if (form) *form = nullptr;
    for (auto it = zorder_.rbegin(); it != zorder_.rend(); ++it) {
        if ((*it)->BoundsRect().Contains(x, y)) {
            if (form) *form = *it;
            return HitTest(*it, x, y);
        }
    }
    return nullptr;
}

bool Application::SetEntered(Control* c) {
    if (c == entered_) return false;
    Control* old = entered_;
    // Changed before the handlers run, so a nested call starts from the new state.
    entered_ = c;
    if (old) {
        old->mouseInside_ = false;
        if (old->mouseHeld_ && old->ShowsPressedState()) old->Invalidate();  // no longer looks pressed
        Guard([old] { old->MouseLeave(); });
    }
    // The leave handler may have moved things on.
    if (c && entered_ == c) {
        c->mouseInside_ = true;
        if (c->mouseHeld_ && c->ShowsPressedState()) c->Invalidate();
        Guard([c] { c->MouseEnter(); });
    }
    return true;
}

// hover_ is what lies under the pointer and serves hints and cursor; entered_ is the control told
// of MouseEnter. They differ while a control holds the mouse.
bool Application::UpdateHover() {
    Control* now = pointerIn_ ? ControlUnder(mouse_.x, mouse_.y) : nullptr;
    bool changed = false;
    if (now != hover_) {
        hover_ = now;
        hintShown_ = false;
        // The hint pause starts anew with each control the pointer comes to.
        hoverSince_ = GetClock().MonotonicMs();
        screenDirty_ = true;
        changed = true;
    }
    // While a control holds the mouse, only it is entered and left, as the
    // pointer crosses its edge; the others wait for the release.
    Control* target = hover_;
    if (capture_) {
        const Point p = LocalPoint(capture_, mouse_.x, mouse_.y);
        const bool inside = pointerIn_ && p.x >= 0 && p.y >= 0 && p.x < capture_->width_ && p.y < capture_->height_;
        target = inside ? capture_ : nullptr;
    }
    changed |= SetEntered(target);
    return changed;
}

bool Application::PointerPast(ScreenSide side) {
    Point p = lastInWindow_;
    if (!pointerIn_) {
        // Another program has the focus, or no mouse event has come yet: then the pointer is past
        // no side.
        if (!windowFocused_ || !pointerSeen_) return false;
        if (!DesktopPointer(p)) {
            // Out of the window, where the desktop does not say: past the edge
            // it was nearest to when it went out (either edge of a corner).
            const int gap[] = {p.x, kScreenWidth - 1 - p.x, p.y, kScreenHeight - 1 - p.y};
            // Last seen at (2,300) on the 800 x 600 screen, the gaps are 2, 797, 300 and 299, so
            // only Left is true. At (0,0) both Left and Top are. The gaps must stand in the order
            // of the ScreenSide values, which index them.
            const int nearest = *std::min_element(std::begin(gap), std::end(gap));
            return gap[static_cast<int>(side)] == nearest;
        }
    }
    switch (side) {
        case ScreenSide::Left: return p.x < 0;
        case ScreenSide::Right: return p.x >= kScreenWidth;
        case ScreenSide::Top: return p.y < 0;
        case ScreenSide::Bottom: return p.y >= kScreenHeight;
    }
    return false;
}

// The desktop pointer in game coordinates, also outside the window. Without a window it returns
// false and leaves p alone.
bool Application::DesktopPointer(Point& p) const {
    if (!sdl_) return false;
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(sdl_->window, &wx, &wy);
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(sdl_->renderer, gx - wx, gy - wy, &lx, &ly);
    // A plain cast rounds towards zero: -0.4 would become 0 and look inside the screen, where
    // floor gives -1.
    p = {static_cast<int>(std::floor(lx)), static_cast<int>(std::floor(ly))};
    return true;
}

void Application::DispatchMouse(InputEvent& e) {
    using K = InputEvent::Kind;
    if (e.kind == K::MouseLeaveWindow) {
        pointerIn_ = false;
        // lastInWindow_ keeps the old position, which PointerPast needs after the pointer has
        // gone.
        mouse_ = {-1, -1};
        UpdateHover();
        return;
    }
    mouse_ = {e.x, e.y};
    lastInWindow_ = mouse_;
    pointerSeen_ = true;
    pointerIn_ = true;
    // Enter and leave come before the event itself, as the pointer got there first.
    UpdateHover();
    Form* form = nullptr;
    Control* hit = ControlUnder(e.x, e.y, &form);
    // form stays set although hit is cleared, as a press below still looks at the form itself.
    if (hit && (!form->enabled_ || !hit->EnabledInTree())) hit = nullptr;

    if (e.kind == K::Wheel) {
        Control* t = hit;
        // Over nothing usable, the wheel turns the focused control of the active form.
        if (!t && active_) t = active_->focused_;
        if (t) Guard([&] { t->MouseWheel(e.wheel, e.shift); });
        return;
    }
    if (e.kind == K::MouseMove) {
        Control* t = capture_ ? capture_ : hit;
        if (!t) return;
        const Point p = LocalPoint(t, e.x, e.y);
        // Events from the desktop carry the keyboard modifiers alone, so the held buttons are
        // added from buttons_.
        Guard([&] { t->MouseMove(static_cast<ShiftState>(e.shift | buttons_), p.x, p.y); });
        return;
    }
    const ShiftState bit = ButtonBit(e.button);
    if (e.kind == K::MouseDown) {
        hintShown_ = false;
        screenDirty_ = true;
        // While one button is held, a second press goes to the same control wherever the pointer
        // is.
        Control* t = capture_;
        if (Form* to = t ? t->GetForm() : form; to && MadeBefore(e, to)) {
            // Remembered so that the matching release is swallowed too; no control saw the press.
            refusedButtons_ |= bit;
            return;
        }
        if (!t) {
            if (!form || !form->enabled_) return;
            if (form != active_ || form != TopForm()) BringToFront(form);
            // The activation may have hidden or disabled things.
            if (!form->visible_ || !form->enabled_) return;
            // Looked up again, since the handlers run by the activation may have moved or hidden
            // controls.
            t = HitTest(form, e.x, e.y);
            if (!t->EnabledInTree()) return;
        }
        buttons_ |= bit;
        // The control keeps the mouse until the last button is up, so a drag may leave its bounds.
        capture_ = t;
        if (e.button == MouseButton::Left) {
            pressed_ = t;
            t->mouseHeld_ = true;
            t->mouseInside_ = true;
            if (t->ShowsPressedState()) t->Invalidate();
        }
        // The focus moves before MouseDown, so the handler already finds its control focused.
        if (t->CanFocus() && t->EnabledInTree()) {
            if (Form* tf = t->GetForm()) tf->SetFocusedControl(t);
        }
        const Point p = LocalPoint(t, e.x, e.y);
        ShiftState s = static_cast<ShiftState>(e.shift | buttons_);
        if (e.clicks >= 2) s |= ssDouble;
        Guard([&] { t->MouseDown(e.button, s, p.x, p.y); });
        // Comes after MouseDown, and only if the control still holds the mouse: hiding or freeing
        // it in the handler clears capture_.
        if (e.clicks >= 2 && capture_ == t) Guard([&] { t->DblClick(); });
        return;
    }
    // MouseUp
    if (refusedButtons_ & bit) {
        refusedButtons_ &= static_cast<ShiftState>(~bit);
        return;
    }
    // Cleared before the handlers, so MouseUp no longer sees the released button as held.
    buttons_ &= static_cast<ShiftState>(~bit);
    Control* t = capture_ ? capture_ : hit;
    if (buttons_ == 0) capture_ = nullptr;
    if (!t) return;
    const Point p = LocalPoint(t, e.x, e.y);
    // A release outside the control still gives MouseUp but no Click, so a press can be called off
    // by dragging away.
    const bool inside = p.x >= 0 && p.y >= 0 && p.x < t->width_ && p.y < t->height_;
    const bool wasPressed = e.button == MouseButton::Left && pressed_ == t;
    if (wasPressed) {
        t->mouseHeld_ = false;
        pressed_ = nullptr;
        if (t->ShowsPressedState()) t->Invalidate();
    }
    Guard([&] { t->MouseUp(e.button, static_cast<ShiftState>(e.shift | buttons_), p.x, p.y); });
    if (wasPressed && inside && t->EnabledInTree() && t->Showing()) Guard([&] { t->Click(); });
    // Released: the control under the pointer is the one entered again.
    if (!capture_) UpdateHover();
}

// A held button suppresses the hint, as does an empty text or a disabled control or parent.
bool Application::HintWanted() const {
    return hover_ && buttons_ == 0 && !hover_->hint.empty() && hover_->showHint && hover_->EnabledInTree();
}

void Application::UpdateHint() {
    if (!HintWanted()) {
        if (hintShown_) {
            hintShown_ = false;
            screenDirty_ = true;
        }
        return;
    }
    const std::uint64_t now = GetClock().MonotonicMs();
    // With a hintPause of 500 and a control reached at 2000, the hint appears from 2500 on.
    if (!hintShown_ && now >= hoverSince_ + static_cast<std::uint64_t>(hintPause)) {
        hintShown_ = true;
        hintText_ = hover_->hint;
        // Placed 20 pixels below the pointer and then left there; Compose moves it if it would not
        // fit.
        hintPos_ = {mouse_.x, mouse_.y + 20};
        screenDirty_ = true;
    }
}

void Application::UpdateCursor() {
    Control* c = capture_ ? capture_ : hover_;
    // Disabled controls (and forms under a modal one) show the plain arrow.
    if (c && !c->EnabledInTree()) c = nullptr;
    Cursor want = Cursor::Arrow;
    // The nearest control up the parent chain with a cursor of its own decides.
    for (; c; c = c->Parent()) {
        if (c->cursor != Cursor::Default) {
            want = c->cursor;
            break;
        }
    }
    if (want == cursor_) return;
    // Recorded without a window too, so the wanted cursor is known headless.
    cursor_ = want;
    if (!sdl_) return;
    SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
    switch (want) {
        case Cursor::HandPoint: id = SDL_SYSTEM_CURSOR_HAND; break;
        case Cursor::Cross: id = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
        case Cursor::SizeWE: id = SDL_SYSTEM_CURSOR_SIZEWE; break;
        case Cursor::SizeNS: id = SDL_SYSTEM_CURSOR_SIZENS; break;
        case Cursor::IBeam: id = SDL_SYSTEM_CURSOR_IBEAM; break;
        case Cursor::Wait: id = SDL_SYSTEM_CURSOR_WAIT; break;
        default: break;
    }
    // The map entry starts as null and is filled once, so each shape is created a single time.
    SDL_Cursor*& cur = sdl_->cursors[want];
    if (!cur) cur = SDL_CreateSystemCursor(id);
    if (cur) SDL_SetCursor(cur);
}

// ---------------------------------------------------------------- errors and boxes

void Application::Guard(const std::function<void()>& handler) {
    // Handlers are optional. A std::exception from one is shown and ends there, so the loop that
    // called it goes on; anything else thrown passes through.
    if (!handler) return;
    try {
        handler();
    } catch (const std::exception& ex) {
        ShowError(ex.what());
    }
}

void Application::ShowError(const std::string& text) {
    // Logged before the check below, so errors raised while the box is open are recorded as well.
    errorLog.push_back(text);
    // An error while the error box itself runs is only logged, never stacked.
    if (inErrorBox_) return;
    inErrorBox_ = true;
    MessageBoxInfo info{text, title, MsgIcon::Stop, MsgButtons::Ok, true};
    // Whatever the box itself throws is dropped here; otherwise inErrorBox_ would stay set and
    // later errors would show no box.
    try {
        messageLog.push_back(info);
        if (messageBoxHook) messageBoxHook(info);
        else RunMessageBoxForm(info);
    } catch (...) {
    }
    inErrorBox_ = false;
}

// Returns the chosen button. The box is logged before it opens, a hook replaces the form and
// supplies the answer, and an empty caption becomes the program's title.
ModalResult Application::MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                                    MsgIcon icon) {
    MessageBoxInfo info{text, caption.empty() ? title : caption, icon, buttons, false};
    messageLog.push_back(info);
    if (messageBoxHook) return messageBoxHook(info);
    return RunMessageBoxForm(info);
}

// ---------------------------------------------------------------- input posting

void Application::Post(InputEvent e) { queue_.push_back(std::move(e)); }

namespace {
// A fresh event of a kind; the position and shift keys are those of the pointer and key posts.
InputEvent EventOf(InputEvent::Kind kind, int x = 0, int y = 0, ShiftState s = 0) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.shift = s;
    return e;
}
}  // namespace

// Takes screen coordinates. Which control is meant is decided when the event is dispatched, not
// now.
void Application::PostMouseDown(int x, int y, MouseButton b, ShiftState s, int clicks) {
    InputEvent e = EventOf(InputEvent::Kind::MouseDown, x, y, s);
    e.button = b;
    e.clicks = clicks;
    Post(std::move(e));
}
void Application::PostMouseUp(int x, int y, MouseButton b, ShiftState s) {
    InputEvent e = EventOf(InputEvent::Kind::MouseUp, x, y, s);
    e.button = b;
    Post(std::move(e));
}
void Application::PostMouseMove(int x, int y, ShiftState s) { Post(EventOf(InputEvent::Kind::MouseMove, x, y, s)); }
void Application::PostMouseLeaveWindow() { Post(EventOf(InputEvent::Kind::MouseLeaveWindow, -1, -1)); }
void Application::PostWindowFocus(bool focused) {
    Post(EventOf(focused ? InputEvent::Kind::WindowFocusGained : InputEvent::Kind::WindowFocusLost));
}
void Application::PostClick(int x, int y, MouseButton b, ShiftState s) {
    // The move comes first so that the control is entered before it is pressed, as with a real
    // mouse.
    PostMouseMove(x, y, s);
    PostMouseDown(x, y, b, s);
    PostMouseUp(x, y, b, s);
}
// Does not touch clicks, by which Dispatch tells a posted key from a desktop one.
void Application::PostKeyDown(KeyCode k, ShiftState s) {
    InputEvent e = EventOf(InputEvent::Kind::KeyDown, 0, 0, s);
    e.key = k;
    Post(std::move(e));
}
void Application::PostKeyUp(KeyCode k, ShiftState s) {
    InputEvent e = EventOf(InputEvent::Kind::KeyUp, 0, 0, s);
    e.key = k;
    Post(std::move(e));
}
void Application::PostKey(KeyCode k, ShiftState s) {
    PostKeyDown(k, s);
    PostKeyUp(k, s);
}
void Application::PostText(const std::string& latin1) {
    InputEvent e = EventOf(InputEvent::Kind::Text);
    e.text = latin1;
    Post(std::move(e));
}
void Application::PostWheel(int x, int y, int delta) {
    InputEvent e = EventOf(InputEvent::Kind::Wheel, x, y);
    e.wheel = delta;
    Post(std::move(e));
}
// A null form means the window itself is to close, otherwise that form's close box. FormDestroyed
// drops requests for a form that goes first.
void Application::PostCloseRequest(Form* form) {
    InputEvent e = EventOf(InputEvent::Kind::CloseRequest);
    e.form = form;
    Post(std::move(e));
}
// Runs fn from the loop in its turn among the queued events, under Guard, not inside this call.
void Application::PostCall(std::function<void()> fn) {
    InputEvent e = EventOf(InputEvent::Kind::Call);
    e.call = std::move(fn);
    Post(std::move(e));
}

// ---------------------------------------------------------------- screen

namespace {
// Copies a control's surface to the screen, then its windowed children over it in order, so later
// ones lie on top. A control without a surface is skipped with its children.
void BlitWindow(Bitmap& screen, Control* c, int x, int y, const Rect& clip) {
    Bitmap* s = c->Surface();
    if (!s) return;
    // Clipped to the screen as well, because the copy below writes straight into its rows. With y
    // at 50, screen row 60 reads surface row 10.
    const Rect dst = Bounds(x, y, s->Width(), s->Height()).Intersect(clip).Intersect(screen.BoundsRect());
    if (!dst.Empty()) {
        const std::size_t n = static_cast<std::size_t>(dst.Width()) * sizeof(Color);
        for (int row = dst.top; row < dst.bottom; ++row)
            std::memcpy(screen.Row(row) + dst.left, s->Row(row - y) + (dst.left - x), n);
    }
    const Point o = c->ClientOffset();
    // Children are cut to the client area and the parent's own clip, so they cannot draw over its
    // border or out of a grandparent.
    const Rect client = Bounds(x + o.x, y + o.y, c->ClientWidth(), c->ClientHeight()).Intersect(clip);
    for (Control* ch : c->Children()) {
        if (!ch->Visible() || !ch->IsWindowed()) continue;
        const int cx = x + o.x + ch->Left(), cy = y + o.y + ch->Top();
        const Rect cclip = Bounds(cx, cy, ch->Width(), ch->Height()).Intersect(client);
        if (cclip.Empty()) continue;
        BlitWindow(screen, ch, cx, cy, cclip);
    }
}
}  // namespace

void Application::Compose() {
    std::size_t first = 0;
    // Forms under a screen-filling form never show.
    for (std::size_t i = zorder_.size(); i-- > 0;) {
        const Form* f = zorder_[i];
        if (f->left_ <= 0 && f->top_ <= 0 && f->left_ + f->width_ >= kScreenWidth &&
            f->top_ + f->height_ >= kScreenHeight) {
            first = i;
            break;
        }
    }
    // With first at 0 either no form fills the screen or the lowest one does, and then it simply
    // paints over this.
    if (zorder_.empty() || first == 0) screen_.Fill(clBackground);
    for (std::size_t i = first; i < zorder_.size(); ++i) {
        Form* f = zorder_[i];
        f->EnsureSurface();
        BlitWindow(screen_, f, f->left_, f->top_, screen_.BoundsRect());
    }
    // Drawn after the forms, so the hint lies above them all.
    if (hintShown_ && !hintText_.empty()) {
        Canvas& c = screen_.Canvas();
        // A clip or origin left on the canvas by earlier drawing would shift or cut the hint.
        c.ResetClip();
        c.SetOrigin(0, 0);
        plat::Font hf;
        hf.name = "MS Sans Serif";
        hf.SetSize(8);
        hf.color = clInfoText;
        c.font = hf;
        const int w = c.TextWidth(hintText_) + 8, h = std::max(c.TextHeight(hintText_), 13) + 4;
        int x = std::min(hintPos_.x, kScreenWidth - w), y = hintPos_.y;
        // Goes above the pointer if there is no room below. With the pointer at 590, hintPos_.y is
        // 610; a height of 17 gives 610 - 40 - 17 = 553, so the box ends 20 pixels above the
        // pointer.
        if (y + h > kScreenHeight) y = hintPos_.y - 40 - h;
        // A hint wider than the screen starts at the left edge and loses its end.
        x = std::max(0, x);
        y = std::max(0, y);
        look::FillRect(c, Bounds(x, y, w, h), clInfoBk);
        look::Frame(c, Bounds(x, y, w, h), clBlack, clBlack);
        c.brush.style = BrushStyle::Clear;
        c.TextOut(x + 4, y + 2, hintText_);
        c.brush.style = BrushStyle::Solid;
    }
    screenDirty_ = false;
}

const Bitmap& Application::Screen() {
    if (screenDirty_) Compose();
    return screen_;
}

Color Application::ScreenPixel(int x, int y) { return Screen().Pixel(x, y); }

void Application::Present() {
    if (screenDirty_) Compose();
    // Counted without a window as well, and forms are stamped as seen then too, so input works the
    // same headless.
    ++presents_;
    // From now on the player sees the forms that were shown or activated.
    for (Form* f : zorder_)
        if (f->inputSince_ == Form::kNotYetSeen) f->inputSince_ = GetClock().StampMs();
    if (!sdl_) return;
    SDL_UpdateTexture(sdl_->texture, nullptr, screen_.Pixels(), kScreenWidth * static_cast<int>(sizeof(Color)));
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_->renderer, &w, &h);
    SDL_SetTextureScaleMode(sdl_->texture, ScalesPixelForPixel(w, h) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // The bars beside the scaled picture are black.
    SDL_SetRenderDrawColor(sdl_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl_->renderer);
    SDL_RenderCopy(sdl_->renderer, sdl_->texture, nullptr, nullptr);
    SDL_RenderPresent(sdl_->renderer);
}

void Application::SaveScreenshot(const std::string& pngPath) { Screen().SavePng(pngPath); }

void Application::WaitHook(std::uint32_t ms) {
    // What has been drawn shows before the pause; input is only queued meanwhile.
    // Once a signal has come, the game runs on to its end without pauses.
    if (signalled_) return;
    // Drawn before the sleep, so each step of an animation is visible for the length of its pause.
    Present();
    std::uint32_t left = ms;
    PumpBackend(false, 0);
    while (left > 0 && !signalled_) {
        // A pause of 25 ms is slept as 10, 10 and 5, so a termination signal is noticed within
        // about one step.
        const std::uint32_t step = std::min<std::uint32_t>(left, 10);
        GetClock().SleepMs(step);
        left -= step;
        PumpBackend(false, 0);
        // A window resized or uncovered meanwhile shows the screen at once.
        if (screenDirty_) Present();
    }
}

// Puts flags, logs, hooks, pointers and the queue back to their start. Forms, timers and modal
// frames stay registered, as their owners take them out.
void Application::ResetForTests() {
    terminated_ = false;
    signalled_ = false;
    stalled_ = false;
    idleTurns_ = 0;
    queue_.clear();
    messageLog.clear();
    errorLog.clear();
    messageBoxHook = nullptr;
    onHeadlessIdle = nullptr;
    onCloseRequest = nullptr;
    onTerminationSignal = nullptr;
    mainForm_ = nullptr;
    capture_ = hover_ = pressed_ = entered_ = nullptr;
    pointerIn_ = false;
    lastInWindow_ = {-1, -1};
    pointerSeen_ = false;
    windowFocused_ = true;
    buttons_ = 0;
    refusedButtons_ = 0;
    hintShown_ = false;
    mouse_ = {-1, -1};
    title.clear();
    ClearKeyStates();
    ClearPlayedSounds();
    // With forms still shown, the active one stays active.
    if (zorder_.empty()) active_ = nullptr;
    UpdateTextInput();
    screenDirty_ = true;
}

// ---------------------------------------------------------------- timers

Timer::Timer(Control* owner, int intervalMs, bool enabled) : owner_(owner), interval_(intervalMs), enabled_(enabled) {
    // The application keeps a bare pointer, which the destructor takes back; FireTimers relies on
    // that to notice a timer freed by a handler.
    App().RegisterTimer(this);
    Restart();
}

Timer::~Timer() { App().UnregisterTimer(this); }

// The period starts from now. A negative interval counts as 0, though Ticking lets neither run.
void Timer::Restart() { due = GetClock().MonotonicMs() + static_cast<std::uint64_t>(std::max(0, interval_)); }

// A timer with an owner rests while the owner is not showing. due stays as it was, so one that
// fell due meanwhile fires on the first turn after the owner shows again.
bool Timer::Ticking() const { return enabled_ && interval_ > 0 && (owner_ == nullptr || owner_->Showing()); }

void Timer::SetEnabled(bool e) {
    // Enabling a running timer again must not put off its next tick.
    if (e == enabled_) return;
    enabled_ = e;
    if (e) Restart();
}

// Starts a new period even if the interval is the same.
void Timer::SetInterval(int ms) {
    interval_ = ms;
    Restart();
}

}  // namespace plat
