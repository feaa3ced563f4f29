#pragma once
// The "Export Events" years dialog: the first and the last year whose dates
// the exported file lists beside each event's own fields. The last year
// never comes before the first: moving either past the other moves the
// other with it.

#include <QDialog>

class QSpinBox;

namespace events {

class ExportYearsDialog final : public QDialog {
    Q_OBJECT
public:
    // Opens on `first`-`last`, each kept within the program's years.
    ExportYearsDialog(int first, int last, QWidget* parent = nullptr);

    [[nodiscard]] int firstYear() const;
    [[nodiscard]] int lastYear() const;
    void setYears(int first, int last);

private:
    QSpinBox* m_first = nullptr;
    QSpinBox* m_last = nullptr;
};

} // namespace events
