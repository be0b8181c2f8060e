#pragma once
// Message boxes and file dialogs, as modal forms of our own layer.
#include <functional>
#include <string>

#include "platform/app.h"
#include "platform/form.h"

namespace plat {

// Shows a message box modally and returns the button pressed (mrOk, mrYes, ...).
// Escape and the close box give mrCancel for OK/Cancel boxes, mrNo for Yes/No.
ModalResult RunMessageBoxForm(const MessageBoxInfo& info);

// Shorthands through the application (so tests can answer them).
void ShowMessage(const std::string& text);
ModalResult MessageDlg(const std::string& text, MsgIcon icon, MsgButtons buttons, const std::string& caption = "");

// Open and save dialogs: a list of the folder's files and subfolders, a name
// field, and OK/Cancel. The current directory is never changed.
class FileDialog {
public:
    explicit FileDialog(bool save) : save_(save) {}
    std::string title;
    // The folder shown first; "\" and "/" both separate. Empty: the current directory.
    std::string initialDir;
    // In: the name proposed; out: the full path picked.
    std::string fileName;
    bool fileMustExist = false;
    bool pathMustExist = true;
    // True when the player picked a file, false on Cancel.
    bool Execute();
    bool IsSave() const { return save_; }
    // Tests answer dialogs here instead of showing them (set fileName, return the choice).
    static inline std::function<bool(FileDialog&)> hook;

private:
    bool save_;
};

class OpenDialog : public FileDialog {
public:
    OpenDialog() : FileDialog(false) {}
};

class SaveDialog : public FileDialog {
public:
    SaveDialog() : FileDialog(true) {}
};

}  // namespace plat
