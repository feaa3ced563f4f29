// Writes the reference tables against which the astronomy module's accuracy
// is measured. The reference is the npm package astronomy-engine (VSOP87 and
// the Improved Lunar Ephemeris, topocentric rise/set with refraction 34' and
// the true semidiameter, ΔT of Espenak and Meeus), an independent
// implementation. It is not part of the build:
//
//   mkdir -p /tmp/ae && cd /tmp/ae && npm install astronomy-engine
//   NODE_PATH=/tmp/ae/node_modules node data/astro/make_reference.mjs data/astro
//
// Places use longitude WEST positive and the whole-hour offset nearest to
// their longitude; times are minutes after local standard midnight (UT +
// offset), empty when the event does not happen in that local day.

import { createRequire } from 'module';
import fs from 'fs';
import path from 'path';

const require = createRequire(import.meta.url);
const A = require('astronomy-engine');

const outDir = process.argv[2] || '.';

// Small deterministic generator (mulberry32) so that the tables can be rebuilt.
function rng(seed) {
    return () => {
        seed |= 0; seed = (seed + 0x6D2B79F5) | 0;
        let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
        t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

const MS_PER_DAY = 86400000;
const pad = (n, w = 2) => String(n).padStart(w, '0');
const dateText = (d) => `${d.getUTCFullYear()}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}`;
const jdOf = (t) => t.ut + 2451545.0;

function localMidnight(y, m, d, tz) {
    return A.MakeTime(new Date(Date.UTC(y, m - 1, d) - tz * 3600000));
}

function minutesAfter(start, t) {
    if (!t) return '';
    const m = (t.ut - start.ut) * 1440;
    return m >= 0 && m < 1440 ? m.toFixed(3) : '';
}

function dayEvents(body, obs, start) {
    const rise = A.SearchRiseSet(body, obs, +1, start, 1);
    const set = A.SearchRiseSet(body, obs, -1, start, 1);
    let transit = null;
    try { transit = A.SearchHourAngle(body, obs, 0, start, +1).time; } catch (e) { transit = null; }
    return { rise: minutesAfter(start, rise), transit: minutesAfter(start, transit), set: minutesAfter(start, set), transitTime: transit };
}

function topoHorizon(body, t, obs) {
    const eq = A.Equator(body, t, obs, true, true);
    const hor = A.Horizon(t, obs, eq.ra, eq.dec); // no refraction
    return hor;
}

function randomDate(r) {
    const first = Date.UTC(1753, 0, 1);
    const last = Date.UTC(2150, 11, 31);
    return new Date(first + Math.floor(r() * ((last - first) / MS_PER_DAY + 1)) * MS_PER_DAY);
}

function riseSetTable(count) {
    const r = rng(20031753);
    const rows = ['date,latitude,longitudeWest,utcOffset,sunRise,sunTransit,sunSet,moonRise,moonTransit,moonSet,probeMinute,sunAltitude,sunAzimuth,moonAltitude,moonAzimuth,moonFraction'];
    for (let i = 0; i < count; ++i) {
        const d = randomDate(r);
        const lat = +(r() * 120 - 60).toFixed(4);
        const lonW = +(r() * 360 - 180).toFixed(4);
        const tz = Math.max(-12, Math.min(14, Math.round(-lonW / 15)));
        const obs = new A.Observer(lat, -lonW, 0);
        const start = localMidnight(d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate(), tz);
        const sun = dayEvents(A.Body.Sun, obs, start);
        const moon = dayEvents(A.Body.Moon, obs, start);
        const probeMinute = Math.floor(r() * 1440);
        const probe = start.AddDays(probeMinute / 1440);
        const sh = topoHorizon(A.Body.Sun, probe, obs);
        const mh = topoHorizon(A.Body.Moon, probe, obs);
        const frac = A.Illumination(A.Body.Moon, probe).phase_fraction;
        rows.push([dateText(d), lat, lonW, tz, sun.rise, sun.transit, sun.set, moon.rise, moon.transit, moon.set,
                   probeMinute, sh.altitude.toFixed(4), sh.azimuth.toFixed(4), mh.altitude.toFixed(4),
                   mh.azimuth.toFixed(4), frac.toFixed(5)].join(','));
    }
    return rows;
}

// Whether the body's centre stays above (A) or below (B) the standard
// altitude all local day, or rises and sets (R), or only one of the two (P).
function polarKind(body, obs, start, ev) {
    const hasRise = ev.rise !== '', hasSet = ev.set !== '';
    if (hasRise && hasSet) return 'R';
    if (hasRise || hasSet) return 'P';
    const noon = start.AddDays(0.5);
    const h = topoHorizon(body, noon, obs);
    // Altitude of the centre at rise and set: -(34' refraction + semidiameter).
    // A day without events keeps one side all day: the noon side decides.
    const limit = body === A.Body.Sun ? -0.8333 : -0.826;
    return h.altitude > limit ? 'A' : 'B';
}

function polarTable() {
    const r = rng(7080);
    const rows = ['date,latitude,longitudeWest,utcOffset,sunKind,sunRise,sunSet,moonKind,moonRise,moonSet'];
    for (const lat of [70, 80, -70, -80]) {
        for (const year of [1780, 1950, 2025, 2140]) {
            const lonW = +(r() * 360 - 180).toFixed(3);
            const tz = Math.max(-12, Math.min(14, Math.round(-lonW / 15)));
            const obs = new A.Observer(lat, -lonW, 0);
            for (let doy = 0; doy < 366; doy += 3) {
                const d = new Date(Date.UTC(year, 0, 1) + doy * MS_PER_DAY);
                if (d.getUTCFullYear() !== year) break;
                const start = localMidnight(year, d.getUTCMonth() + 1, d.getUTCDate(), tz);
                const sun = dayEvents(A.Body.Sun, obs, start);
                const moon = dayEvents(A.Body.Moon, obs, start);
                rows.push([dateText(d), lat, lonW, tz, polarKind(A.Body.Sun, obs, start, sun), sun.rise, sun.set,
                           polarKind(A.Body.Moon, obs, start, moon), moon.rise, moon.set].join(','));
            }
        }
    }
    return rows;
}

// Days near the polar circles on which the Sun can set twice (or rise twice)
// in one local day: every rise and set of the Sun inside the day, the
// day's transit, and the Sun's altitude (centre, refraction included as in
// rise and set: above -0.8333 counts as up) at 23:30 local time. The day's
// evening set is the set after the transit, its morning rise the rise
// before it.
function allEvents(body, obs, start, direction) {
    const out = [];
    let t = start;
    for (let i = 0; i < 4; ++i) {
        const e = A.SearchRiseSet(body, obs, direction, t, 1 - (t.ut - start.ut));
        if (!e || e.ut - start.ut >= 1) break;
        out.push(e);
        t = e.AddDays(1 / 1440);
    }
    return out;
}

function polarDaysTable() {
    const rows = ['place,date,latitude,longitudeWest,utcOffset,transit,eveningSet,morningRise,sets,rises,upAt2330'];
    const places = [
        ['Tromso', 69.65, -18.96, 2], ['Reykjavik', 64.15, 21.94, 0], ['Murmansk', 68.97, -33.08, 3],
        ['Nuuk', 64.18, 51.72, -2], ['Fairbanks', 64.84, 147.72, -8], ['Kiruna', 67.86, -20.23, 2],
        ['Norilsk', 69.35, -88.2, 7], ['Utqiagvik', 71.29, 156.79, -8],
        ['South 65', -65.0, 64.0, -3], ['South 68', -68.0, -77.97, 6], ['South 70', -70.5, 8.0, 0],
    ];
    for (const [name, lat, lonW, tz] of places) {
        const obs = new A.Observer(lat, -lonW, 0);
        const year = 2027;
        const months = lat > 0 ? [5, 6, 7, 8] : [11, 12, 1, 2];
        for (const m of months) {
            const days = new Date(Date.UTC(year, m, 0)).getUTCDate();
            for (let day = 1; day <= days; ++day) {
                const start = localMidnight(year, m, day, tz);
                let transit = null;
                try { transit = A.SearchHourAngle(A.Body.Sun, obs, 0, start, +1).time; } catch (e) { transit = null; }
                if (!transit || transit.ut - start.ut >= 1) continue;
                const sets = allEvents(A.Body.Sun, obs, start, -1);
                const rises = allEvents(A.Body.Sun, obs, start, +1);
                const evening = sets.find((e) => e.ut > transit.ut);
                const before = rises.filter((e) => e.ut < transit.ut);
                const morning = before.length ? before[before.length - 1] : null;
                const probe = start.AddDays(23.5 / 24);
                const eq = A.Equator(A.Body.Sun, probe, obs, true, true);
                const hor = A.Horizon(probe, obs, eq.ra, eq.dec, 'normal');
                const up = hor.altitude > -0.8333 ? 1 : 0;
                rows.push([name, `${year}-${pad(m)}-${pad(day)}`, lat, lonW, tz, minutesAfter(start, transit),
                           minutesAfter(start, evening), minutesAfter(start, morning), sets.length, rises.length,
                           up].join(','));
            }
        }
    }
    return rows;
}

// Apparent elongation of the Moon from the Sun, degrees in [0, 360).
function apparentElongation(t) {
    const moon = A.EclipticGeoMoon(t).lon;      // true ecliptic of date, geometric
    const sun = A.SunPosition(t).elon;          // apparent: aberration included
    return ((moon - sun) % 360 + 360) % 360;
}

// astronomy-engine's quarter search works on geometric longitudes; almanac
// phases are instants of apparent elongation 0, 90, 180, 270. Newton steps on
// the apparent elongation move each instant (about 40 s earlier).
function apparentPhase(mq) {
    let t = mq.time;
    const target = mq.quarter * 90;
    for (let i = 0; i < 4; ++i) {
        let diff = apparentElongation(t) - target;
        diff = ((diff + 540) % 360) - 180;
        t = t.AddDays(-diff / 12.1907);
    }
    return t;
}

function phaseTable() {
    const rows = ['quarter,jdUT,geometricJdUT'];
    let mq = A.SearchMoonQuarter(new Date(Date.UTC(1753, 0, 1)));
    let lunation = 0;
    while (mq.time.date.getUTCFullYear() <= 2150) {
        // Every third lunation, all four quarters.
        if (lunation % 3 === 0)
            rows.push([mq.quarter, jdOf(apparentPhase(mq)).toFixed(6), jdOf(mq.time).toFixed(6)].join(','));
        const next = A.NextMoonQuarter(mq);
        if (next.quarter === 0) ++lunation;
        mq = next;
    }
    return rows;
}

function seasonTable() {
    const rows = ['year,marchEquinox,juneSolstice,septemberEquinox,decemberSolstice'];
    for (let y = 1753; y <= 2150; ++y) {
        const s = A.Seasons(y);
        rows.push([y, jdOf(s.mar_equinox).toFixed(6), jdOf(s.jun_solstice).toFixed(6),
                   jdOf(s.sep_equinox).toFixed(6), jdOf(s.dec_solstice).toFixed(6)].join(','));
    }
    return rows;
}

function write(name, rows) {
    fs.writeFileSync(path.join(outDir, name), rows.join('\n') + '\n');
    console.log(`${name}: ${rows.length - 1} rows`);
}

write('seasons.csv', seasonTable());
write('phases.csv', phaseTable());
write('polar.csv', polarTable());
write('polar_days.csv', polarDaysTable());
write('riseset.csv', riseSetTable(5000));
