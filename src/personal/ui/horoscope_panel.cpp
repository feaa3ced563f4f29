/*
 * Builds the star-sign list and the Horoscope button, turns the chosen sign into a web address and
 * opens it in the browser. A choice made in the list is reported through signChosen, but setSign
 * changes the list silently, so putting back the stored setting is not reported again. The address
 * uses siteAddress when it is set and otherwise the base address found from the program folder.
 * While that address is empty, the button's tooltip names the preferences, and a click shows an
 * information box instead of opening anything.
 */
#include "personal/ui/horoscope_panel.h"

#include "personal/messages.h"
#include "personal/star_sign.h"
#include "platform/external_address.h"
#include "platform/url_opener.h"
#include "platform/message_box.h"
#include "version.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QToolButton>
#include <QUrl>

namespace personal {

HoroscopePanel::HoroscopePanel(QString programFolder, platform::MessageBoxService& boxes, QWidget* parent)
    : QWidget(parent), m_folder(std::move(programFolder)), m_boxes(boxes)
{
    setObjectName(QStringLiteral("HoroscopePanel"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("HoroscopeList"));
    m_list->setAccessibleName(QStringLiteral("Star sign"));
    m_list->addItems(StarSigns());
    layout->addWidget(m_list, 1);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("HoroscopeBut"));
    m_button->setText(QStringLiteral("Horoscope"));
    layout->addWidget(m_button);
    // currentIndexChanged also reports -1 when the list has no current item, so only a real sign
    // is passed on.
    connect(m_list, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            emit signChosen(index);
    });
    connect(m_button, &QToolButton::clicked, this, &HoroscopePanel::openHoroscope);
    updateButton();
}

void HoroscopePanel::setSign(int index)
{
    // The blocker stops currentIndexChanged for this call, so restoring a stored sign does not
    // emit signChosen.
    const QSignalBlocker block(m_list);
    // An index out of range, such as 12 or -1, selects 0.
    m_list->setCurrentIndex(index >= 0 && index < kStarSignCount ? index : 0);
}

int HoroscopePanel::sign() const
{
    return m_list->currentIndex();
}

QString HoroscopePanel::address() const
{
    // siteAddress is read again on every call, so a site set on the Preferences page applies at
    // the next click.
    return HoroscopeAddress(siteAddress ? *siteAddress : HoroscopeBaseAddress(m_folder), sign());
}

void HoroscopePanel::showEvent(QShowEvent* event)
{
    // The tooltip is checked again each time the panel appears, since the address may have been
    // set while it was hidden.
    updateButton();
    QWidget::showEvent(event);
}

void HoroscopePanel::updateButton()
{
    // Without a site address the button says where to set one.
    const bool known = !address().isEmpty();
    m_button->setToolTip(known ? QStringLiteral("Today's horoscope of the chosen sign on the web")
                               : QStringLiteral("No horoscope site is set (Preferences, Internet)"));
}

void HoroscopePanel::openHoroscope()
{
    const QString page = address();
    if (page.isEmpty()) {
        // Brings the tooltip up to date with the empty address just found.
        updateButton();
        m_boxes.show({platform::MessageKind::Information, QString::fromLatin1(orvane::kProgramName),
                      NoHoroscopeSiteText()});
        return;
    }
    // A non-empty returned text means the page could not be opened, and it is shown as a warning.
    if (const QString problem = platform::OpenChecked(platform::SafeExternalUrl(page), urls); !problem.isEmpty())
        m_boxes.show({platform::MessageKind::Warning, QString::fromLatin1(orvane::kProgramName), problem});
}

} // namespace personal
