#pragma once
// The twenty category pictures ("Backgrounds\00 - Anniversary.bmp" ...) as
// icons for the event lists and the category box.

#include "events/event_record.h"

#include <QIcon>
#include <QString>

#include <array>

namespace events {

using CategoryIcons = std::array<QIcon, kCategoryCount>;

// Reads the pictures from the program folder (names matched without regard
// to letter case). A missing or unreadable picture gives a null icon, so
// its events are listed without one.
[[nodiscard]] CategoryIcons LoadCategoryIcons(const QString& programFolder);

// The icon of a category; a null icon outside 0-19.
[[nodiscard]] QIcon CategoryIcon(const CategoryIcons& icons, int category);

} // namespace events
