#pragma once
// The Help page's support buttons - "File Operations", "Diagnostics" and
// "Orvane News" - and the "File Operations" dialog.
//
// The window's part:
//  - add a HelpSupportButtons with HelpPage::addSupportButton();
//  - connect backupLabelChanged(text) to HelpPage::setBackupLabel();
//  - connect closeDownRequested(code) to the program's end (the timers are
//    already stopped through FileOperations::stopTimers; unload the
//    astronomy library and quit with `code`);
//  - connect raiseRequested() to making the window topmost (any mouse button
//    on "Diagnostics");
//  - for the automatic backup at use counts that are multiples of 21
//    (Startup::showOccasionMessages() returns `runBackup`) call
//    runAutomaticBackup(): it ticks "Backup Data to Hard Disk" and runs
//    "Execute" without showing the dialog;
//  - give the buttons the moment of every tick with setMoment(): a command
//    runs at the window's moment (the widgets read no clock).
//  - the news check's newsletterReady/balloon signals are the window's (see
//    app/news_check.h); this widget only starts the check on demand.

#include "app/file_operations.h"
#include "app/diagnostics.h"

#include <QDateTime>
#include <QDialog>
#include <QWidget>

#include <functional>

class QPushButton;
class QRadioButton;

namespace platform {
class MessageBoxService;
class ProcessLauncher;
class UrlOpener;
class RegistryStore;
} // namespace platform

namespace app {

class NewsCheck;

// "File Operations": four commands, "Cancel" and "Execute". Created once
// and reused; topmost, centred.
class FileOperationsDialog final : public QDialog {
    Q_OBJECT
public:
    FileOperationsDialog(FileOperations& operations, const QDateTime& now, QWidget* parent = nullptr);

    // The window's moment (of the last tick), the moment "Execute" runs at.
    void setMoment(const QDateTime& now) { m_now = now; }

    // The command of the ticked button, in "Execute"'s order.
    [[nodiscard]] FileCommand chosen() const;
    void tick(FileCommand command);
    // "Execute": runs the ticked command after closing the dialog; with none
    // ticked nothing runs and the dialog stays open.
    void execute();

signals:
    void backupLabelChanged(const QString& text);
    void closeDownRequested(int exitCode);

private:
    FileOperations& m_operations;
    QDateTime m_now;
    QRadioButton* m_floppy = nullptr;
    QRadioButton* m_hardDisk = nullptr;
    QRadioButton* m_schemes = nullptr;
    QRadioButton* m_all = nullptr;
};

class HelpSupportButtons final : public QWidget {
    Q_OBJECT
public:
    HelpSupportButtons(FileOperations& operations, NewsCheck& news, Settings& settings,
                       platform::MessageBoxService& boxes, const platform::RegistryStore* registry,
                       QString programFolder, const QDateTime& now, QWidget* parent = nullptr);

    // The window's moment (of the last tick), given on to the dialog.
    void setMoment(const QDateTime& now);

    [[nodiscard]] FileOperationsDialog* dialog();
    void showFileOperations();
    void runAutomaticBackup();
    // Writes the report and asks to open it; the report's path or "".
    QString writeDiagnostics();
    void startSystemInformationTool();

    // The desktop's handler that opens the report and the programs the
    // system-information tool is started from; none: nothing is opened or
    // started.
    platform::UrlOpener* urls = nullptr;
    platform::ProcessLauncher* processes = nullptr;
    // The report's facts (tests give their own).
    std::function<DiagnosticFacts()> gatherFacts;

signals:
    void backupLabelChanged(const QString& text);
    void closeDownRequested(int exitCode);
    void raiseRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FileOperations& m_operations;
    NewsCheck& m_news;
    Settings& m_settings;
    platform::MessageBoxService& m_boxes;
    const platform::RegistryStore* m_registry;
    QString m_folder;
    QDateTime m_now;
    FileOperationsDialog* m_dialog = nullptr;
    QPushButton* m_diagnostics = nullptr;
};

} // namespace app
