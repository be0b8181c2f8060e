#pragma once
// The battle and game-progress resets are composed from every layer: each
// layer above the data registers the reset of its own state, in the file that
// defines that state, so the state and its reset are linked in together.
namespace state_reset {

enum class Scope { Battle, GameProgress };

using ResetFn = void (*)();

// Runs `fn` after the data's own reset of `scope`, in the order registered.
void Register(Scope scope, ResetFn fn);
void RunRegistered(Scope scope);

// Registers at program start: `const state_reset::Registration r{Scope::Battle, &Fn};`
struct Registration {
    Registration(Scope scope, ResetFn fn) { Register(scope, fn); }
};

}  // namespace state_reset
