/*
 * Builds the conversions page. At the top are a precision spin box and tool buttons, below them
 * six unit converters in three columns, and at the bottom a row of web-link buttons whose
 * addresses come from ToolSettings when clicked. Each converter has an input box, an UpDownControl
 * that writes its position into that box, a radio group choosing the input's unit, and one
 * read-only output per unit. Any change to the text, the unit or the precision runs recompute,
 * which fills the outputs from ConvertText. fitOutput then shrinks each output's font, or turns
 * the figure to E notation, so that the whole figure fits its box; it runs again when an output is
 * resized. Warnings go through the optional message-box service.
 */
#include "tools/ui/conversions_page.h"

#include "platform/external_address.h"
#include "platform/message_box.h"
#include "platform/numbers.h"
#include "platform/process_launcher.h"
#include "platform/url_opener.h"
#include "platform/ui/page_font.h"
#include "version.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

#include <cmath>
#include <optional>

namespace tools {

namespace {
// The unit rows (captions, outputs, labels) in a smaller type, for room.
constexpr double kRowFontScale = 0.85;
// The smallest type an output is set in before it turns to powers of ten.
constexpr double kSmallestOutputPoints = 5.0;
} // namespace

namespace {

// The title of every warning box the page shows.
const QString kTitle = QString::fromLatin1(orvane::kProgramName);
// The bounds UpDownControl::setPosition clamps its position to.
constexpr int kUpDownMin = -32000;
constexpr int kUpDownMax = 32000;

// The title doubles as the prefix of the object and accessible names built in buildConverter; a
// value outside the enum gives an empty string.
QString familyName(Family f)
{
    switch (f) {
    case Family::Temperature: return QStringLiteral("Temperature");
    case Family::Distance: return QStringLiteral("Distance");
    case Family::Volume: return QStringLiteral("Volume");
    case Family::Weight: return QStringLiteral("Weight");
    case Family::Area: return QStringLiteral("Area");
    case Family::Velocity: return QStringLiteral("Velocity");
    }
    return {};
}

// The desktop calculators looked for, in order.
bool startDesktopCalculator(platform::ProcessLauncher& processes)
{
    // The first program the launcher finds and starts wins; one that is found but fails to start
    // falls through to the next name.
    for (const char* name : {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"}) {
        const QString path = processes.findProgram(QLatin1String(name));
        if (!path.isEmpty() && processes.startDetached(path, {}))
            return true;
    }
    return false;
}

} // namespace

UpDownControl::UpDownControl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    // A pixel round the arrows for the focus frame.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    // One loop builds both arrows; the init-capture copies each button's own step of +1 or -1 into
    // its handler.
    for (const auto& [arrow, step] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        auto* b = new QToolButton(this);
        b->setObjectName(step > 0 ? QStringLiteral("up") : QStringLiteral("down"));
        b->setArrowType(arrow);
        b->setAutoRepeat(true);
        // The control itself takes the focus and the Up and Down keys.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAccessibleName(step > 0 ? QStringLiteral("Step up") : QStringLiteral("Step down"));
        b->setFixedSize(16, 10);
        // The filter turns a right press on either arrow into a reset to 0 (see eventFilter).
        b->installEventFilter(this);
        connect(b, &QToolButton::clicked, this, [this, s = step] { stepBy(s); });
        layout->addWidget(b);
    }
    setToolTip(QStringLiteral("Right button: back to 0"));
    // Tab alone gives the control focus, because its arrow buttons take none.
    setFocusPolicy(Qt::TabFocus);
}

void UpDownControl::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up: stepBy(1); return;
    case Qt::Key_Down: stepBy(-1); return;
    case Qt::Key_PageUp: stepBy(10); return;
    case Qt::Key_PageDown: stepBy(-10); return;
    // The keyboard's right press: back to 0.
    case Qt::Key_Home:
    case Qt::Key_Delete:
        // Unlike stepBy, a reset sets the position directly and always emits, even when it was
        // already 0, with the flag set to true.
        m_position = 0;
        emit moved(0, true);
        return;
    default: QWidget::keyPressEvent(event);
    }
}

void UpDownControl::paintEvent(QPaintEvent*)
{
    // Nothing is painted but a dotted focus frame in the one-pixel margin the layout leaves round
    // the arrows.
    if (!hasFocus())
        return;
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void UpDownControl::setPosition(int position)
{
    m_position = std::clamp(position, kUpDownMin, kUpDownMax);
}

void UpDownControl::stepBy(int steps)
{
    // Emits only when the clamped position changes. At 32000, Up stays silent, while 31995 with
    // PageUp (+10) clamps to 32000 and emits 32000.
    const int before = m_position;
    setPosition(m_position + steps);
    if (m_position != before)
        emit moved(m_position, false);
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event)
{
    // The right press is eaten (true is returned), so the arrow does not also click, and a reset
    // to 0 is emitted instead.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        m_position = 0;
        emit moved(0, true);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void UpDownControl::mousePressEvent(QMouseEvent* event)
{
    // A right press on the control itself, outside the arrows, resets in the same way.
    if (event->button() == Qt::RightButton) {
        m_position = 0;
        emit moved(0, true);
        return;
    }
    QWidget::mousePressEvent(event);
}

ConversionsPage::ConversionsPage(const ToolSettings& settings, platform::MessageBoxService* boxes, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_boxes(boxes)
{
    setObjectName(QStringLiteral("ConversionsPage"));
    platform::scalePageFont(*this, 0.85);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(3);
    bar->addWidget(new QLabel(QStringLiteral("Precision"), this));
    m_precision = new QSpinBox(this);
    m_precision->setObjectName(QStringLiteral("PrecisionEdit"));
    m_precision->setAccessibleName(QStringLiteral("Precision"));
    m_precision->setRange(kMinPrecision, kMaxPrecision);
    m_precision->setValue(kDefaultPrecision);
    // The precision applies to every converter, so all of them are recomputed.
    connect(m_precision, &QSpinBox::valueChanged, this, [this] { recomputeAll(); });
    bar->addWidget(m_precision);
    bar->addStretch(1);
    auto tool = [this, bar](const char* name, const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(tip);
        // Tab reaches the buttons; a click leaves the focus where it was.
        b->setFocusPolicy(Qt::TabFocus);
        bar->addWidget(b);
        return b;
    };
    connect(tool("PrintBut", QStringLiteral("Print"), QStringLiteral("Print the window as it looks")),
            &QToolButton::clicked, this, &ConversionsPage::printRequested);
    connect(tool("CalculatorBut", QStringLiteral("Calculator"), QStringLiteral("Start the calculator")),
            &QToolButton::clicked, this, [this] {
                // A warning is shown when no launcher is set or none of the listed calculators
                // starts.
                if (!processes || !startDesktopCalculator(*processes))
                    tell(QStringLiteral("No calculator program was found on this computer."));
            });
    connect(tool("HelpBut", QStringLiteral("Help"), QStringLiteral("Help on the conversions")),
            &QToolButton::clicked, this, [this] { emit helpRequested(QStringLiteral("HDKConversions")); });
    layout->addLayout(bar);

    // Three columns of two converters each, balanced by their unit counts.
    constexpr Family kColumns[3][2] = {{Family::Temperature, Family::Distance},
                                       {Family::Volume, Family::Area},
                                       {Family::Weight, Family::Velocity}};
    auto* columns = new QHBoxLayout;
    columns->setSpacing(3);
    for (const auto& column : kColumns) {
        auto* col = new QVBoxLayout;
        col->setSpacing(2);
        for (Family f : column) {
            // Each converter is stored at the index of its family, whatever its column, so
            // converter(family) reaches it directly.
            Converter& c = m_converters[static_cast<std::size_t>(f)];
            c.family = f;
            col->addWidget(buildConverter(c, familyName(f)));
        }
        col->addStretch(1);
        columns->addLayout(col, 1);
    }
    layout->addLayout(columns, 1);

    auto* links = new QHBoxLayout;
    links->setSpacing(2);
    // A pointer to a member, not the address itself, so the address is read from m_settings when
    // the button is clicked, not when it is built.
    struct Link {
        const char* caption;
        const char* name;
        QString ToolSettings::*address;
    };
    const Link kLinks[] = {{"Clothing Sizes", "Clothing", &ToolSettings::clothingAddress},
                           {"Unit Definitions", "Unit", &ToolSettings::unitAddress},
                           {"More Conversions", "Convert", &ToolSettings::convertAddress},
                           {"Body Mass Index", "Body", &ToolSettings::bodyAddress},
                           {"Currency Converter", "Currency", &ToolSettings::currencyAddress}};
    for (const Link& link : kLinks) {
        auto* b = new QPushButton(QLatin1String(link.caption), this);
        b->setObjectName(QLatin1String(link.name) + QStringLiteral("But"));
        b->setAutoDefault(false);
        const auto address = link.address;
        connect(b, &QPushButton::clicked, this, [this, address] { openLink(m_settings.*address); });
        links->addWidget(b, 1);
    }
    layout->addLayout(links);

    // The first fill, so the outputs show the conversions of the initial "0".
    recomputeAll();
}

ConversionsPage::~ConversionsPage() = default;

QWidget* ConversionsPage::buildConverter(Converter& c, const QString& title)
{
    auto* box = new QGroupBox(title, this);
    box->setObjectName(title + QStringLiteral("Group"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(3, 1, 3, 2);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(0);
    // All rows share this height, taken from the page font plus 4 pixels, and the input box is 2
    // pixels taller.
    const int rowHeight = fontMetrics().height() + 4;

    c.input = new QLineEdit(QStringLiteral("0"), box);
    c.input->setObjectName(title + QStringLiteral("Input"));
    c.input->setFixedHeight(rowHeight + 2);
    c.input->setAlignment(Qt::AlignRight);
    c.upDown = new UpDownControl(box);
    c.upDown->setObjectName(title + QStringLiteral("UpDown"));
    c.upDown->setAccessibleName(title + QStringLiteral(" steps"));
    c.input->setAccessibleName(title);
    auto* inputRow = new QHBoxLayout;
    inputRow->setSpacing(1);
    inputRow->addWidget(c.input, 1);
    inputRow->addWidget(c.upDown);
    grid->addLayout(inputRow, 0, 0, 1, 3);

    c.units = new QButtonGroup(box);
    // Captions and labels are matched by index; labels.value(i) gives an empty unit label when the
    // label list is shorter.
    const QStringList captions = UnitCaptions(c.family);
    const QStringList labels = UnitLabels(c.family);
    for (int i = 0; i < captions.size(); ++i) {
        auto* radio = new QRadioButton(captions.at(i), box);
        radio->setFont(platform::scaledFont(font(), kRowFontScale));
        radio->setObjectName(title + QStringLiteral("Unit") + QString::number(i));
        radio->setFixedHeight(rowHeight);
        // The button id is the unit index, which checkedId hands to ConvertText as the input's
        // unit.
        c.units->addButton(radio, i);
        c.unitButtons.push_back(radio);
        auto* out = new QLineEdit(box);
        out->setObjectName(title + QStringLiteral("Output") + QString::number(i));
        out->setReadOnly(true);
        // A click can focus an output to select its text, but Tab passes it by.
        out->setFocusPolicy(Qt::ClickFocus);
        out->setAlignment(Qt::AlignRight);
        out->setFixedHeight(rowHeight);
        out->setMinimumWidth(40);
        out->setFont(platform::scaledFont(font(), kRowFontScale));
        out->setAccessibleName(title + QStringLiteral(" in ") + captions.at(i));
        // The page watches each output for Resize events, so fitOutput runs once the box has its
        // real width.
        out->installEventFilter(this);
        auto* unit = new QLabel(labels.value(i), box);
        unit->setFont(platform::scaledFont(font(), kRowFontScale));
        grid->addWidget(radio, i + 1, 0);
        grid->addWidget(out, i + 1, 1);
        grid->addWidget(unit, i + 1, 2);
        c.outputs.push_back(out);
    }
    grid->setColumnStretch(1, 1);
    // The first unit starts checked; this needs UnitCaptions to return at least one caption.
    c.unitButtons.front()->setChecked(true);

    // The handlers keep a pointer into m_converters, so that storage must not move while the page
    // exists.
    Converter* cp = &c;
    connect(c.input, &QLineEdit::textChanged, this, [this, cp] { recompute(*cp); });
    connect(c.units, &QButtonGroup::idClicked, this, [this, cp] { recompute(*cp); });
    // The position replaces the input's text, and that change reaches recompute through
    // textChanged; the reset flag is ignored.
    connect(c.upDown, &UpDownControl::moved, this, [cp](int position, bool) {
        cp->input->setText(QString::number(position));
    });
    return box;
}

void ConversionsPage::recompute(Converter& c)
{
    // The field is read out with the unit its figure is in.
    if (const QAbstractButton* unit = c.units->checkedButton())
        c.input->setAccessibleName(familyName(c.family) + QStringLiteral(" in ") + unit->text());
    // Text that is not a number (letters, "nan", "inf", a figure beyond
    // the range of the calculation) converts to nothing: the outputs say so
    // instead of showing the figures of 0. An empty box counts as 0.
    const QString input = c.input->text();
    // Blank or whitespace-only input counts as a number and converts as 0; anything parseDecimal
    // rejects does not.
    const bool number = input.trimmed().isEmpty() || platform::parseDecimal(input).has_value();
    const QString notANumber = QStringLiteral("\"%1\" is not a number").arg(input.trimmed());
    c.input->setToolTip(number ? QString() : notANumber);
    // When the input is not a number, the list is empty, so texts.value(i) below gives an empty
    // string for every output and the placeholder shows.
    const QStringList texts =
        number ? ConvertText(c.family, c.units->checkedId(), input, m_precision->value()) : QStringList();
    for (std::size_t i = 0; i < c.outputs.size(); ++i) {
        c.outputs[i]->setPlaceholderText(number ? QString() : QStringLiteral("not a number"));
        const QString t = texts.value(static_cast<qsizetype>(i));
        c.outputs[i]->setText(t);
        c.outputs[i]->setCursorPosition(0);
        c.outputs[i]->setToolTip(t.trimmed());
        // The full fixed-point text is kept apart, because fitOutput may replace the shown text
        // with a shorter E form and always starts again from this copy.
        c.outputs[i]->setProperty("fixedText", t);
    }
    fitOutputs(c);
}

void ConversionsPage::fitOutputs(Converter& c)
{
    for (QLineEdit* out : c.outputs)
        fitOutput(out);
}

void ConversionsPage::fitOutput(QLineEdit* out)
{
    // Three converters side by side leave an output box a few dozen pixels;
    // a number is never cut, so a long one is set in a smaller type, and
    // one too long even for the smallest readable type is shown in powers
    // of ten (the fixed-point figure stays in the tooltip).
    const QString fixed = out->property("fixedText").toString();
    // The box's frame and its two-pixel inner margins take from its width.
    const int frame = out->hasFrame() ? out->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, out) : 0;
    // The usable width is the contents width minus the text margins, twice the frame width and 5
    // more pixels.
    const int room =
        out->contentsRect().width() - out->textMargins().left() - out->textMargins().right() - 2 * frame - 5;
    // Steps down 0.25 point at a time from the given size to 5 points and returns the first size
    // at which the text fits; an 8-point row font tries 13 sizes.
    const auto fitted = [room](QFont f, const QString& text) -> std::optional<QFont> {
        for (; f.pointSizeF() >= kSmallestOutputPoints; f.setPointSizeF(f.pointSizeF() - 0.25))
            if (QFontMetrics(f).horizontalAdvance(text) <= room)
                return f;
        return std::nullopt;
    };
    const QFont rowFont = platform::scaledFont(font(), kRowFontScale);
    QString text = fixed;
    // With no room yet (the box is not laid out), the row font is kept unfitted; the Resize filter
    // fits it later.
    std::optional<QFont> f = room > 0 ? fitted(rowFont, fixed) : rowFont;
    if (!f) {
        const double value = fixed.trimmed().toDouble();
        // E forms are tried from the current precision down to 0 digits, each at every size; for
        // 12345678 at precision 4 the first try is "1.2346E+07", then "1.235E+07", and so on.
        for (int digits = m_precision->value(); digits >= 0 && !f; --digits) {
            text = QString::number(value, 'E', digits);
            f = fitted(rowFont, text);
        }
        // When even "1E+07"-style text does not fit, that last and shortest E form is shown in the
        // row font.
        if (!f)
            f = rowFont;
    }
    // Only a changed text or font is set on the box.
    if (out->text() != text)
        out->setText(text);
    if (*f != out->font())
        out->setFont(*f);
    out->setCursorPosition(0);
}

bool ConversionsPage::eventFilter(QObject* watched, QEvent* event)
{
    // An output box gets its width when the page is first shown.
    if (event->type() == QEvent::Resize)
        if (auto* out = qobject_cast<QLineEdit*>(watched))
            fitOutput(out);
    return QWidget::eventFilter(watched, event);
}

void ConversionsPage::recomputeAll()
{
    for (Converter& c : m_converters)
        recompute(c);
}

const ConversionsPage::Converter& ConversionsPage::converter(Family family) const
{
    return m_converters[static_cast<std::size_t>(family)];
}

QLineEdit* ConversionsPage::input(Family family) const
{
    return converter(family).input;
}

QRadioButton* ConversionsPage::unitButton(Family family, int unit) const
{
    const auto& buttons = converter(family).unitButtons;
    // A unit index outside the family's buttons gives null.
    return unit >= 0 && unit < static_cast<int>(buttons.size()) ? buttons[static_cast<std::size_t>(unit)] : nullptr;
}

UpDownControl* ConversionsPage::upDown(Family family) const
{
    return converter(family).upDown;
}

QStringList ConversionsPage::outputs(Family family) const
{
    QStringList out;
    // Returns the text as shown, which may be the E form that fitOutput produced.
    for (const QLineEdit* e : converter(family).outputs)
        out << e->text();
    return out;
}

void ConversionsPage::openLink(const QString& address)
{
    // An empty address in the settings gives the no-internet message instead of an attempt to open
    // a link.
    if (address.isEmpty()) {
        tell(platform::kNoInternet);
        return;
    }
    // The address first goes through SafeExternalUrl; OpenChecked returns a message when opening
    // fails, and that message is shown.
    if (const QString problem = platform::OpenChecked(platform::SafeExternalUrl(address), urls); !problem.isEmpty())
        tell(problem);
}

void ConversionsPage::tell(const QString& text)
{
    // Without a message-box service, warnings are dropped without a word.
    if (m_boxes)
        m_boxes->show({platform::MessageKind::Warning, kTitle, text});
}

} // namespace tools
