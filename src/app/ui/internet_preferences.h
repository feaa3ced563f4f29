#pragma once
// The Preferences page's "Internet" group: the addresses of the news file,
// the newsletter and the horoscope site. An address takes effect as soon as
// it is entered and is written to its settings file at once; an address that fails
// the program's address check is not taken, and the group says why.

#include "app/settings.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace app {

class InternetPreferences final : public QWidget {
    Q_OBJECT
public:
    InternetPreferences(Settings& settings, QString programFolder, QWidget* parent = nullptr);

    // Sets the fields from the settings.
    void loadFromSettings();
    // Why the last address entered was not taken; empty when it was.
    [[nodiscard]] QString refusal() const;

signals:
    void newsAddressesChanged();
    void horoscopeSiteChanged();

private:
    void take(QLineEdit* edit, QString* member, bool horoscope);

    Settings& m_settings;
    QString m_folder;
    QLineEdit* m_newsFile = nullptr;
    QLineEdit* m_newsletter = nullptr;
    QLineEdit* m_horoscope = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace app
