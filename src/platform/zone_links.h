#pragma once
// The links of the system's zone database: the other names a zone goes by
// (Europe/Kiev for Europe/Kyiv, US/Eastern for America/New_York), read from
// the database's own source text, so that a name the time-zone reader does
// not list still finds its zone.

#include <QByteArray>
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

// Whether the system's zone table (zone.tab, the list the time-zone reader
// takes its zone names from) lists `id` in its third column. True means the
// reader knows the zone too; false says nothing, and the reader is asked. The
// table is read without building the reader's index of every zone, which
// costs more than the rest of a short run.
[[nodiscard]] bool ZoneTableLists(const QByteArray& id);

} // namespace platform
