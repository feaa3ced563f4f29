// Reads any bytes as news.ini and builds every text shown from it.
#include "fuzz_files.h"
#include "app/news_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzz::Put(QStringLiteral("news.ini"), data, size);
    const app::NewsInfo news = app::ReadNews(path);
    (void)news.isNewsletter();
    (void)app::BalloonTitle(news);
    (void)app::BalloonText(news);
    (void)app::NewVersionText(news);
    (void)app::LastNewsUpdateText(app::ReadOldNews(path));
    return 0;
}
