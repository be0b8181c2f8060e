/*
 * Keeps one list of reset functions per scope; Register appends to it and RunRegistered walks it
 * from first to last.
 */
#include "data/state_reset.h"

#include <vector>

namespace state_reset {
namespace {

std::vector<ResetFn>& Registered(Scope scope) {
    // Function-local: registrations run during static initialisation.
    static std::vector<ResetFn> battle;
    static std::vector<ResetFn> progress;
    return scope == Scope::Battle ? battle : progress;
}

}  // namespace

void Register(Scope scope, ResetFn fn) {
    // Nulls are dropped here, because RunRegistered calls its entries without checking.
    if (fn != nullptr) Registered(scope).push_back(fn);
}

void RunRegistered(Scope scope) {
    for (ResetFn fn : Registered(scope)) fn();
}

}  // namespace state_reset
