/*
 * Collects an export year range and whether switched-off events go in, in a dialog with OK and
 * Cancel. The two spin boxes are tied together by value handlers so that the range never inverts.
 * setYears seeds them in an order those handlers keep valid. Callers read firstYear, lastYear and
 * includeSwitchedOff once the dialog closes.
 */
#include "events/ui/export_years_dialog.h"

#include "calendar/year_range.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace events {

ExportYearsDialog::ExportYearsDialog(int first, int last, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ExportYearsDialog"));
    setWindowTitle(QStringLiteral("Export Events"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("The file lists each event's dates in these years; every event keeps "
                                           "its own rule for the years after."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* form = new QFormLayout;
    m_first = new QSpinBox(this);
    m_first->setObjectName(QStringLiteral("FirstYear"));
    m_last = new QSpinBox(this);
    m_last->setObjectName(QStringLiteral("LastYear"));
    // Both boxes share the program's year range, so setValue clamps a year outside it to the
    // nearest bound.
    for (QSpinBox* box : {m_first, m_last})
        box->setRange(calendar::kFirstYear, calendar::kLastYear);
    form->addRow(QStringLiteral("From year:"), m_first);
    form->addRow(QStringLiteral("To year:"), m_last);
    layout->addLayout(form);
    m_all = new QCheckBox(QStringLiteral("Include switched-off events (marked as cancelled)"), this);
    m_all->setObjectName(QStringLiteral("IncludeSwitchedOff"));
    layout->addWidget(m_all);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Each handler only pushes the other box up or down to its own value, so the chain stops after
    // one hop: raising the first to 2030 sets the last to 2030, and the last box's handler then
    // finds the first is not greater and leaves it.
    connect(m_first, &QSpinBox::valueChanged, this, [this](int year) {
        if (m_last->value() < year)
            m_last->setValue(year);
    });
    connect(m_last, &QSpinBox::valueChanged, this, [this](int year) {
        if (m_first->value() > year)
            m_first->setValue(year);
    });
    setYears(first, last);
}

int ExportYearsDialog::firstYear() const { return m_first->value(); }
int ExportYearsDialog::lastYear() const { return m_last->value(); }
bool ExportYearsDialog::includeSwitchedOff() const { return m_all->isChecked(); }

// A last year before the first is raised to the first, so setYears(2025, 2020) opens on 2025 to
// 2025.
void ExportYearsDialog::setYears(int first, int last)
{
    // The last year first, so that the first does not drag it along.
    m_last->setValue(std::max(first, last));
    m_first->setValue(first);
}

} // namespace events
