/*
 * Requests to open a target, run a program or send mail become argument vectors that all end in
 * SpawnProgram. It either passes the vector to an installed hook or starts a child and records its
 * id. A later start uses those ids to collect children that have ended; until then they stay as
 * zombies.
 */
#include "platform/shell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/input.h"

extern char** environ;

namespace plat {

namespace {
SpawnHook gHook;
std::vector<pid_t> gChildren;

// Children are not waited for; the ones that have ended are collected at the
// next start, only by their own ids, so no one else's waitpid is disturbed.
void ReapChildren() {
    std::vector<pid_t> running;
    for (pid_t pid : gChildren) {
        int status = 0;
        // Zero means still running; an ended child's id or an error drops the entry.
        if (waitpid(pid, &status, WNOHANG) == 0) running.push_back(pid);
    }
    gChildren.swap(running);
}
}  // namespace

void SetSpawnHook(SpawnHook hook) { gHook = std::move(hook); }

bool SpawnProgram(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return false;
    if (gHook) return gHook(argv);
    ReapChildren();
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow from argv's strings, which outlive the call; the cast only satisfies the
    // char* signature.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns an error number rather than setting errno, and pid is usable only when
    // that is 0.
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) return false;
    gChildren.push_back(pid);
    return true;
}

bool ShellOpen(const std::string& target) {
    if (target.empty()) return false;
    return SpawnProgram({"xdg-open", target});
}

bool RunProgram(const std::string& program, const std::vector<std::string>& params) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), params.begin(), params.end());
    return SpawnProgram(argv);
}

std::vector<std::string> MailCommand(const MailMessage& msg) {
    std::vector<std::string> argv{"xdg-email", "--utf8"};
    if (!msg.subject.empty()) argv.insert(argv.end(), {"--subject", Latin1ToUtf8(msg.subject)});
    if (!msg.body.empty()) argv.insert(argv.end(), {"--body", Latin1ToUtf8(msg.body)});
    for (const auto& a : msg.attachments) argv.insert(argv.end(), {"--attach", a});
    argv.push_back(msg.recipient);
    return argv;
}

bool SendMail(const MailMessage& msg) {
    if (msg.recipient.empty()) return false;
    return SpawnProgram(MailCommand(msg));
}

}  // namespace plat
