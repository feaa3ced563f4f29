#pragma once
// The main window's pages in page-index order: the tab order of the page
// control, the "Page Index: " setting and every page a message opens.

namespace app {

enum PageIndex : int {
    kCalendarPage,
    kMoonPhasesPage,
    kEventsPage,
    kAstronomyPage,
    kOnThisDayPage,
    kLocationPage,
    kSundialPage,
    kClocksPage,
    kConversionsPage,
    kReportsPage,
    kEventEditorPage,
    kContactsPage,
    kMiniViewPage,
    kPreferencesPage,
    kImageCatalogPage,
    kHelpPage,
    kAboutPage,
    kPageCount
};

// The tab texts, indexed by PageIndex.
inline constexpr const char* kPageNames[kPageCount] = {
    "Calendar", "Moon Phases", "Events",       "Astronomy",   "On This Day",   "Location",
    "Sundial",  "Clocks",      "Conversions",  "Reports",     "Event Editor",  "Contacts",
    "Mini-View", "Preferences", "Image Catalog", "Help",       "About",
};

} // namespace app
