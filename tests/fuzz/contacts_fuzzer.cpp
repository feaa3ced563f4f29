// Reads any bytes as CONTACTS.TXT under each filter and builds the list and
// status texts shown for every record.
#include "fuzz_files.h"
#include "personal/contacts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzz::Put(QStringLiteral("Data/CONTACTS.TXT"), data, size);
    for (const personal::ContactFilter filter :
         {personal::ContactFilter::Personal, personal::ContactFilter::Business, personal::ContactFilter::All}) {
        personal::ContactBook book(path);
        (void)book.ReadContacts(filter);
        const QStringList entries = book.listEntries();
        for (int i = 0; i < entries.size(); ++i)
            (void)book.statusText(i);
        for (int n = 1; n <= book.count(); ++n) {
            const personal::Contact& c = book.record(n);
            (void)personal::AddressText(c, true);
            (void)personal::ExportLines(c);
        }
    }
    return 0;
}
