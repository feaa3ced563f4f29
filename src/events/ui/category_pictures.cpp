/*
 * Builds one icon per category from its picture in the program folder and looks icons up by
 * category number. Numbers outside the array give a null icon.
 */
#include "events/ui/category_pictures.h"

#include "platform/image_file.h"

#include "platform/program_folder.h"

#include <QPixmap>

namespace events {

CategoryIcons LoadCategoryIcons(const QString& programFolder)
{
    CategoryIcons icons;
    for (int i = 0; i < kCategoryCount; ++i) {
        const QPixmap picture = QPixmap::fromImage(platform::readImageFile(platform::resolvePath(programFolder, CategoryPicture(i))));
        // A picture that fails to load leaves that slot a default, null QIcon.
        if (!picture.isNull())
            icons[static_cast<size_t>(i)] = QIcon(picture);
    }
    return icons;
}

QIcon CategoryIcon(const CategoryIcons& icons, int category)
{
    if (category < 0 || category >= kCategoryCount)
        return {};
    return icons[static_cast<size_t>(category)];
}

} // namespace events
