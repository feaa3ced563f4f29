// orvane-cli report: a page of the Reports tab to PDF, PNG or its recording.

#include "report_commands.h"
#include "program_setup.h"

#include "app/context_loader.h"
#include "astro/astro_library.h"
#include "worldtime/home_sky.h"
#include "events/event_book.h"
#include "events/event_schemes.h"
#include "events/subscriptions.h"
#include "personal/diary.h"
#include "platform/locale_paper.h"
#include "platform/program_folder.h"
#include "print/page_dump.h"
#include "print/page_playback.h"
#include "print/preview_printer.h"
#include "print/print_system.h"
#include "print/report_gather.h"
#include "print/report_runner.h"
#include "print/report_settings.h"
#include "print/report_table.h"

#include <QJsonObject>
#include <QDateTime>

#include <cstdio>

namespace cli {

namespace {

// PNG pictures are drawn at this many pixels per inch.
constexpr int kPngDotsPerInch = 150;

int intOption(const Invocation& inv, const QString& name, int low, int high)
{
    bool ok = false;
    const int value = inv.value(name).toInt(&ok);
    if (!ok || value < low || value > high)
        throw UsageError{QStringLiteral("--%1 takes a number from %2 to %3").arg(name).arg(low).arg(high)};
    return value;
}

QString captions()
{
    QStringList names;
    for (const print::ReportInfo& r : print::Reports())
        names << QLatin1Char('"') + r.caption + QLatin1Char('"');
    return names.join(QStringLiteral(", "));
}

} // namespace

std::vector<OptionSpec> reportOptions()
{
    return {{QStringLiteral("year"), true},   {QStringLiteral("month"), true},  {QStringLiteral("months"), true},
            {QStringLiteral("dpi"), true},    {QStringLiteral("font"), true},   {QStringLiteral("left"), true},
            {QStringLiteral("top"), true},    {QStringLiteral("sunday"), false}, {QStringLiteral("colour"), true},
            {QStringLiteral("24h"), false},   {QStringLiteral("12h"), false},   {QStringLiteral("pdf"), true},
            {QStringLiteral("png"), true},    {QStringLiteral("dump"), false},  {QStringLiteral("paper"), true}};
}

int runReport(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() != 1)
        throw UsageError{QStringLiteral("report takes one report name: ") + captions()};
    const print::ReportInfo* report = print::FindReport(inv.positional.first());
    if (!report)
        throw UsageError{QStringLiteral("no report \"%1\"; the reports are ").arg(inv.positional.first()) + captions()};
    const int outputs = int(inv.has(QStringLiteral("pdf"))) + int(inv.has(QStringLiteral("png"))) +
                        int(inv.has(QStringLiteral("dump")));
    if (outputs != 1)
        throw UsageError{QStringLiteral("report needs exactly one of --pdf FILE, --png FILE, --dump")};

    // Options are checked before anything is read.
    std::optional<int> year;
    std::optional<int> month;
    std::optional<int> months;
    std::optional<int> dpi;
    if (inv.has(QStringLiteral("year")))
        year = print::ClampReportYear(intOption(inv, QStringLiteral("year"), -1000000, 1000000));
    if (inv.has(QStringLiteral("month")))
        month = intOption(inv, QStringLiteral("month"), 1, 12);
    if (inv.has(QStringLiteral("months")))
        months = intOption(inv, QStringLiteral("months"), 1, 36);
    if (inv.has(QStringLiteral("dpi"))) {
        dpi = intOption(inv, QStringLiteral("dpi"), 300, 360);
        if (*dpi != 300 && *dpi != 360)
            throw UsageError{QStringLiteral("--dpi takes 300 or 360")};
    }
    if (!report->periodEnabled && months && QString::number(*months) != report->periodPreset)
        throw UsageError{QStringLiteral("\"%1\" prints %2 month(s); --months applies to the Yearly Planner")
                             .arg(report->caption, report->periodPreset)};
    if (report->periodEnabled && months && *months > 12)
        throw UsageError{QStringLiteral("the Yearly Planner prints 1 to 12 months")};
    print::Colour colour = print::ReportColourList()[print::kDefaultReportColour].colour;
    if (inv.has(QStringLiteral("colour"))) {
        const std::optional<print::Colour> named = print::ReportColourNamed(inv.value(QStringLiteral("colour")));
        if (!named) {
            QStringList names;
            for (const print::NamedColour& c : print::ReportColourList())
                names << QLatin1String(c.name);
            throw UsageError{QStringLiteral("--colour takes one of ") + names.join(QStringLiteral(", "))};
        }
        colour = *named;
    }
    // The sheet: --paper, else the locale's paper.
    print::Paper paper = print::PaperNamed(platform::LocalePaperName()).value_or(print::Paper::A4);
    if (inv.has(QStringLiteral("paper"))) {
        const std::optional<print::Paper> named = print::PaperNamed(inv.value(QStringLiteral("paper")));
        if (!named)
            throw UsageError{QStringLiteral("--paper takes a4, letter or legal")};
        paper = *named;
    }
    if (inv.has(QStringLiteral("24h")) && inv.has(QStringLiteral("12h")))
        throw UsageError{QStringLiteral("--24h and --12h exclude each other")};
    const QDateTime now = ctx.now();
    const QDate today = now.date();
    const platform::DateTimeParts nowParts{today.year(), today.month(), today.day(), now.time().hour(),
                                           now.time().minute(), now.time().second(), 0};

    const print::ReportLayout layout = report->layout;
    const bool monthPage = layout == print::ReportLayout::OneMonthWithEvents ||
                           layout == print::ReportLayout::OneMonthWithEventsAndView ||
                           layout == print::ReportLayout::OneMonthWithAstro ||
                           layout == print::ReportLayout::OneMonthWithAstroView;
    const bool eventsPage = layout == print::ReportLayout::OneMonthWithEvents ||
                            layout == print::ReportLayout::OneMonthWithEventsAndView;
    const bool needsSky = monthPage || layout == print::ReportLayout::MoonPhaseCalendar;

    // The program folder and its settings; the home as well where the page
    // needs the sky (the program does not start without one).
    std::optional<ProgramSetup> setup = needsSky ? readHome(ctx) : readSettings(ctx);
    if (!setup)
        return kExitStop;
    const QString folder = setup->folder();
    app::Settings& settings = setup->settings();
    if (inv.has(QStringLiteral("24h")))
        settings.worldtime.clock24Hour = true;
    if (inv.has(QStringLiteral("12h")))
        settings.worldtime.clock24Hour = false;
    const print::PrintSettings& saved = settings.print;
    const print::TPPreview& slot = saved.reports[static_cast<std::size_t>(report->slot - 1)];
    if (!print::ReportComposable(layout)) {
        printError(QStringLiteral("\"%1\" cannot be composed").arg(report->caption));
        return kExitStop;
    }

    print::ReportInput in;
    print::CalendarReportInput& cal = in.calendar;
    cal.dpi = print::EffectiveReportDpi(dpi.value_or(saved.dpi));
    cal.sundayFirst = inv.has(QStringLiteral("sunday")) || settings.calendar.weekStartsSunday;
    cal.fontFamily = inv.has(QStringLiteral("font")) ? inv.value(QStringLiteral("font")) : slot.FontName;
    if (cal.fontFamily.isEmpty())
        cal.fontFamily = QStringLiteral("Arial");
    cal.left = print::OffsetUnits(inv.has(QStringLiteral("left")) ? inv.value(QStringLiteral("left")) : slot.XOffset);
    cal.top = print::OffsetUnits(inv.has(QStringLiteral("top")) ? inv.value(QStringLiteral("top")) : slot.YOffset);
    cal.year = year.value_or(print::ClampReportYear(today.year()));
    cal.month = month.value_or(today.month());
    if (report->startingMonth == print::StartingMonth::JanuaryFixed && !month)
        cal.month = 1;
    in.plannerMonths = months.value_or(report->periodPreset.toInt());
    in.plannerColour = colour;

    // What the window holds while it runs: the module, the home's sky, the
    // current scheme's events of the year, the diary, the phase pictures.
    if (needsSky && !loadAstroModule(setup->library(), folder, true))
        return kExitStop;
    print::ReportSources sources;
    sources.programFolder = folder;
    sources.preferences = {&settings.calendar, &settings.worldtime, &settings.astro};
    sources.sky = needsSky ? &setup->context().sky() : nullptr;
    QStringList missing;
    if (monthPage)
        sources.phasePictures = print::ReadPhaseMarkPictures(folder, &missing);
    if (eventsPage) {
        const events::SchemeList schemes = events::SchemeListOf(settings.events);
        sources.schemeName = schemes.names[static_cast<std::size_t>(schemes.chosen - 1)];
        (void)app::setUpEventBook(setup->context(), cal.year);
        const events::ReadEventsResult read = setup->book().ReadEvents();
        if (read.status == events::ReadStatus::FileMissing) {
            printFileMissing(read.path);
            return kExitStop;
        }
        if (read.status == events::ReadStatus::Unreadable) {
            printError(read.file.error);
            return kExitStop;
        }
        sources.book = &setup->book();
        // The subscribed calendars that are on join the month's events, as
        // in the window.
        events::SubscribedCalendars& subscribed = setup->context().subscribed();
        sources.subscribed = &subscribed;
        for (const QString& note : subscribed.notes(cal.year))
            printError(note);
    }
    personal::Diary diary(folder);
    if (layout == print::ReportLayout::MonthlyDiary) {
        (void)diary.readDiary();
        sources.diary = &diary;
    }
    missing << print::GatherReportInput(in, *report, today.day(), nowParts, sources);
    for (const QString& path : missing)
        printError(QStringLiteral("picture not read, the page goes without it: ") + path);

    print::NoPrintSystem printers;
    print::TPreviewPrinter printer(printers);
    printer.Title = report->caption;
    printer.PaperSize = paper;
    try {
        print::RunReport(printer, *report, in);
    } catch (const std::exception& e) {
        printError(QStringLiteral("the report failed: ") + QString::fromLocal8Bit(e.what()));
    }
    if (printer.PageCount() == 0) {
        printError(QStringLiteral("the report drew nothing"));
        return kExitStop;
    }
    const print::RecordedPage& page = printer.Pages(0);
    if (inv.has(QStringLiteral("dump"))) {
        QString dump;
        for (int i = 0; i < printer.PageCount(); ++i)
            dump += print::DumpPageHeader(printer.Pages(i), i + 1) + print::DumpPage(printer.Pages(i));
        const QByteArray text = terminalText(dump).toUtf8();
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
        return kExitOk;
    }
    if (inv.has(QStringLiteral("pdf"))) {
        if (!print::WritePdf(printer.PageList(), inv.value(QStringLiteral("pdf")), report->caption)) {
            printError(QStringLiteral("cannot write ") + inv.value(QStringLiteral("pdf")));
            return kExitStop;
        }
        if (ctx.json())
            printJson(QJsonObject{{QStringLiteral("report"), report->caption},
                                  {QStringLiteral("pdf"), inv.value(QStringLiteral("pdf"))},
                                  {QStringLiteral("pages"), printer.PageCount()}});
        return kExitOk;
    }
    if (!print::WritePng(page, print::PageImageSize(page, kPngDotsPerInch), inv.value(QStringLiteral("png")))) {
        printError(QStringLiteral("cannot write ") + inv.value(QStringLiteral("png")));
        return kExitStop;
    }
    if (ctx.json())
        printJson(QJsonObject{{QStringLiteral("report"), report->caption},
                              {QStringLiteral("png"), inv.value(QStringLiteral("png"))},
                              {QStringLiteral("pages"), printer.PageCount()}});
    return kExitOk;
}

} // namespace cli
