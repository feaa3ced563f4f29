#include "app/resources/app_resources.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>

#include <algorithm>
#include <array>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initAppResources()
{
    Q_INIT_RESOURCE(app_resources);
}

namespace app {

void initResources()
{
    initAppResources();
}

namespace {

constexpr std::array<int, 8> kIconSizes{16, 22, 24, 32, 48, 64, 128, 256};

// The application icon, decoded from its resource each time a size is asked
// for and kept by nobody: the window system copies the sizes it wants, and
// the program holds no decoded copy of all eight (a third of a megabyte).
class ApplicationIconEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        if (size.isEmpty())
            return {};
        // The smallest drawn size that covers the request, scaled down to it.
        const int wanted = std::max(size.width(), size.height());
        int chosen = kIconSizes.back();
        for (const int s : kIconSizes)
            if (s >= wanted) {
                chosen = s;
                break;
            }
        QImage image(QStringLiteral(":/icons/orvane-%1.png").arg(chosen));
        if (image.isNull())
            return {};
        if (image.size() != size)
            image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return QPixmap::fromImage(std::move(image));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min({size.width(), size.height(), kIconSizes.back()});
        return {side, side};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int s : kIconSizes)
            sizes << QSize(s, s);
        return sizes;
    }

    QIconEngine* clone() const override { return new ApplicationIconEngine; }
    QString key() const override { return QStringLiteral("orvane-application-icon"); }
};

} // namespace

QIcon applicationIcon()
{
    initResources();
    return QIcon(new ApplicationIconEngine);
}

} // namespace app
