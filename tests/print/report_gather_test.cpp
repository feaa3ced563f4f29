// The pictures a report reads from the program folder, and what it does
// when they are missing.

#include "print/report_gather.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ReportPictures, MoonPhasePictureFallsBackToTheLunarSurface)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString fallback = QDir(home.path()).filePath("Backgrounds/Lunar Surface.JPG");
    EXPECT_EQ(print::MoonPhasePicturePath(home.path(), {}), fallback);
    EXPECT_EQ(print::MoonPhasePicturePath(home.path(), "C:\\Pictures\\Gone.jpg"), fallback);
    EXPECT_EQ(print::MoonPhasePicturePath(home.path(), home.path() + "/missing.jpg"), fallback);
    const QString chosen = QDir(home.path()).filePath("Mine.jpg");
    QImage(4, 4, QImage::Format_RGB32).save(chosen, "JPG");
    EXPECT_EQ(print::MoonPhasePicturePath(home.path(), chosen), chosen);
}

TEST(ReportPictures, PhaseMarksReadWhatIsThereAndNameWhatIsNot)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir(home.path()).mkdir("Backgrounds"));
    QImage(43, 43, QImage::Format_RGB32).save(QDir(home.path()).filePath("Backgrounds/FM3.BMP"), "BMP");
    QFile broken(QDir(home.path()).filePath("Backgrounds/NM3.BMP"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    QStringList missing;
    const print::PhaseMarkPictures pictures = print::ReadPhaseMarkPictures(home.path(), &missing);
    EXPECT_TRUE(pictures[0].isNull());
    EXPECT_TRUE(pictures[1].isNull());
    EXPECT_EQ(pictures[2].size(), QSize(43, 43));
    EXPECT_TRUE(pictures[3].isNull());
    ASSERT_EQ(missing.size(), 3);
    EXPECT_TRUE(missing[0].endsWith("Backgrounds/NM3.BMP"));
    EXPECT_TRUE(missing[2].endsWith("LQ3.BMP"));
}

} // namespace
