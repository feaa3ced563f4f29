// The peer of bench/subscribed_year_bench: libical alone expands a calendar
// file for one year with its own recurrence walk
// (icalcomponent_foreach_recurrence: RRULE, RDATE, EXDATE, zones) and keeps
// each occurrence's span and summary, sorted by start, as a program showing
// them must.
//
//   subscribed_year_peer FILE YEAR   prints the number of occurrences

#include <libical/ical.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Occurrence {
    time_t start;
    time_t end;
    const char* summary;
};

struct Collect {
    std::vector<Occurrence>* out;
    const char* summary;
};

void keep(icalcomponent*, struct icaltime_span* span, void* data)
{
    auto* c = static_cast<Collect*>(data);
    c->out->push_back({span->start, span->end, c->summary});
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: subscribed_year_peer FILE YEAR\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty())
        return 1;
    const int year = std::atoi(argv[2]);
    icalcomponent* root = icalparser_parse_string(text.c_str());
    text = std::string();
    if (!root)
        return 1;
    icaltimetype from = icaltime_null_time();
    from.year = year;
    from.month = 1;
    from.day = 1;
    from.zone = icaltimezone_get_utc_timezone();
    icaltimetype to = from;
    to.year = year + 1;
    std::vector<Occurrence> all;
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        Collect collect{&all, icalcomponent_get_summary(c)};
        icalcomponent_foreach_recurrence(c, from, to, keep, &collect);
    }
    std::sort(all.begin(), all.end(), [](const Occurrence& a, const Occurrence& b) { return a.start < b.start; });
    std::printf("%zu\n", all.size());
    icalcomponent_free(root);
    return 0;
}
