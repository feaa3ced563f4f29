#pragma once
// The Mini-View page: the window shrunk to 260 pixels with its own date
// picker, the date line, the month grid and the sun and moon lines, in the
// appearance scheme's font and colours. Its view buttons switch the compact
// view, in which the window caption carries the time and free memory.

#include "app/appearance.h"
#include "app/selected_date.h"

#include <QWidget>

class QDateEdit;
class QFrame;
class QLabel;
class QToolButton;

namespace app {

class MonthGridView;

class MiniViewPage final : public QWidget {
    Q_OBJECT
public:
    explicit MiniViewPage(QWidget* parent = nullptr);

    void showPanel(const DayPanel& panel);
    void setDateLine(const QString& text);
    void setSunLine(const QString& text);
    void applyLook(const QString& fontName, int fontSize, const LiveColours& colours);
    void setCompact(bool compact);

    [[nodiscard]] MonthGridView* grid() const { return m_grid; }
    [[nodiscard]] QDateEdit* picker() const { return m_picker; }
    [[nodiscard]] bool compact() const { return m_compact; }
    [[nodiscard]] QString sunLine() const;
    [[nodiscard]] QString moonLine() const;

signals:
    // "New Event ..." from the grid's menu of the selected day.
    void newEventRequested();
    void newAppointmentRequested();
    void dateChosen(const platform::CivilDate& date);
    void cellClicked(int cellNumber);
    void todayRequested();
    void compactChanged(bool compact);

private:
    bool m_filling = false;
    bool m_compact = false;
    QDateEdit* m_picker = nullptr;
    QFrame* m_top = nullptr;
    QFrame* m_bottom = nullptr;
    QLabel* m_date = nullptr;
    MonthGridView* m_grid = nullptr;
    QLabel* m_sun = nullptr;
    QLabel* m_moon = nullptr;
    QToolButton* m_normalView = nullptr;
    QToolButton* m_compactView = nullptr;
};

} // namespace app
