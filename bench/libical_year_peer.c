/* The peer of the subscribed-calendar figures: libical alone reads an
 * iCalendar file and walks every event's repeat rule through one year with
 * its own iterator (the least any expansion built on libical does).
 *   libical_year_peer FILE YEAR   prints the number of occurrences */
#include <libical/ical.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: libical_year_peer FILE YEAR\n");
        return 2;
    }
    FILE* f = fopen(argv[1], "rb");
    if (!f)
        return 1;
    fseek(f, 0, SEEK_END);
    const long size = ftell(f);
    fseek(f, 0, SEEK_SET);
    char* text = malloc((size_t)size + 1);
    if (!text || fread(text, 1, (size_t)size, f) != (size_t)size)
        return 1;
    text[size] = 0;
    fclose(f);
    const int year = atoi(argv[2]);
    icalcomponent* root = icalparser_parse_string(text);
    free(text);
    if (!root)
        return 1;
    long count = 0;
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        const struct icaltimetype start = icalcomponent_get_dtstart(c);
        icalproperty* rrule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
        if (!rrule) {
            count += start.year == year;
            continue;
        }
        icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(rrule), start);
        if (!it)
            continue;
        for (struct icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t) && t.year <= year;
             t = icalrecur_iterator_next(it))
            count += t.year == year;
        icalrecur_iterator_free(it);
    }
    icalcomponent_free(root);
    printf("%ld\n", count);
    return 0;
}
