/*
 * Answers the program's file and value questions with Qt's static modal dialogs, each owned by the
 * window active at the call. A cancelled question comes back empty: an empty string from the file
 * dialogs, an empty optional from the others, judged by Qt's ok flag or an invalid colour.
 */
#include "platform/ui/qt_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>

namespace platform {

namespace {
// The dialog sits over the window the user is working in, whichever that is.
QWidget* owner()
{
    // Null when no window of the program has the focus; the dialog then opens without an owner.
    return QApplication::activeWindow();
}
} // namespace

QString QtFileDialogs::openFile(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(owner(), title, folder, filter);
}

QString QtFileDialogs::saveFile(const QString& title, const QString& suggested, const QString& filter)
{
    return QFileDialog::getSaveFileName(owner(), title, suggested, filter);
}

QString QtFileDialogs::chooseFolder(const QString& title, const QString& folder)
{
    return QFileDialog::getExistingDirectory(owner(), title, folder);
}

std::optional<QString> QtTextDialogs::askText(const QString& title, const QString& prompt, const QString& text)
{
    bool ok = false;
    // Only the ok flag tells a cancel from an accepted empty answer, since both give an empty
    // string.
    const QString answer = QInputDialog::getText(owner(), title, prompt, QLineEdit::Normal, text, &ok);
    return ok ? std::optional<QString>(answer) : std::nullopt;
}

std::optional<int> QtTextDialogs::askNumber(const QString& title, const QString& prompt, int initial, int min,
                                            int max)
{
    bool ok = false;
    const int n = QInputDialog::getInt(owner(), title, prompt, initial, min, max, 1, &ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<QFont> QtTextDialogs::chooseFont(const QFont& initial)
{
    bool ok = false;
    // On cancel Qt hands back the initial font, so only ok tells a choice from a cancel.
    const QFont chosen = QFontDialog::getFont(&ok, initial, owner());
    return ok ? std::optional<QFont>(chosen) : std::nullopt;
}

std::optional<QColor> QtTextDialogs::chooseColour(const QColor& initial)
{
    const QColor c = QColorDialog::getColor(initial, owner());
    // The colour dialog has no ok flag; a cancel returns an invalid colour.
    return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
}

} // namespace platform
