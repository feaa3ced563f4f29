#pragma once
// Pictures read from the program folder. Only a regular file is opened (a
// named pipe in a picture's place would otherwise hold the window for
// ever), and only up to a size far above any picture the program uses.

#include "platform/text_file.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

namespace platform {

inline constexpr qint64 kMaxImageFileBytes = 64LL * 1024 * 1024;

// The picture at `path`, scaled on reading to fit `fitInto` (keeping its
// aspect) when that is valid; `fullSize`, when given, receives its size as
// stored. A null image when the file is missing, not a regular file, larger
// than kMaxImageFileBytes or not a picture.
[[nodiscard]] inline QImage readImageFile(const QString& path, QSize fitInto = {}, QSize* fullSize = nullptr)
{
    if (fullSize)
        *fullSize = {};
    BytesRead read = readFileBytes(path, kMaxImageFileBytes);
    if (!read.ok)
        return {};
    QBuffer buffer(&read.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (fullSize)
        *fullSize = size;
    if (fitInto.isValid() && size.isValid())
        reader.setScaledSize(size.scaled(fitInto, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace platform
