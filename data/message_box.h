#pragma once
// Plain message boxes raised by the data layer (the map reader's failure, the
// developer writer's notice). The window layer installs a hook that shows a
// real box; until then, and in tests, the texts are only recorded.
#include <functional>
#include <string>
#include <vector>

using DataMessageHook = std::function<void(const std::string& text)>;

// Installs the hook (an empty one restores recording).
void SetDataMessageHook(DataMessageHook hook);
// Shows `text` through the hook, or records it when none is installed.
void ShowDataMessage(const std::string& text);
// What has been recorded without a hook, oldest first.
std::vector<std::string>& DataMessageLog();
