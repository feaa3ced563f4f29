/*
 * Builds the "File Operations" dialog and the row of Help-page support buttons. The buttons widget
 * creates the dialog on first use through dialog() and forwards the dialog's two signals. Both the
 * shown "Execute" button and runAutomaticBackup end in FileOperationsDialog::execute, which hands
 * the ticked command and the stored moment to FileOperations. "Diagnostics" writes a report from
 * gatherFacts, which the constructor sets by default. A right press on that button is caught by
 * the event filter and starts the system-information tool instead.
 */
#include "app/ui/help_buttons.h"

#include "app/news_check.h"
#include "platform/message_box.h"
#include "platform/url_opener.h"
#include "version.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace app {

FileOperationsDialog::FileOperationsDialog(FileOperations& operations, const QDateTime& now, QWidget* parent)
    : QDialog(parent), m_operations(operations), m_now(now)
{
    setObjectName(QStringLiteral("FileOperationsDialog"));
    setWindowTitle(QStringLiteral("File Operations"));
    // The dialog stays above other windows and does not take focus when it is shown.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    auto* radios = new QVBoxLayout(group);
    // All four buttons share the group box as parent, so as auto-exclusive radio buttons at most
    // one of them is ticked.
    const auto radio = [&](const char* text, const char* name) {
        auto* r = new QRadioButton(QString::fromLatin1(text), group);
        r->setObjectName(QString::fromLatin1(name));
        radios->addWidget(r);
        return r;
    };
    m_floppy = radio("Backup Data to Floppy Disk", "floppyRadio");
    m_hardDisk = radio("Backup Data to Hard Disk", "hardDiskRadio");
    m_schemes = radio("Restore Original Event Schemes", "schemesRadio");
    m_all = radio("Restore All Preferences", "allRadio");
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* execute = new QPushButton(QStringLiteral("Execute"), this);
    execute->setObjectName(QStringLiteral("executeButton"));
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(execute);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(execute, &QPushButton::clicked, this, &FileOperationsDialog::execute);
    // The dialog is fixed at the size its layout asks for, so it cannot be resized.
    setFixedSize(sizeHint());
}

FileCommand FileOperationsDialog::chosen() const
{
    if (m_all->isChecked())
        return FileCommand::RestoreAllPreferences;
    if (m_schemes->isChecked())
        return FileCommand::RestoreEventSchemes;
    if (m_floppy->isChecked())
        return FileCommand::BackupToFloppy;
    if (m_hardDisk->isChecked())
        return FileCommand::BackupToHardDisk;
    // Reached only when no button is ticked.
    return FileCommand::None;
}

void FileOperationsDialog::tick(FileCommand command)
{
    switch (command) {
    case FileCommand::RestoreAllPreferences:
        m_all->setChecked(true);
        break;
    case FileCommand::RestoreEventSchemes:
        m_schemes->setChecked(true);
        break;
    case FileCommand::BackupToFloppy:
        m_floppy->setChecked(true);
        break;
    case FileCommand::BackupToHardDisk:
        m_hardDisk->setChecked(true);
        break;
    case FileCommand::None:
        // An auto-exclusive button cannot be unticked while it is the checked one. Exclusivity is
        // therefore turned off around each setChecked(false) and turned back on afterwards.
        for (QRadioButton* r : {m_all, m_schemes, m_floppy, m_hardDisk}) {
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
        }
        break;
    }
}

void FileOperationsDialog::execute()
{
    const FileCommand command = chosen();
    if (command == FileCommand::None)
        return;
    // The dialog is hidden before the command runs. When runAutomaticBackup calls this on a dialog
    // never shown, hiding does nothing.
    hide();
    const FileOperationResult r = m_operations.Execute(command, m_now);
    // An empty label leaves the Help page's backup line as it was. Only a result carrying an exit
    // code asks for the program to close.
    if (!r.backupLabel.isEmpty())
        emit backupLabelChanged(r.backupLabel);
    if (r.exitCode)
        emit closeDownRequested(*r.exitCode);
}

HelpSupportButtons::HelpSupportButtons(FileOperations& operations, NewsCheck& news, Settings& settings,
                                       platform::MessageBoxService& boxes, const platform::RegistryStore* registry,
                                       QString programFolder, const QDateTime& now, QWidget* parent)
    : QWidget(parent), m_operations(operations), m_news(news), m_settings(settings), m_boxes(boxes),
      m_registry(registry), m_folder(std::move(programFolder)), m_now(now)
{
    setObjectName(QStringLiteral("HelpSupportButtons"));
    // The default facts read `processes` when they are gathered, not at construction, so a
    // launcher set after construction is still used.
    gatherFacts = [this] {
        DiagnosticFacts f = GatherDiagnosticFacts(m_folder, m_registry, processes);
        AddScreenFacts(f);
        return f;
    };

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* files = new QPushButton(QStringLiteral("File Operations"), this);
    files->setObjectName(QStringLiteral("fileOperationsButton"));
    m_diagnostics = new QPushButton(QStringLiteral("Diagnostics"), this);
    m_diagnostics->setObjectName(QStringLiteral("diagnosticsButton"));
    m_diagnostics->setToolTip(QStringLiteral("Right-click: system information"));
    // The filter sees mouse presses before the button itself handles them.
    m_diagnostics->installEventFilter(this);
    auto* newsButton = new QPushButton(QStringLiteral("Orvane News"), this);
    newsButton->setObjectName(QStringLiteral("newsButton"));
    for (QPushButton* b : {files, m_diagnostics, newsButton})
        layout->addWidget(b);

    connect(files, &QPushButton::clicked, this, &HelpSupportButtons::showFileOperations);
    connect(m_diagnostics, &QPushButton::clicked, this, [this] { (void)writeDiagnostics(); });
    connect(newsButton, &QPushButton::clicked, this, [this] {
        // While a check is running a second press starts nothing.
        if (m_news.busy())
            return;
        // The cursor is set before the check starts. If the check is no longer busy on return, the
        // cursor is restored at once. Otherwise the finished handler below restores it.
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_news.checkOnDemand();
        if (!m_news.busy())
            QApplication::restoreOverrideCursor();
    });
    connect(&m_news, &NewsCheck::finished, this, [] {
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    });
}

void HelpSupportButtons::setMoment(const QDateTime& now)
{
    m_now = now;
    if (m_dialog)
        m_dialog->setMoment(now);
}

FileOperationsDialog* HelpSupportButtons::dialog()
{
    if (!m_dialog) {
        // Made once and parented to the top-level window. Later calls return the same dialog, so
        // the ticked choice and the moment live on between uses.
        m_dialog = new FileOperationsDialog(m_operations, m_now, window());
        connect(m_dialog, &FileOperationsDialog::backupLabelChanged, this, &HelpSupportButtons::backupLabelChanged);
        connect(m_dialog, &FileOperationsDialog::closeDownRequested, this, &HelpSupportButtons::closeDownRequested);
    }
    return m_dialog;
}

void HelpSupportButtons::showFileOperations()
{
    FileOperationsDialog* d = dialog();
    // Each showing starts with "Backup Data to Hard Disk" ticked, whatever was chosen last time.
    d->tick(FileCommand::BackupToHardDisk);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        d->move(s->availableGeometry().center() - d->rect().center());
    d->show();
}

void HelpSupportButtons::runAutomaticBackup()
{
    FileOperationsDialog* d = dialog();
    d->tick(FileCommand::BackupToHardDisk);
    d->execute();
}

QString HelpSupportButtons::writeDiagnostics()
{
    // The busy cursor covers the report's writing only and is restored before any message box
    // appears.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const DiagnosticsResult r = WriteDiagnostics(gatherFacts());
    QApplication::restoreOverrideCursor();
    // An empty report path means the write failed: its error is shown and "" is returned.
    if (r.reportPath.isEmpty()) {
        m_boxes.show({platform::MessageKind::Error, QString::fromLatin1(orvane::kProgramName), r.error});
        return {};
    }
    // The report is opened only when the user answers OK and a URL opener is set. The path is
    // returned either way.
    if (m_boxes.show({platform::MessageKind::OkCancel, QString::fromLatin1(orvane::kProgramName),
                      DiagnosticsSavedText(m_folder)}) == platform::MessageAnswer::Ok
        && urls)
        urls->openFile(r.reportPath);
    return r.reportPath;
}

void HelpSupportButtons::startSystemInformationTool()
{
    // Without a process launcher nothing is started.
    if (processes)
        StartSystemInformationTool(m_folder, m_settings, m_boxes, *processes);
}

bool HelpSupportButtons::eventFilter(QObject* watched, QEvent* event)
{
    // A press of any mouse button on "Diagnostics" asks for the window to be raised. Only the
    // right button is consumed. Other presses go on to the button, so a left click still writes
    // the report.
    if (watched == m_diagnostics && event->type() == QEvent::MouseButtonPress) {
        emit raiseRequested();
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            startSystemInformationTool();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace app
