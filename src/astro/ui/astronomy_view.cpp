#include "platform/image_file.h"
#include "astro/ui/astronomy_view.h"

#include "platform/external_address.h"
#include "platform/message_box.h"
#include "platform/url_opener.h"
#include "version.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QFontMetrics>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace astro {

namespace {

constexpr int kOptionsWidth = 150;

} // namespace

int AstronomyLinePixelSize(AstronomyLine line)
{
    switch (line) {
    case AstronomyLine::Perihelion:
    case AstronomyLine::Aphelion:
    case AstronomyLine::Perigee:
    case AstronomyLine::Apogee:
    case AstronomyLine::MoonAge:
    case AstronomyLine::MoonDistance:
        return 11;
    case AstronomyLine::NextPhase:
        return 17;
    default:
        return 13;
    }
}

AstronomyView::AstronomyView(const AstronomyLineSource& model, platform::MessageBoxService* boxes, QWidget* parent)
    : QWidget(parent), m_model(model), m_boxes(boxes)
{
    setObjectName(QStringLiteral("AstronomyPage"));
    m_picture.attach(this);

    // The lines and the corner buttons are white on the picture whatever
    // the desktop's colours. Set through the palette rather than a style
    // sheet, which would keep a style-sheet style alive with the page.
    QPalette whiteText = palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        whiteText.setColor(role, Qt::white);
    for (int i = 0; i < kAstronomyLineCount; ++i) {
        const auto line = static_cast<AstronomyLine>(i);
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("astronomyLine%1").arg(i + 1));
        QFont f(QString::fromLatin1(kAstronomyFontFamily));
        f.setPixelSize(AstronomyLinePixelSize(line));
        f.setBold(true);
        f.setStyleHint(QFont::TypeWriter);
        label->setFont(f);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        label->setPalette(whiteText);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_lines[static_cast<std::size_t>(i)] = label;
    }

    auto makeCorner = [this, whiteText](const QString& name, const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        b->setPalette(whiteText);
        QFont small = b->font();
        small.setPixelSize(10);
        b->setFont(small);
        return b;
    };
    m_skyButton = makeCorner(QStringLiteral("skyButton"), QStringLiteral("Sky"), QStringLiteral("Tonight's sky on the web"));
    m_nasaButton = makeCorner(QStringLiteral("nasaButton"), QStringLiteral("Nasa"), QStringLiteral("Space news on the web"));
    m_optionsButton = makeCorner(QStringLiteral("pictureOptionsButton"), QStringLiteral("Options"),
                                 QStringLiteral("The page's picture and Real-Time Astronomy"));
    m_optionsButton->setCheckable(true);
    connect(m_skyButton, &QToolButton::clicked, this, [this] {
        openAddress(m_sky);
    });
    connect(m_nasaButton, &QToolButton::clicked, this, [this] {
        openAddress(m_nasa);
    });
    connect(m_optionsButton, &QToolButton::toggled, this, &AstronomyView::showOptions);

    m_options = new QFrame(this);
    m_options->setObjectName(QStringLiteral("pictureOptions"));
    m_options->setFrameShape(QFrame::StyledPanel);
    m_options->setFrameShadow(QFrame::Raised);
    m_options->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(m_options);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);
    m_thumbnail = new QLabel(m_options);
    m_thumbnail->setObjectName(QStringLiteral("thumbnail"));
    m_thumbnail->setFixedSize(114, 81);
    m_thumbnail->setFrameShape(QFrame::Box);
    m_thumbnail->setScaledContents(true);
    v->addWidget(m_thumbnail, 0, Qt::AlignHCenter);
    auto* change = new QPushButton(QStringLiteral("Change ..."), m_options);
    change->setObjectName(QStringLiteral("changePictureButton"));
    connect(change, &QPushButton::clicked, this, [this] { changePicture(); });
    v->addWidget(change);
    m_realTime = new QCheckBox(QStringLiteral("Real-Time Astronomy"), m_options);
    m_realTime->setObjectName(QStringLiteral("realTimeAstronomy"));
    connect(m_realTime, &QCheckBox::toggled, this, &AstronomyView::realTimeChanged);
    v->addWidget(m_realTime);
    m_options->hide();

    showLines();
    placeWidgets();
}

QLabel* AstronomyView::lineLabel(AstronomyLine line) const
{
    return m_lines[static_cast<std::size_t>(line)];
}

void AstronomyView::showLines()
{
    for (int i = 0; i < kAstronomyLineCount; ++i)
        m_lines[static_cast<std::size_t>(i)]->setText(m_model.text(static_cast<AstronomyLine>(i)));
    placeWidgets();
}

void AstronomyView::setRealTime(bool on)
{
    const QSignalBlocker block(m_realTime);
    m_realTime->setChecked(on);
}

bool AstronomyView::realTime() const
{
    return m_realTime->isChecked();
}

void AstronomyView::setPicture(const QImage& picture)
{
    m_picture.set(picture);
    showThumbnail(picture);
    update();
}

void AstronomyView::setPictureFile(const QString& path)
{
    showThumbnail(m_picture.showFile(path));
}

void AstronomyView::showThumbnail(const QImage& picture)
{
    // Made only while the options panel is open: it is all that shows it.
    if (m_options->isHidden() || picture.isNull()) {
        m_thumbnail->clear();
        return;
    }
    m_thumbnail->setPixmap(QPixmap::fromImage(picture.scaled(228, 162, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

bool AstronomyView::changePicture()
{
    auto chosen = AcceptPagePicture(ChoosePagePicture(fileDialogs, {}), m_boxes);
    if (!chosen)
        return false;
    m_picture.showFile(chosen->path, chosen->image);
    showThumbnail(chosen->image);
    emit pictureChosen(chosen->path);
    return true;
}

void AstronomyView::openAddress(const QUrl& address)
{
    if (!address.isValid() || !urls)
        return;
    const platform::ExternalUrl u = platform::SafeExternalUrl(address);
    if (!u.ok()) {
        if (m_boxes)
            m_boxes->show({platform::MessageKind::Warning, QString::fromLatin1(orvane::kProgramName), u.refusal});
        return;
    }
    (void)urls->open(u); // a handler that could not be started is not reported
}

void AstronomyView::setWebAddresses(const QUrl& sky, const QUrl& nasa)
{
    m_sky = sky;
    m_nasa = nasa;
    m_skyButton->setEnabled(sky.isValid());
    m_nasaButton->setEnabled(nasa.isValid());
}

void AstronomyView::showOptions(bool on)
{
    {
        const QSignalBlocker block(m_optionsButton);
        m_optionsButton->setChecked(on);
    }
    m_options->setVisible(on);
    showThumbnail(m_picture.image());
    if (on)
        m_options->raise();
}

bool AstronomyView::optionsShown() const
{
    return !m_options->isHidden();
}

void AstronomyView::placeWidgets()
{
    // Each line keeps its height from the page's top whatever the width;
    // the lines are centred across the page. A page shorter than the lines
    // need has them closer together in a proportionally smaller type, so
    // that the last line stays in view.
    const int lastTop = AstronomyLineTop(AstronomyLine::NextPhase);
    const int lastPixels = AstronomyLinePixelSize(AstronomyLine::NextPhase);
    const bool fits = height() >= lastTop + lastPixels - 1;
    const double scale = fits ? 1.0 : std::clamp(height() / double(lastTop + lastPixels + 3), 0.5, 1.0);
    for (int i = 0; i < kAstronomyLineCount; ++i) {
        const auto line = static_cast<AstronomyLine>(i);
        QLabel* label = m_lines[static_cast<std::size_t>(i)];
        int pixels = std::max(8, int(std::lround(AstronomyLinePixelSize(line) * scale)));
        // A line wider than the page (a long home place) is set smaller:
        // its figures are never cut.
        QFont probe = label->font();
        probe.setPixelSize(pixels);
        while (pixels > 7 && QFontMetrics(probe).horizontalAdvance(label->text()) > width() - 4)
            probe.setPixelSize(--pixels);
        if (label->font().pixelSize() != pixels) {
            QFont f = label->font();
            f.setPixelSize(pixels);
            label->setFont(f);
        }
        const int top = int(std::lround(AstronomyLineTop(line) * scale));
        label->setGeometry(0, top - 1, width(), pixels + 3);
    }
    const QSize corner = m_skyButton->sizeHint();
    m_skyButton->setGeometry(2, height() - corner.height() - 2, corner.width(), corner.height());
    const QSize nasa = m_nasaButton->sizeHint();
    m_nasaButton->setGeometry(width() - nasa.width() - 2, height() - nasa.height() - 2, nasa.width(), nasa.height());
    const QSize opt = m_optionsButton->sizeHint();
    // Below the three heading lines, where the page has a gap.
    m_optionsButton->setGeometry(width() - opt.width() - 2, 48, opt.width(), opt.height());
    const QSize panel = m_options->sizeHint();
    m_options->setGeometry(width() - std::max(panel.width(), kOptionsWidth) - 4, 48 + opt.height() + 2,
                           std::max(panel.width(), kOptionsWidth), panel.height());
}

void AstronomyView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeWidgets();
}

void AstronomyView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    m_picture.draw(p, size());
}

} // namespace astro
