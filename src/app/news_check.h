#pragma once
// The news check: "news.ini" is fetched from the product's web site; when
// its "News" date is later than the last one seen ("OldNews.INI"), the
// newsletter "news.rtf" is fetched and shown on the Help page, announced by
// a tray balloon.
//
// The window's part:
//  - keep one NewsCheck for the run; at second 45 of the tick (TickTexts'
//    `newsDue`) call checkAutomatically(settings.shell.autoDetectNews) - it runs
//    once per run and only when the network is up;
//  - the Help page's "Orvane News" button (NewsButton in
//    src/app/ui/help_buttons.h) calls checkOnDemand();
//  - connect newsletterReady(html) to the Help page's newsletter view and
//    balloon(title, text) to the tray icon's showMessage() with a second
//    "news" icon (tip NewsTrayTip(), 30 s); a click on the balloon
//    (QSystemTrayIcon::messageClicked) hides that icon and opens the Help
//    page (15), showing and raising the window.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;

namespace platform {
class MessageBoxService;
class NetworkState;
}

namespace app {

struct NewsDate {
    int day = 0;
    int month = 0;
    int year = 0;
    bool operator==(const NewsDate&) const = default;
};
// Later by year, then month, then day.
[[nodiscard]] bool isLater(const NewsDate& a, const NewsDate& b);

struct NewsInfo {
    NewsDate date;        // "News" "Day:", "Month:", "Year:"
    QString version;      // "Latest" "Version" (without "v")
    QString build;        // "Latest" "Build"
    QString versionDate;  // "Latest" "Date"
    // The running version's news is a newsletter; any other announces a new version.
    [[nodiscard]] bool isNewsletter() const;
};
[[nodiscard]] NewsInfo ReadNews(const QString& newsIniPath);
// The same of news.ini in `programFolder`, where the news check keeps it.
[[nodiscard]] NewsInfo ReadProgramNews(const QString& programFolder);
// "Updates" "Day:", "Month:", "Year:" of OldNews.INI (0s when absent).
[[nodiscard]] NewsDate ReadOldNews(const QString& oldNewsPath);
// Writes the date seen; an empty string on success, else the reason.
[[nodiscard]] QString WriteOldNews(const QString& oldNewsPath, const NewsDate& date);

[[nodiscard]] QString BalloonTitle(const NewsInfo& news);
[[nodiscard]] QString BalloonText(const NewsInfo& news);
[[nodiscard]] QString NewsTrayTip();
[[nodiscard]] QString LastNewsUpdateText(const NewsDate& date);
[[nodiscard]] QString NewsDownloadFailedText(const QUrl& newsFile);
// "New version of Orvane ready for download - v" ... when "Latest" is newer
// than v1.15 (Build 1); empty otherwise.
[[nodiscard]] QString NewVersionText(const NewsInfo& news);

// Where the two files are fetched from: OV2003.INI "News" "News File: " and
// "Newsletter: " (also on the Preferences page). No address is shipped: while
// the news file's address is not set, the news check makes no request.
struct NewsAddresses {
    QUrl newsFile;
    QUrl newsletter;
    // A news file address that could be fetched: set, and not a reserved
    // placeholder name (".invalid", ".example") that can never resolve.
    [[nodiscard]] bool configured() const;
};
[[nodiscard]] NewsAddresses NewsAddressesOf(const QString& programFolder);
[[nodiscard]] NewsAddresses NewsAddressesOf(const QString& newsFile, const QString& newsletter);

// Said by the "Orvane News" button while no news address is set.
[[nodiscard]] QString NoNewsAddressText();

class NewsCheck final : public QObject {
    Q_OBJECT
public:
    NewsCheck(QString programFolder, platform::MessageBoxService& boxes, const platform::NetworkState& network,
              NewsAddresses addresses, QObject* parent = nullptr);
    ~NewsCheck() override;

    // The automatic check: once per run, when `autoDetectNews` is on and
    // the network is up; a failed download ends it silently.
    void checkAutomatically(bool autoDetectNews);
    // The "Orvane News" button; without an address it says where to set one.
    void checkOnDemand();
    // The addresses changed on the Preferences page.
    void setAddresses(NewsAddresses addresses) { m_addresses = std::move(addresses); }
    [[nodiscard]] const NewsAddresses& addresses() const { return m_addresses; }

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool checkedThisRun() const { return m_checked; }

signals:
    void newsletterReady(const QString& html);
    void balloon(const QString& title, const QString& text);
    void finished();

private:
    void fetch(const QUrl& url, std::function<void(bool ok, const QByteArray& body)> done);
    void newsFileArrived(bool automatic, bool ok, const QByteArray& body);
    void fetchNewsletter(bool announce, const NewsInfo& news);
    void finish();

    QString m_folder;
    platform::MessageBoxService& m_boxes;
    const platform::NetworkState& m_networkState;
    NewsAddresses m_addresses;
    QNetworkAccessManager* m_network = nullptr;
    bool m_busy = false;
    bool m_checked = false;
};

} // namespace app
