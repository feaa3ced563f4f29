/*
 * Finds the home place among the memorised locations and works out its numbers and zone.
 * ReadHomeLocation reads the memorised region file, then the time-zone list, then takes the record
 * at HomeIndex or falls back to StandInHome, and last converts the record with ToNumeric and looks
 * up its zone through ZoneIndex. When a file cannot be read it returns no home, with a problem,
 * path and message; a missing home still gives a home, flagged NoHome.
 */
#include "worldtime/home_location.h"

#include "platform/program_folder.h"
#include "worldtime/location_editor.h"

namespace worldtime {

namespace {

// Whether a stored record reads as a place: coordinates in range with their
// hemisphere letters, and a zone line that exists.
bool readsAsPlace(const LocationRecord& r, const QStringList& zones)
{
    // Latitude 0-90 and longitude 0-180 are unsigned, with the hemisphere letters giving the sign.
    // TimeZone is a 1-based line of `zones`, so 0 or a line past the end fails, and with an empty
    // zone list no record reads as a place.
    bool latOk = false;
    bool lonOk = false;
    const double lat = r.Latitude.trimmed().toDouble(&latOk);
    const double lon = r.Longitude.trimmed().toDouble(&lonOk);
    const int zone = FieldInteger(r.TimeZone);
    return !r.City.trimmed().isEmpty() && latOk && lonOk && lat >= 0 && lat <= 90 && lon >= 0 && lon <= 180
           && (r.NS == QLatin1String("N") || r.NS == QLatin1String("S"))
           && (r.WE == QLatin1String("W") || r.WE == QLatin1String("E")) && zone >= 1 && zone <= zones.size();
}

} // namespace

LocationRecord StandInHome(const std::vector<LocationRecord>& memorised, const QStringList& zones)
{
    // The first qualifying record in file order wins, whatever slot it holds.
    for (const LocationRecord& r : memorised)
        if (readsAsPlace(r, zones))
            return r;
    LocationRecord greenwich;
    greenwich.City = QStringLiteral("Greenwich");
    greenwich.Country = QStringLiteral("England");
    greenwich.Latitude = QStringLiteral("51.48");
    greenwich.NS = QStringLiteral("N");
    greenwich.Longitude = QStringLiteral("0.00");
    greenwich.WE = QStringLiteral("W");
    // "0" stays when no zone line has offset 0; otherwise the first such line becomes its 1-based
    // number, e.g. the third line gives "3".
    greenwich.TimeZone = QStringLiteral("0");
    for (qsizetype i = 0; i < zones.size(); ++i) {
        bool ok = false;
        const double offset = ZoneOffsetText(zones.at(i)).trimmed().toDouble(&ok);
        if (ok && offset == 0.0) {
            greenwich.TimeZone = QString::number(i + 1);
            break;
        }
    }
    // Summer time from the last Sunday of March to the last Sunday of October.
    greenwich.DST = QStringLiteral("Yes");
    greenwich.DSTStartDay = QStringLiteral("0");
    greenwich.DSTStartWeekday = QStringLiteral("6");
    greenwich.DSTStartMonth = QStringLiteral("3");
    greenwich.DSTEndDay = QStringLiteral("0");
    greenwich.DSTEndWeekday = QStringLiteral("6");
    greenwich.DSTEndMonth = QStringLiteral("10");
    greenwich.Slot = QStringLiteral("8");
    return greenwich;
}

HomeLocationRead ReadHomeLocation(const QString& programFolder)
{
    HomeLocationRead out;
    const LocationFile memorised = ReadRegion(programFolder, Region::Memorised);
    // The reader's own error is preferred; the fixed text covers a file that is simply absent.
    if (!memorised.exists || !memorised.error.isEmpty()) {
        out.problem = HomeLocationProblem::MemorisedMissing;
        out.path = platform::resolvePath(programFolder, RegionFileName(Region::Memorised));
        out.error = memorised.error.isEmpty() ? QStringLiteral("no memorised locations file") : memorised.error;
        return out;
    }
    // Negative when no record holds the home slot; only then is StandInHome used.
    const int home = HomeIndex(memorised.records);
    QString zonesError;
    const QStringList zones = ReadTimeZones(programFolder, &zonesError);
    if (!zonesError.isEmpty() && home >= 0) {
        out.problem = HomeLocationProblem::ZonesMissing;
        out.path = platform::resolvePath(programFolder, kTimeZonesFile);
        out.error = zonesError;
        return out;
    }
    HomeLocation h;
    if (home >= 0) {
        h.record = memorised.records[static_cast<std::size_t>(home)];
    } else {
        h.record = StandInHome(memorised.records, zones);
        out.problem = HomeLocationProblem::NoHome;
        out.error = QStringLiteral("no home location among the memorised places; %1, %2 is used as home")
                        .arg(h.record.City, h.record.Country);
    }
    h.numeric = ToNumeric(h.record, zones);
    // ZoneOfRecord also gets the offset just converted, for the record's zone.
    h.zone = ZoneOfRecord(ZoneIndex::Read(programFolder, h.record), h.record, h.numeric.utcOffsetHours);
    out.home = std::move(h);
    return out;
}

} // namespace worldtime
