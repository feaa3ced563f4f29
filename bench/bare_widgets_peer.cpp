// The peer of bench/idle_memory.sh: a small Qt 6 Widgets program (a window
// with a few pages of labels and buttons, ticking a clock label once a
// second), whose resident memory is what Qt Widgets itself costs.

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto* tabs = new QTabWidget;
    QLabel* clock = nullptr;
    for (int i = 0; i < 4; ++i) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        auto* label = new QLabel(QStringLiteral("Page %1").arg(i + 1));
        layout->addWidget(label);
        layout->addWidget(new QPushButton(QStringLiteral("Button")));
        if (!clock)
            clock = label;
        tabs->addTab(page, QStringLiteral("Page %1").arg(i + 1));
    }
    window.setCentralWidget(tabs);
    window.resize(640, 480);
    window.show();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, clock,
                     [clock] { clock->setText(QDateTime::currentDateTime().toString(Qt::TextDate)); });
    tick.start(1000);
    return app.exec();
}
