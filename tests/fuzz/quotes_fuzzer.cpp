// Reads any bytes as QUOTES.DAT and walks every record.
#include "fuzz_files.h"
#include "personal/quotes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzz::Put(QStringLiteral("Data/QUOTES.DAT"), data, size);
    personal::QuoteBook book;
    (void)book.Open(path);
    (void)book.counterText();
    for (int i = 0; i < book.count() && i < 64; ++i) {
        (void)book.record(i);
        (void)personal::HeaderQuotation(book.record(i));
    }
    (void)book.Last();
    (void)book.current();
    (void)book.Find(personal::QuoteField{}, QStringLiteral("a"), 0);
    // A record decodes whatever its bytes are.
    (void)personal::DecodeQuoteRecord(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
