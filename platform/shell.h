#pragma once
// Handing things to the desktop: files and addresses to their handler, programs
// with parameters, and mail to the mail client. Every child is started from an
// argument vector with posix_spawn; nothing goes through a shell, so names with
// blanks or quotes reach the program unchanged.
#include <functional>
#include <string>
#include <vector>

namespace plat {

// Starts argv[0] (looked up on PATH when it has no slash) without waiting.
// True when the program could be started.
bool SpawnProgram(const std::vector<std::string>& argv);

// Opens a file or web address with the desktop's handler (xdg-open).
bool ShellOpen(const std::string& target);
// Runs a program with its parameters, one argument each.
bool RunProgram(const std::string& program, const std::vector<std::string>& params);

struct MailMessage {
    std::string recipient;
    std::string subject;
    std::string body;
    std::vector<std::string> attachments;
};
// The xdg-email argument vector for a message.
std::vector<std::string> MailCommand(const MailMessage& msg);
// Hands the message to the desktop's mail client; true when it could be started.
bool SendMail(const MailMessage& msg);

// Tests replace the spawner so nothing is really started; empty restores it.
using SpawnHook = std::function<bool(const std::vector<std::string>& argv)>;
void SetSpawnHook(SpawnHook hook);

}  // namespace plat
