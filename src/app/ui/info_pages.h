#pragma once
// Three pages of the main window: the Image Catalog (the installation's
// pictures, browsable by folder, from which the Astronomy, Moon Phases and
// Events pages' pictures can be set), Help (the manual, the last backup and
// the support buttons) and About (the version texts, the system and the
// processor).

#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QTextBrowser;
class QUrl;
class QVBoxLayout;

namespace platform {
class MessageBoxService;
class UrlOpener;
} // namespace platform

namespace app {

struct Settings;

// Which user picture a catalogue choice sets.
enum class UserPicture { Astronomy, MoonPhases, Events };

class ImageCatalogPage final : public QWidget {
    Q_OBJECT
public:
    ImageCatalogPage(Settings& settings, QString programFolder, QWidget* parent = nullptr);

    // Shows the pictures of one folder of the program folder ("Backgrounds", ...).
    void showFolder(const QString& folder);
    [[nodiscard]] QStringList shownFiles() const;
    // Sets the picture of `which` to the selected file (JPEG only: another
    // type is refused with "Not a recognized file type!"). True when set.
    bool useSelectedFor(UserPicture which);
    void selectFile(const QString& fileName);

    platform::MessageBoxService* boxes = nullptr; // its warnings; none: not shown

signals:
    void pictureChosen(app::UserPicture which, const QString& path);

protected:
    // The thumbnails are read when the page is shown, not at start-up, and
    // let go when it is hidden; the selected picture stays selected.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void warn(const QString& text);
    QString m_selectedFile; // the selection while the page is hidden
    Settings& m_settings;
    QString m_folder;
    QComboBox* m_folders = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_caption = nullptr;
    QString m_shownFolder;
};

class HelpPage final : public QWidget {
    Q_OBJECT
public:
    explicit HelpPage(QString programFolder, QWidget* parent = nullptr);
    // "Last Backup: " + date + " - " + time, or "Last Backup: Not Known".
    void setBackupLabel(const QString& text);
    // A row of support buttons (backup, diagnostics, news ...) as they arrive.
    void addSupportButton(QWidget* button);
    // The row below it: tips, the horoscope.
    void addPersonalTool(QWidget* tool);
    [[nodiscard]] QString backupLabel() const;
    // The newsletter in place of the manual (the manual's link goes back).
    // It came from the network: it is shown sealed, with no picture, style
    // sheet or other resource loaded from anywhere.
    void showNewsletter(const QString& html);
    // Shows the manual again.
    void showManual();
    // Shows the manual at the topic's anchor ("HDKReports"); an empty topic
    // or one the manual lacks shows its beginning.
    void showTopic(const QString& topic);
    // The anchor of the manual's page last shown; empty for its beginning.
    [[nodiscard]] QString shownTopic() const { return m_topic; }
    [[nodiscard]] bool showsNewsletter() const;

    // A link clicked in the manual or the newsletter: a page of the manual
    // is shown here; an http, https, mailto or tel address goes to the
    // desktop; anything else is refused with a message saying why.
    void followLink(const QUrl& url);

    platform::MessageBoxService* boxes = nullptr; // its warnings; none: not shown
    platform::UrlOpener* urls = nullptr;          // the desktop's handler; none: nothing is opened

protected:
    // The manual's text and layout are let go while the page is hidden and
    // read again, at the same place, when it is shown.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void warn(const QString& text);
    // Shows a page of the manual (a local file in its folder).
    void showManualPage(const QUrl& page);
    // The newsletter is up: nothing is loaded, and the Manual button shows.
    void seal(bool sealed);

    QString m_manualPath;
    QString m_topic;
    bool m_manualReleased = false;
    int m_releasedScroll = 0;
    class ManualBrowser* m_manual = nullptr;
    QLabel* m_backup = nullptr;
    QPushButton* m_backToManual = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    QHBoxLayout* m_tools = nullptr;
};

class AboutPage final : public QWidget {
    Q_OBJECT
public:
    AboutPage(const QString& programFolder, const QString& systemName, const QString& processor,
              QWidget* parent = nullptr);
    [[nodiscard]] QString versionText() const;
    [[nodiscard]] QString systemVersionText() const;
    // The system's name and its uptime, written by the tick once a minute.
    void setSystemLine(const QString& text);
    [[nodiscard]] QString systemLine() const;
    // "New version of Orvane ready for download - v..." below the version
    // texts; empty: the line is hidden.
    void setNewVersionLine(const QString& text);
    [[nodiscard]] QString newVersionLine() const;
    // The page's picture is decoded while the page is shown.
    [[nodiscard]] bool pictureHeld() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static constexpr int kAboutPictureWidth = 540;
    static constexpr int kAboutPictureHeight = 250;
    QString m_picturePath;
    QLabel* m_picture = nullptr;
    QLabel* m_systemLine = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_systemVersion = nullptr;
    QLabel* m_newVersion = nullptr;
};

// "v1.15 (Build 1), 1st December 2003" and the same with the system's name
// before the date.
[[nodiscard]] QString VersionText();
[[nodiscard]] QString SystemVersionText(const QString& systemName);

} // namespace app
