#include "app/ui/utilities_menu.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>

namespace app {

RunProgramDialog::RunProgramDialog(tools::DesktopUtilities& utilities, QWidget* parent)
    : QDialog(parent), m_utilities(utilities)
{
    setObjectName(QStringLiteral("RunProgramDialog"));
    setWindowTitle(QStringLiteral("Run Program"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Type the name of a program and its arguments:"), this));
    m_line = new QLineEdit(this);
    m_line->setObjectName(QStringLiteral("runLine"));
    m_line->setAccessibleName(QStringLiteral("Program and arguments"));
    layout->addWidget(m_line);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("runStatus"));
    layout->addWidget(m_status);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &RunProgramDialog::run);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(360, sizeHint().height());
}

void RunProgramDialog::run()
{
    if (m_utilities.runCommandLine(m_line->text())) {
        m_status->clear();
        accept();
    } else {
        m_status->setText(QStringLiteral("Cannot find or start that program."));
    }
}

UtilitiesMenu::UtilitiesMenu(tools::DesktopUtilities& utilities, QObject* parent)
    : QObject(parent), m_utilities(utilities)
{
    modifiers = [] {
        const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
        return tools::Modifiers{m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier)};
    };
}

void UtilitiesMenu::addTo(QMenu* menu)
{
    menu->setToolTipsVisible(true);
    auto& actions = m_actions[menu];
    for (const tools::UtilityItem& item : tools::UtilityItems()) {
        if (item.separatorBefore)
            menu->addSeparator();
        QAction* a = menu->addAction(item.caption);
        a->setObjectName(item.caption);
        if (item.id == tools::Utility::PreventScreenSaver)
            a->setCheckable(true);
        const tools::Utility id = item.id;
        connect(a, &QAction::triggered, this, [this, id] { trigger(id); });
        actions[id] = a;
    }
    menu->addSeparator();
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        const QScreen* s = menu->screen() ? menu->screen() : QGuiApplication::primaryScreen();
        update(s ? s->size().height() : 768);
    });
    update(QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size().height() : 768);
}

void UtilitiesMenu::update(int screenHeight)
{
    for (auto& [menu, actions] : m_actions) {
        for (auto& [id, a] : actions) {
            a->setVisible(tools::DesktopUtilities::visible(id, screenHeight));
            const bool available = m_utilities.available(id);
            a->setEnabled(available);
            a->setText(m_utilities.caption(id));
            a->setToolTip(available ? QString() : tools::NotAvailableText(m_utilities.caption(id)));
            if (a->isCheckable())
                a->setChecked(m_utilities.checked(id));
        }
    }
}

QAction* UtilitiesMenu::action(QMenu* menu, tools::Utility item) const
{
    const auto m = m_actions.find(menu);
    if (m == m_actions.end())
        return nullptr;
    const auto a = m->second.find(item);
    return a == m->second.end() ? nullptr : a->second;
}

RunProgramDialog* UtilitiesMenu::runDialog()
{
    if (!m_runDialog)
        m_runDialog = new RunProgramDialog(m_utilities);
    return m_runDialog;
}

void UtilitiesMenu::trigger(tools::Utility item)
{
    if (item == tools::Utility::RunProgram) {
        RunProgramDialog* d = runDialog();
        d->line()->clear();
        d->show();
        d->raise();
        d->activateWindow();
        return;
    }
    const bool iconsBefore = m_utilities.iconsHidden();
    m_utilities.run(item, modifiers ? modifiers() : tools::Modifiers{});
    if (m_utilities.iconsHidden() != iconsBefore)
        emit desktopIconsChanged(m_utilities.iconsHidden());
    const QScreen* s = QGuiApplication::primaryScreen();
    update(s ? s->size().height() : 768);
}

} // namespace app
