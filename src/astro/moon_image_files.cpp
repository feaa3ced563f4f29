#include "astro/moon_image.h"

#include "platform/image_file.h"

#include "platform/program_folder.h"

#include <QImageReader>

#include <optional>
#include <utility>

namespace astro {

namespace {

std::optional<QImage> readPicture(const QString& programFolder, const QString& name, QString* path)
{
    *path = platform::resolvePath(programFolder, name);
    QImage image = platform::readImageFile(*path);
    if (image.isNull())
        return std::nullopt;
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

MoonPicturesRead ReadMoonPictures(const QString& programFolder)
{
    MoonPicturesRead out;
    MoonPictures p;
    const std::pair<QImage*, const char*> files[] = {{&p.lit, "Moons\\dark_blue_moon.bmp"},
                                                     {&p.unlit, "Moons\\dark_blue_moon_dark.bmp"},
                                                     {&p.waxingMask, "Moons\\Leftmoon.bmp"},
                                                     {&p.waningMask, "Moons\\Rightmoon.bmp"}};
    for (const auto& [image, name] : files) {
        const std::optional<QImage> read = readPicture(programFolder, QLatin1String(name), &out.path);
        if (!read)
            return out;
        *image = *read;
    }
    out.path.clear();
    out.pictures = std::move(p);
    return out;
}

} // namespace astro
