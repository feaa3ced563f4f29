#include "print/ui/page_setup_form.h"

#include "platform/message_box.h"
#include "platform/registry_store.h"
#include "platform/text_dialogs.h"
#include "platform/window_system.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace print {

namespace {

constexpr const char* kFontDialogs[] = {"HeaderFontDialog", "FooterFontDialog", "PageNumFontDialog"};
const QString kValues = QStringLiteral("\\Values");
const QString kPosition = QStringLiteral("\\Position");

QString key(const QString& sub)
{
    return QLatin1String(kPageSetupKey) + sub;
}

// "%1.3n": three decimals with thousands separators.
QString formatMeasure(double value)
{
    return QLocale(QLocale::English).toString(value, 'f', 3);
}

std::optional<double> parseMeasure(const QString& text)
{
    bool ok = false;
    double v = QLocale(QLocale::English).toDouble(text.trimmed(), &ok);
    if (!ok)
        v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QRadioButton* addRadio(const QString& text, const QString& name, QButtonGroup* group, QBoxLayout* layout,
                       QWidget* parent)
{
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(name);
    group->addButton(r);
    layout->addWidget(r);
    return r;
}

QLineEdit* addEdit(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// The radio buttons of an alignment in order value: left 0, right 1, centre 2.
QString alignName(const QString& prefix, TTextAlignment a)
{
    switch (a) {
    case taLeft:
        return prefix + QStringLiteral("LeftRadio");
    case taRight:
        return prefix + QStringLiteral("RightRadio");
    case taCentre:
        break;
    }
    return prefix + QStringLiteral("CenterRadio");
}

QString paperRadio(Paper paper)
{
    switch (paper) {
    case Paper::A4: return QStringLiteral("PaperA4Radio");
    case Paper::Letter: return QStringLiteral("PaperLetterRadio");
    case Paper::Legal: return QStringLiteral("PaperLegalRadio");
    }
    return QStringLiteral("PaperA4Radio");
}

} // namespace

TPageSetupForm::TPageSetupForm(platform::RegistryStore& store, platform::MessageBoxService& boxes, QWidget* parent)
    : QDialog(parent), m_store(store), m_boxes(boxes)
{
    setObjectName(QStringLiteral("PageSetupForm"));
    setWindowTitle(QStringLiteral("Page Setup"));

    printerSetup = [this] {
        QPrinter printer;
        QPageSetupDialog dialog(&printer, this);
        dialog.exec();
    };

    auto* grid = new QGridLayout(this);

    // Units and orientation.
    auto* units = new QGroupBox(QStringLiteral("Units"), this);
    auto* unitsLayout = new QVBoxLayout(units);
    auto* unitsGroup = new QButtonGroup(this);
    addRadio(QStringLiteral("&Inches"), QStringLiteral("InchesRadio"), unitsGroup, unitsLayout, units);
    addRadio(QStringLiteral("&Centimeters"), QStringLiteral("CentimetersRadio"), unitsGroup, unitsLayout, units);

    auto* orientation = new QGroupBox(QStringLiteral("Orientation"), this);
    auto* orientationLayout = new QHBoxLayout(orientation);
    auto* orientationButtons = new QVBoxLayout;
    auto* orientationGroup = new QButtonGroup(this);
    addRadio(QStringLiteral("&Portrait"), QStringLiteral("PortraitRadio"), orientationGroup, orientationButtons,
             orientation);
    addRadio(QStringLiteral("Land&scape"), QStringLiteral("LandscapeRadio"), orientationGroup, orientationButtons,
             orientation);
    orientationLayout->addLayout(orientationButtons);
    m_shape = new QLabel(orientation);
    m_shape->setObjectName(QStringLiteral("PageShape"));
    m_shape->setFixedSize(44, 44);
    orientationLayout->addWidget(m_shape);
    connect(orientationGroup, &QButtonGroup::buttonToggled, this, [this] { updateShape(); });

    // The paper pages are laid on when no printer decides (the preview
    // without a printer, PDF files).
    auto* paper = new QGroupBox(QStringLiteral("Paper"), this);
    auto* paperLayout = new QHBoxLayout(paper);
    auto* paperGroup = new QButtonGroup(this);
    addRadio(QStringLiteral("A&4"), QStringLiteral("PaperA4Radio"), paperGroup, paperLayout, paper);
    addRadio(QStringLiteral("Le&tter"), QStringLiteral("PaperLetterRadio"), paperGroup, paperLayout, paper);
    addRadio(QStringLiteral("Le&gal"), QStringLiteral("PaperLegalRadio"), paperGroup, paperLayout, paper);

    // Margins.
    auto* margins = new QGroupBox(QStringLiteral("Margins"), this);
    auto* marginsLayout = new QGridLayout(margins);
    const char* const marginNames[][2] = {{"&Left", "LeftEdit"}, {"&Right", "RightEdit"},
                                          {"&Top", "TopEdit"},   {"&Bottom", "BottomEdit"}};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QString::fromLatin1(marginNames[i][0]), margins);
        QLineEdit* e = addEdit(QString::fromLatin1(marginNames[i][1]), margins);
        label->setBuddy(e);
        marginsLayout->addWidget(label, i / 2, (i % 2) * 2);
        marginsLayout->addWidget(e, i / 2, (i % 2) * 2 + 1);
    }

    // Page number.
    auto* pageNum = new QGroupBox(QStringLiteral("Page Number"), this);
    auto* pageNumLayout = new QVBoxLayout(pageNum);
    auto* positionRow = new QHBoxLayout;
    auto* positionGroup = new QButtonGroup(this);
    addRadio(QStringLiteral("Bottom"), QStringLiteral("PageNumBottomRadio"), positionGroup, positionRow, pageNum);
    addRadio(QStringLiteral("Top"), QStringLiteral("PageNumTopRadio"), positionGroup, positionRow, pageNum);
    addRadio(QStringLiteral("None"), QStringLiteral("PageNumNoneRadio"), positionGroup, positionRow, pageNum);
    pageNumLayout->addLayout(positionRow);
    auto* alignRow = new QHBoxLayout;
    auto* alignGroup = new QButtonGroup(this);
    addRadio(QStringLiteral("Left"), QStringLiteral("PageNumLeftRadio"), alignGroup, alignRow, pageNum);
    addRadio(QStringLiteral("Center"), QStringLiteral("PageNumCenterRadio"), alignGroup, alignRow, pageNum);
    addRadio(QStringLiteral("Right"), QStringLiteral("PageNumRightRadio"), alignGroup, alignRow, pageNum);
    pageNumLayout->addLayout(alignRow);
    pageNumLayout->addWidget(new QLabel(QStringLiteral("Page Number Text (%d = Page)"), pageNum));
    pageNumLayout->addWidget(addEdit(QStringLiteral("PageNumTextEdit"), pageNum));

    // Header and footer.
    auto makeBand = [this](const QString& title, const QString& prefix, const QString& marginCaption) {
        auto* box = new QGroupBox(title, this);
        auto* layout = new QGridLayout(box);
        layout->addWidget(addEdit(prefix + QStringLiteral("Edit"), box), 0, 0, 1, 3);
        auto* marginLabel = new QLabel(marginCaption, box);
        QLineEdit* margin = addEdit(prefix + QStringLiteral("MarginEdit"), box);
        marginLabel->setBuddy(margin);
        layout->addWidget(marginLabel, 1, 0);
        layout->addWidget(margin, 1, 1, 1, 2);
        auto* row = new QHBoxLayout;
        auto* group = new QButtonGroup(this);
        addRadio(QStringLiteral("Left"), prefix + QStringLiteral("LeftRadio"), group, row, box);
        addRadio(QStringLiteral("Center"), prefix + QStringLiteral("CenterRadio"), group, row, box);
        addRadio(QStringLiteral("Right"), prefix + QStringLiteral("RightRadio"), group, row, box);
        layout->addLayout(row, 2, 0, 1, 3);
        return box;
    };
    QGroupBox* header = makeBand(QStringLiteral("Header"), QStringLiteral("Header"), QStringLiteral("Header &Margin"));
    QGroupBox* footer = makeBand(QStringLiteral("Footer"), QStringLiteral("Footer"), QStringLiteral("Footer &Margin"));

    // Fonts.
    auto* fonts = new QGroupBox(QStringLiteral("Fonts"), this);
    auto* fontsLayout = new QGridLayout(fonts);
    const char* const fontCaptions[] = {"Header:", "Footer:", "Page number:"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QStringLiteral("&Font..."), fonts);
        button->setObjectName(QString::fromLatin1(kFontDialogs[i]) + QStringLiteral("Button"));
        button->setAutoDefault(false);
        m_fontLabels[static_cast<std::size_t>(i)] = new QLabel(fonts);
        fontsLayout->addWidget(new QLabel(QString::fromLatin1(fontCaptions[i]), fonts), i, 0);
        fontsLayout->addWidget(m_fontLabels[static_cast<std::size_t>(i)], i, 1);
        fontsLayout->addWidget(button, i, 2);
        connect(button, &QPushButton::clicked, this, [this, i] {
            if (!fontDialogs)
                return;
            PageFont& current = m_fonts[static_cast<std::size_t>(i)];
            QFont f(current.family, current.pointSize);
            f.setBold(current.bold);
            f.setItalic(current.italic);
            if (const std::optional<QFont> chosen = fontDialogs->chooseFont(f)) {
                current.family = chosen->family();
                current.pointSize = chosen->pointSize() > 0 ? chosen->pointSize() : current.pointSize;
                current.bold = chosen->bold();
                current.italic = chosen->italic();
                showFont(i);
            }
        });
    }

    // Buttons.
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    auto* setup = new QPushButton(QStringLiteral("Printer &Setup..."), this);
    setup->setObjectName(QStringLiteral("PrinterSetupButton"));
    auto* setDefault = new QPushButton(QStringLiteral("Set &Default"), this);
    setDefault->setObjectName(QStringLiteral("SetDefaultButton"));
    buttons->addWidget(setup);
    buttons->addWidget(setDefault);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(setup, &QPushButton::clicked, this, [this] {
        if (printerSetup)
            printerSetup();
    });
    connect(setDefault, &QPushButton::clicked, this, [this] { SetDefaultClick(); });

    grid->addWidget(units, 0, 0);
    grid->addWidget(orientation, 0, 1);
    grid->addWidget(paper, 1, 0, 1, 2);
    grid->addWidget(margins, 2, 0, 1, 2);
    grid->addWidget(pageNum, 3, 0, 1, 2);
    grid->addWidget(header, 0, 2, 3, 1);
    grid->addWidget(footer, 3, 2);
    grid->addWidget(fonts, 4, 0, 1, 3);
    grid->addLayout(buttons, 5, 0, 1, 3);

    for (int i = 0; i < 3; ++i)
        showFont(i);
    updateShape();
}

QLineEdit* TPageSetupForm::edit(const QString& name) const
{
    return findChild<QLineEdit*>(name);
}

QRadioButton* TPageSetupForm::radio(const QString& name) const
{
    return findChild<QRadioButton*>(name);
}

QString TPageSetupForm::fontLabelText(int index) const
{
    return m_fontLabels.at(static_cast<std::size_t>(index))->text();
}

void TPageSetupForm::showFont(int index)
{
    const PageFont& f = m_fonts[static_cast<std::size_t>(index)];
    m_fontLabels[static_cast<std::size_t>(index)]->setText(QStringLiteral("%1 %2 pt").arg(f.family).arg(f.pointSize));
}

void TPageSetupForm::updateShape()
{
    const bool landscape = radio(QStringLiteral("LandscapeRadio")) &&
                           radio(QStringLiteral("LandscapeRadio"))->isChecked();
    QPixmap shape(44, 44);
    shape.fill(Qt::transparent);
    QPainter painter(&shape);
    const QRect sheet = landscape ? QRect(2, 10, 39, 27) : QRect(9, 2, 27, 39);
    painter.fillRect(sheet, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(sheet);
    painter.end();
    m_shape->setPixmap(shape);
}

void TPageSetupForm::LoadFrom(const TPreviewPrinter& printer)
{
    const TTextOptions& o = printer.TextOptions;
    radio(printer.Units() == unCentimeters ? QStringLiteral("CentimetersRadio") : QStringLiteral("InchesRadio"))
        ->setChecked(true);
    edit(QStringLiteral("LeftEdit"))->setText(formatMeasure(o.MarginLeft));
    edit(QStringLiteral("RightEdit"))->setText(formatMeasure(o.MarginRight));
    edit(QStringLiteral("TopEdit"))->setText(formatMeasure(o.MarginTop));
    edit(QStringLiteral("BottomEdit"))->setText(formatMeasure(o.MarginBottom));
    radio(printer.Orientation == poLandscape ? QStringLiteral("LandscapeRadio") : QStringLiteral("PortraitRadio"))
        ->setChecked(true);
    radio(paperRadio(printer.PaperSize))->setChecked(true);
    const char* position = o.PrintPageNumber == pnTop    ? "PageNumTopRadio"
                           : o.PrintPageNumber == pnNone ? "PageNumNoneRadio"
                                                         : "PageNumBottomRadio";
    radio(QString::fromLatin1(position))->setChecked(true);
    radio(alignName(QStringLiteral("PageNum"), o.PageNumAlign))->setChecked(true);
    edit(QStringLiteral("PageNumTextEdit"))->setText(o.PageNumText);
    edit(QStringLiteral("HeaderEdit"))->setText(o.Header);
    edit(QStringLiteral("HeaderMarginEdit"))->setText(formatMeasure(o.HeaderMargin));
    radio(alignName(QStringLiteral("Header"), o.HeaderAlign))->setChecked(true);
    edit(QStringLiteral("FooterEdit"))->setText(o.Footer);
    edit(QStringLiteral("FooterMarginEdit"))->setText(formatMeasure(o.FooterMargin));
    radio(alignName(QStringLiteral("Footer"), o.FooterAlign))->setChecked(true);
    m_fonts = {o.HeaderFont, o.FooterFont, o.PageNumFont};
    for (int i = 0; i < 3; ++i)
        showFont(i);
    updateShape();
}

void TPageSetupForm::ApplyTo(TPreviewPrinter& printer) const
{
    TTextOptions& o = printer.TextOptions;
    printer.SetUnits(radio(QStringLiteral("CentimetersRadio"))->isChecked() ? unCentimeters : unInches);
    auto number = [this](const char* name, double& target) {
        if (const std::optional<double> v = parseMeasure(edit(QString::fromLatin1(name))->text()))
            target = *v;
    };
    number("LeftEdit", o.MarginLeft);
    number("RightEdit", o.MarginRight);
    number("TopEdit", o.MarginTop);
    number("BottomEdit", o.MarginBottom);
    number("HeaderMarginEdit", o.HeaderMargin);
    number("FooterMarginEdit", o.FooterMargin);
    printer.Orientation = radio(QStringLiteral("LandscapeRadio"))->isChecked() ? poLandscape : poPortrait;
    for (const Paper paper : {Paper::A4, Paper::Letter, Paper::Legal})
        if (radio(paperRadio(paper))->isChecked() && paper != printer.PaperSize)
            printer.SetPaper(paper);
    o.PrintPageNumber = radio(QStringLiteral("PageNumTopRadio"))->isChecked()    ? pnTop
                        : radio(QStringLiteral("PageNumNoneRadio"))->isChecked() ? pnNone
                                                                                 : pnBottom;
    auto align = [this](const QString& prefix) {
        if (radio(prefix + QStringLiteral("LeftRadio"))->isChecked())
            return taLeft;
        if (radio(prefix + QStringLiteral("RightRadio"))->isChecked())
            return taRight;
        return taCentre;
    };
    o.PageNumAlign = align(QStringLiteral("PageNum"));
    o.HeaderAlign = align(QStringLiteral("Header"));
    o.FooterAlign = align(QStringLiteral("Footer"));
    o.PageNumText = edit(QStringLiteral("PageNumTextEdit"))->text();
    o.Header = edit(QStringLiteral("HeaderEdit"))->text();
    o.Footer = edit(QStringLiteral("FooterEdit"))->text();
    o.HeaderFont = m_fonts[0];
    o.FooterFont = m_fonts[1];
    o.PageNumFont = m_fonts[2];
}

bool TPageSetupForm::LoadStoredValues()
{
    bool any = false;
    auto read = [this, &any](const QString& name) -> std::optional<QString> {
        const platform::RegistryRead r = m_store.read(platform::RegistryRoot::CurrentUser, key(kValues), name);
        if (r.status != platform::RegistryStatus::Found)
            return std::nullopt;
        any = true;
        return r.value;
    };
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        if (const auto v = read(e->objectName()))
            e->setText(*v);
    }
    for (QRadioButton* r : findChildren<QRadioButton*>()) {
        if (const auto v = read(r->objectName()); v && (*v == QLatin1String("1") || v->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0))
            r->setChecked(true);
    }
    for (int i = 0; i < 3; ++i) {
        const QString dialog = QString::fromLatin1(kFontDialogs[i]);
        PageFont& f = m_fonts[static_cast<std::size_t>(i)];
        if (const auto v = read(dialog + QStringLiteral("_Name")); v && !v->trimmed().isEmpty())
            f.family = *v;
        if (const auto v = read(dialog + QStringLiteral("_Size"))) {
            bool ok = false;
            const int size = v->toInt(&ok);
            if (ok && size > 0 && size <= 1638)
                f.pointSize = size;
        }
        if (const auto v = read(dialog + QStringLiteral("_Color"))) {
            bool ok = false;
            const qlonglong c = v->toLongLong(&ok);
            if (ok && c >= 0 && c <= 0xFFFFFF)
                // Stored as the platform's colour number: blue in the high byte.
                f.colour = Colour{static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
                                  static_cast<std::uint8_t>((c >> 16) & 0xFF)};
        }
        if (const auto v = read(dialog + QStringLiteral("_Bold")))
            f.bold = *v == QLatin1String("1");
        if (const auto v = read(dialog + QStringLiteral("_Italic")))
            f.italic = *v == QLatin1String("1");
        showFont(i);
    }
    updateShape();
    return any;
}

bool TPageSetupForm::SaveStoredValues() const
{
    bool ok = true;
    auto write = [this, &ok](const QString& name, const QString& value) {
        if (m_store.write(platform::RegistryRoot::CurrentUser, key(kValues), name, value) !=
            platform::RegistryStatus::Found)
            ok = false;
    };
    for (QLineEdit* e : findChildren<QLineEdit*>())
        write(e->objectName(), e->text());
    for (QRadioButton* r : findChildren<QRadioButton*>())
        write(r->objectName(), r->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    for (int i = 0; i < 3; ++i) {
        const QString dialog = QString::fromLatin1(kFontDialogs[i]);
        const PageFont& f = m_fonts[static_cast<std::size_t>(i)];
        write(dialog + QStringLiteral("_Name"), f.family);
        write(dialog + QStringLiteral("_Size"), QString::number(f.pointSize));
        write(dialog + QStringLiteral("_Color"),
              QString::number(f.colour.red | (f.colour.green << 8) | (f.colour.blue << 16)));
        write(dialog + QStringLiteral("_Bold"), f.bold ? QStringLiteral("1") : QStringLiteral("0"));
        write(dialog + QStringLiteral("_Italic"), f.italic ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return ok;
}

void TPageSetupForm::SetDefaultClick()
{
    const int answer = m_boxes.choose({platform::MessageKind::Warning, QStringLiteral("Page Setup"),
                                       QString::fromLatin1(kSetDefaultQuestion)},
                                      {QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("Cancel")});
    if (answer != 0)
        return;
    if (!SaveStoredValues())
        m_boxes.show({platform::MessageKind::Error, QStringLiteral("Page Setup"),
                      QStringLiteral("The default settings could not be saved.")});
}

void TPageSetupForm::savePosition() const
{
    const QString k = key(kPosition);
    const auto root = platform::RegistryRoot::CurrentUser;
    const Qt::WindowStates state = windowState();
    const QString stateText = state & Qt::WindowMaximized   ? QStringLiteral("MAXIMIZED")
                              : state & Qt::WindowMinimized ? QStringLiteral("MINIMIZED")
                                                            : QStringLiteral("NORMAL");
    if (stateText == QLatin1String("NORMAL")) {
        const QRect g = geometry();
        m_store.write(root, k, QStringLiteral("Left"), QString::number(g.left()));
        m_store.write(root, k, QStringLiteral("Top"), QString::number(g.top()));
        m_store.write(root, k, QStringLiteral("Width"), QString::number(g.width()));
        m_store.write(root, k, QStringLiteral("Height"), QString::number(g.height()));
    }
    m_store.write(root, k, QStringLiteral("WindowState"), stateText);
}

void TPageSetupForm::loadPosition()
{
    const QString k = key(kPosition);
    const auto root = platform::RegistryRoot::CurrentUser;
    auto number = [&](const char* name) -> std::optional<int> {
        const platform::RegistryRead r = m_store.read(root, k, QString::fromLatin1(name));
        bool ok = false;
        const int v = r.value.toInt(&ok);
        return r.status == platform::RegistryStatus::Found && ok ? std::optional<int>(v) : std::nullopt;
    };
    const auto left = number("Left");
    const auto top = number("Top");
    const auto width = number("Width");
    const auto height = number("Height");
    if (left && top && width && height && *width > 50 && *height > 50) {
        // A place on a screen no longer there (a monitor unplugged) is
        // brought back onto the nearest one.
        QRect place(*left, *top, *width, *height);
        const QScreen* on = QGuiApplication::screenAt(place.center());
        if (!on)
            on = QGuiApplication::primaryScreen();
        if (on)
            place.moveTopLeft(platform::KeptInside(place, on->availableGeometry()));
        setGeometry(place);
    }
    const QString state = m_store.read(root, k, QStringLiteral("WindowState")).value.trimmed().toUpper();
    if (state == QLatin1String("MAXIMIZED"))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TPageSetupForm::showEvent(QShowEvent* event)
{
    loadPosition();
    QDialog::showEvent(event);
}

void TPageSetupForm::hideEvent(QHideEvent* event)
{
    savePosition();
    QDialog::hideEvent(event);
}

void ApplySavedPageSetup(TPreviewPrinter& printer, platform::RegistryStore& store,
                         platform::MessageBoxService& boxes)
{
    TPageSetupForm form(store, boxes);
    form.LoadFrom(printer);
    form.LoadStoredValues();
    form.ApplyTo(printer);
}

} // namespace print
