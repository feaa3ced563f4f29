// Reads any bytes as a location file (both record sizes) and as the time-zone
// list, and turns every record read into the numbers and captions shown.
#include "fuzz_files.h"
#include "worldtime/location_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzz::Put(QStringLiteral("Data/Europe.TXT"), data, size);
    (void)fuzz::Put(QStringLiteral("Data/TimeZones.TXT"), data, size);
    const QStringList zones = worldtime::ReadTimeZones(fuzz::Folder());
    for (const worldtime::Region region : {worldtime::Region::Europe, worldtime::Region::UserDefined}) {
        const worldtime::LocationFile file = worldtime::ReadLocationFile(path, worldtime::RecordLines(region));
        for (const worldtime::LocationRecord& r : file.records) {
            (void)worldtime::ToNumeric(r, zones);
            (void)worldtime::CoordinatesText(r);
            (void)worldtime::PlaceText(r);
            (void)worldtime::WorldClockCaption(r);
        }
    }
    for (const QString& zone : zones) {
        (void)worldtime::ZoneOffset(zone);
        (void)worldtime::ZoneOffsetText(zone);
    }
    return 0;
}
