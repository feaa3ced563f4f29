#pragma once
// A month grid on screen: the weekday header row and the 42 day cells of a
// calendar::MonthGrid, white background, each day in its cell colour, the
// selection marker behind the selected day and the today marker behind
// today, and under a day's number a bar in the colour of a subscribed
// calendar with an occurrence that day. Cells of the shown month get a
// pointing-hand cursor. A left click
// on a cell reports its number (1-42); a right click anywhere asks for
// today. The context-menu key (or Shift+F10) opens the selected day's menu
// at its cell, leaving the selection where it is: "New Event ..." and
// "New Appointment ..." on that day, and "Today".

#include "calendar/month_grid.h"
#include "events/occurrences.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

class QMenu;

namespace app {

[[nodiscard]] QColor CellQColor(calendar::CellColour colour);
// Colours as the settings files keep them: RGB colour values, red in the
// low byte (0x00BBGGRR).
[[nodiscard]] QColor RgbValueColour(int value);
[[nodiscard]] int RgbValueOf(const QColor& colour);
// A band's background and text in RGB colour values.
void PaintBand(QWidget* band, int textColour, int backColour);

class MonthGridView final : public QWidget {
    Q_OBJECT
public:
    explicit MonthGridView(QWidget* parent = nullptr);

    // Forgets the day marks: they belong to the grid they were made for.
    void setGrid(const calendar::MonthGrid& grid, const QStringList& headers);
    // The colour under each cell's day; an invalid colour: no mark.
    void setDayMarks(const std::array<QColor, calendar::kGridCells>& marks);
    [[nodiscard]] const std::array<QColor, calendar::kGridCells>& dayMarks() const { return m_dayMarks; }
    // Without markers: the side panel's small grids.
    // A grid without markers shows a month and selects nothing: it takes no
    // focus.
    void setMarkersShown(bool shown)
    {
        m_markers = shown;
        setFocusPolicy(shown ? Qt::StrongFocus : Qt::NoFocus);
        update();
    }
    void setTitle(const QString& title) { m_title = title; update(); }
    // What each cell (0-based) stands for beyond its date: the names of the
    // events and holidays that fall on it. Read out with the cell's name.
    void setCellNotes(const std::array<QStringList, calendar::kGridCells>& notes) { m_notes = notes; }
    // The appearance scheme's font and size; `markerDrop` moves the markers
    // down by that many pixels.
    void setCellFont(const QString& family, int pointSize, int markerDrop = 0);

    [[nodiscard]] const calendar::MonthGrid& grid() const { return m_grid; }
    // The cell (1-42) under a point of the widget; 0 outside the cells.
    [[nodiscard]] int cellAt(const QPoint& p) const;
    [[nodiscard]] QRect cellRect(int cellNumber) const;
    // The weekday header of column 0-6.
    [[nodiscard]] QRect columnHeaderRect(int column) const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QString title() const { return m_title; }

    // What a screen reader says for cell `cellNumber` (1-42): "Saturday
    // 15 November 2003, today", then the names of what falls on it; empty
    // for a blank cell.
    [[nodiscard]] QString cellName(int cellNumber) const;
    // The full weekday name of column 0-6 ("Monday").
    [[nodiscard]] QString columnName(int column) const;
    // The header text of column 0-6 as shown ("Mo").
    [[nodiscard]] QString columnHeader(int column) const { return m_headers.value(column); }

    // The selected day's menu (made on first use; tests).
    [[nodiscard]] QMenu* dayMenu();

signals:
    void cellLeftClicked(int cellNumber);
    void rightClicked();
    // "New Event ..." from the selected day's menu.
    void newEventRequested();
    // "New Appointment ..." from the selected day's menu.
    void newAppointmentRequested();
    // A day chosen with the keys: the page selects it as it would a date
    // typed into its picker.
    void dateRequested(const platform::CivilDate& date);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    [[nodiscard]] int titleHeight() const;
    [[nodiscard]] int headerHeight() const;

    QMenu* m_dayMenu = nullptr;
    calendar::MonthGrid m_grid;
    QStringList m_headers;
    std::array<QStringList, calendar::kGridCells> m_notes;
    QString m_title;
    std::array<QColor, calendar::kGridCells> m_dayMarks{};
    QFont m_cellFont;
    bool m_markers = true;
    int m_markerDrop = 0;
};

} // namespace app
