#pragma once
// Asking the user for a file or a folder. Every question answers with a
// path, or "" when the user cancelled.

#include <QString>

namespace platform {

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // An existing file to read. `filter` lists the kinds offered
    // ("PDF files (*.pdf);;All files (*)"); `folder` is where the dialog opens.
    [[nodiscard]] virtual QString openFile(const QString& title, const QString& folder, const QString& filter) = 0;
    // A file to write, `suggested` filled in for the user to change.
    [[nodiscard]] virtual QString saveFile(const QString& title, const QString& suggested, const QString& filter) = 0;
    // An existing folder.
    [[nodiscard]] virtual QString chooseFolder(const QString& title, const QString& folder) = 0;
};

} // namespace platform
