/* Stands for code planted in a data folder under the astronomy module's
 * name: merely loading it leaves the marker file named by
 * ORVANE_PLANTED_MARKER. */
#include <stdio.h>
#include <stdlib.h>

__attribute__((constructor)) static void leave_marker(void)
{
    const char* marker = getenv("ORVANE_PLANTED_MARKER");
    if (!marker)
        return;
    FILE* f = fopen(marker, "w");
    if (f)
        fclose(f);
}
