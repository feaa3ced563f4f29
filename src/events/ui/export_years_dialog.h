#pragma once
// The "Export Events" years dialog: the first and the last year whose dates
// the exported file lists beside each event's own fields. The last year
// never comes before the first: moving either past the other moves the
// other with it.

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace events {

class ExportYearsDialog final : public QDialog {
    Q_OBJECT
public:
    // Opens on `first`-`last`, each kept within the program's years.
    ExportYearsDialog(int first, int last, QWidget* parent = nullptr);

    [[nodiscard]] int firstYear() const;
    [[nodiscard]] int lastYear() const;
    // Whether the switched-off events go into the file too (as cancelled).
    [[nodiscard]] bool includeSwitchedOff() const;
    void setYears(int first, int last);

private:
    QSpinBox* m_first = nullptr;
    QSpinBox* m_last = nullptr;
    QCheckBox* m_all = nullptr;
};

} // namespace events
