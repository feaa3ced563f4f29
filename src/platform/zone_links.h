#pragma once
// The links of the system's zone database: the other names a zone goes by
// (Europe/Kiev for Europe/Kyiv, US/Eastern for America/New_York), read from
// the database's own source text, so that a name the time-zone reader does
// not list still finds its zone.

#include <QHash>
#include <QString>

namespace platform {

// The database's source text: $TZDIR/tzdata.zi, else
// /usr/share/zoneinfo/tzdata.zi.
[[nodiscard]] QString ZoneDatabaseSourcePath();

// alias -> target of every "L target alias" line of a tzdata.zi text.
[[nodiscard]] QHash<QString, QString> ParseZoneLinks(const QString& text);

// The links of the system's database, read once per run; empty when the
// source text is missing or unreadable.
[[nodiscard]] const QHash<QString, QString>& SystemZoneLinks();

} // namespace platform
