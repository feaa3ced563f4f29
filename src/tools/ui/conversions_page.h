#pragma once
// The Conversions page: six converters (temperature, distance, volume,
// weight, area, velocity), each with an input box and its up-down control,
// one button per input unit and one output box per unit; the shared
// "Precision"; tool buttons to print the window, start the desktop's
// calculator and open the help topic; and the five web link buttons.
//
// The window must connect printRequested() to print itself as it looks, and
// helpRequested(topic) to open the manual at the topic ("HDKConversions").
// The link buttons open the addresses of the tool settings (read when
// pressed).

#include "tools/conversions.h"
#include "tools/tool_settings.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QButtonGroup;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QUrl;

namespace platform {
class MessageBoxService;
class ProcessLauncher;
class UrlOpener;
}

namespace tools {

class UpDownControl;

class ConversionsPage final : public QWidget {
    Q_OBJECT
public:
    // The settings and the message boxes (may be null: failures are then
    // not told) must outlive the page.
    explicit ConversionsPage(const ToolSettings& settings, platform::MessageBoxService* boxes = nullptr,
                             QWidget* parent = nullptr);
    ~ConversionsPage() override;

    [[nodiscard]] QLineEdit* input(Family family) const;
    [[nodiscard]] QRadioButton* unitButton(Family family, int unit) const;
    [[nodiscard]] QStringList outputs(Family family) const;
    [[nodiscard]] QSpinBox* precisionBox() const { return m_precision; }
    [[nodiscard]] UpDownControl* upDown(Family family) const;

    // The desktop's handler for the web pages and the programs the
    // calculator is started from; none: nothing is opened or started.
    platform::UrlOpener* urls = nullptr;
    platform::ProcessLauncher* processes = nullptr;

signals:
    void printRequested();
    void helpRequested(const QString& topic);

private:
    struct Converter {
        Family family = Family::Temperature;
        QLineEdit* input = nullptr;
        UpDownControl* upDown = nullptr;
        QButtonGroup* units = nullptr;
        std::vector<QRadioButton*> unitButtons;
        std::vector<QLineEdit*> outputs;
    };

    QWidget* buildConverter(Converter& c, const QString& title);
    void recompute(Converter& c);
    void recomputeAll();
    // Sets each output's type small enough for its whole number to fit.
    void fitOutputs(Converter& c);
    void fitOutput(QLineEdit* out);
    void openLink(const QString& address);
    void tell(const QString& text);
    [[nodiscard]] const Converter& converter(Family family) const;

    const ToolSettings& m_settings;
    platform::MessageBoxService* m_boxes;
    std::array<Converter, std::size(kFamilies)> m_converters;
    QSpinBox* m_precision = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The small up-down control beside an input box: its position runs from
// -32000 to 32000 in steps of 1; a press of the right mouse button sets it
// to 0.
class UpDownControl final : public QWidget {
    Q_OBJECT
public:
    explicit UpDownControl(QWidget* parent = nullptr);

    [[nodiscard]] int position() const { return m_position; }
    void setPosition(int position);
    void stepBy(int steps);

signals:
    // The position after a step, or 0 after a right press (`reset`).
    void moved(int position, bool reset);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Up/Down step by one, PgUp/PgDn by ten, Home or Delete back to 0.
    void keyPressEvent(QKeyEvent* event) override;
    // The focus: a dotted frame round the arrows.
    void paintEvent(QPaintEvent* event) override;

private:
    int m_position = 0;
};

} // namespace tools
