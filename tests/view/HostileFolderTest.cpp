// SPDX-License-Identifier: MIT
#include "TestSupport.h"
#include "ViewTestSupport.h"
#include "app/frmMiddle.h"
#include "picture/FolderList.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace orrelin {
namespace {

// Creates a file under a name given as raw bytes, which need not be UTF-8.
bool RawFile(const QString &folder, const QByteArray &name, const QByteArray &content = {})
{
    // Only the folder goes through Qt's encoding. The name is appended as it is, since a trip
    // through QString could change bytes that are no UTF-8.
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    // A partial write counts as a failure. With no content, 0 bytes written equals the size of 0,
    // so an empty file is a success.
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    ::close(fd);
    return written;
}

// Encodes to memory, so that RawFile can put the same picture under any name, including names that
// are no UTF-8.
QByteArray PngBytes(QSize size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

class HostileFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // folder that was never made.
        ASSERT_TRUE(Pictures.isValid());
        Middle->Show();
    }

    // Steps count times in direction; after each step a picture or the empty picture shows and
    // the group is framed. Returns the names shown, in order.
    QStringList Step(int direction, int count)
    {
        QStringList shown;
        for (int i = 0; i < count; ++i) {
            Middle->Viewer->Step(direction);
            // EXPECT and not ASSERT, because a fatal assertion returns without a value, which a
            // function giving back a list cannot do.
            EXPECT_TRUE(test::WaitForPicture(*Middle));
            EXPECT_TRUE(Middle->Image2->CurrentImage.has_value());
            EXPECT_EQ(test::GroupFramingFault(*Middle), QString());
            shown.append(QFileInfo(Middle->ImagePath).fileName());
        }
        return shown;
    }

    // The order of these members matters: Middle is started from Folder, with the screen size and
    // the message box catcher already in place. On destruction Middle goes first.
    test::ProgramFolder Folder;
    test::ScreenSizeScope Screen{QSize(1280, 1024)};
    QTemporaryDir Pictures;
    test::MessageBoxCatcher Boxes;
    std::unique_ptr<TfrmMiddle> Middle = Folder.Start();
};

TEST_F(HostileFolderTest, LinksThatLoopAreSteppedOverLikeBrokenFiles)
{
    const QString dir = Pictures.path();
    test::WritePng(dir + QStringLiteral("/a.png"), test::QuartersPicture({20, 10}));
    // c.png points to b.png before that exists, which a symbolic link allows. The next line points
    // b.png back at c.png and closes the loop.
    ASSERT_TRUE(QFile::link(dir + QStringLiteral("/b.png"), dir + QStringLiteral("/c.png")));
    ASSERT_TRUE(QFile::link(dir + QStringLiteral("/c.png"), dir + QStringLiteral("/b.png")));
    ASSERT_TRUE(QFile::link(dir, dir + QStringLiteral("/self.png"))); // a folder that holds itself
    test::Open(*Middle, dir + QStringLiteral("/a.png"));

    // The links lead nowhere a picture can be read from: they are no files to step to.
    EXPECT_EQ(Step(+1, 3), QStringList(3, QStringLiteral("a.png")));
    // With a single file to step to, each step wraps round to it, backwards as well as forwards.
    EXPECT_EQ(Step(-1, 3), QStringList(3, QStringLiteral("a.png")));
    EXPECT_TRUE(Boxes.Boxes().empty());
}

TEST_F(HostileFolderTest, TenThousandFilesStepInNameOrder)
{
    const QString dir = Pictures.path();
    for (int i = 0; i < 10000; ++i)
        ASSERT_TRUE(RawFile(dir, QStringLiteral("%1.png").arg(i, 5, 10, QChar(u'0')).toUtf8()));
    // Padding to five digits makes name order the same as number order. The other files stay
    // empty; these six, the ones opened or stepped to below, are written again with a real
    // picture.
    for (const char *name : {"00000.png", "04999.png", "05000.png", "05001.png", "05002.png", "09999.png"})
        ASSERT_TRUE(RawFile(dir, name, PngBytes({30, 20})));
    test::Open(*Middle, dir + QStringLiteral("/05000.png"));
    ASSERT_EQ(Middle->Image2->CurrentImage->size(), QSize(30, 20));

    EXPECT_EQ(Step(+1, 2), (QStringList{QStringLiteral("05001.png"), QStringLiteral("05002.png")}));
    // Starts from 05002.png, where the steps forward ended, and goes back past the file first
    // opened.
    EXPECT_EQ(Step(-1, 3), (QStringList{QStringLiteral("05001.png"), QStringLiteral("05000.png"),
                                        QStringLiteral("04999.png")}));
    test::Open(*Middle, dir + QStringLiteral("/09999.png"));
    EXPECT_EQ(Step(+1, 1), QStringList{QStringLiteral("00000.png")}) << "wraps round";
}

TEST_F(HostileFolderTest, NamesWithLineEndsAndNamesThatAreNoUtf8AreSteppedThrough)
{
    const QString dir = Pictures.path();
    const test::EmptiedAtEnd emptied(dir);
    const QByteArray png = PngBytes({30, 20});
    ASSERT_TRUE(RawFile(dir, "a.png", png));
    ASSERT_TRUE(RawFile(dir, "b\nline.png", png));
    ASSERT_TRUE(RawFile(dir, "c\r\n.png", png));
    // The bytes 0xFF and 0xFE never occur in UTF-8. In the next name 0xC3 announces a second byte,
    // but the bracket after it cannot be one.
    ASSERT_TRUE(RawFile(dir, "d\xff\xfe.png", png));
    ASSERT_TRUE(RawFile(dir, "e\xc3(.png", png));
    test::Open(*Middle, dir + QStringLiteral("/a.png"));

    // Names with line ends are names like any other; so are names whose bytes are no UTF-8,
    // which Qt cannot name and the program holds by their bytes.
    const QString b = QStringLiteral("b\nline.png"), c = QStringLiteral("c\r\n.png"),
                  d = PathFromBytes("d\xff\xfe.png"), e = PathFromBytes("e\xc3(.png"),
                  a = QStringLiteral("a.png");
    // Six steps over five files, so the last two show the wrap from e back to a and on to b. The
    // different first letters settle the order before any odd byte is compared.
    EXPECT_EQ(Step(+1, 6), (QStringList{b, c, d, e, a, b}));
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(30, 20));
    test::Open(*Middle, dir + QStringLiteral("/b\nline.png"));
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(30, 20));
    // Opens the name directly, without stepping to it: the string made from its bytes has to lead
    // back to the same file and stay unchanged in ImagePath.
    test::Open(*Middle, dir + u'/' + e);
    EXPECT_EQ(Middle->ImagePath, dir + u'/' + e);
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(30, 20));
    EXPECT_TRUE(Boxes.Boxes().empty());
}

TEST_F(HostileFolderTest, AFolderRemovedWhileShownIsReportedAndThePictureStays)
{
    const QString dir = Pictures.filePath(QStringLiteral("gone"));
    test::WritePng(dir + QStringLiteral("/a.png"), test::QuartersPicture({20, 10}));
    test::WritePng(dir + QStringLiteral("/b.png"), test::QuartersPicture({30, 10}));
    test::Open(*Middle, dir + QStringLiteral("/a.png"));
    // Moves on to b.png, whose 30 by 10 size tells it from a.png in the checks below.
    Step(+1, 1);
    ASSERT_TRUE(QDir(dir).removeRecursively());

    const QRect before = Middle->BoundsRect();
    for (const int direction : {+1, -1, +1}) {
        // Calls the viewer itself, as the fixture's Step waits for a picture and here the old one
        // just stays.
        Middle->Viewer->Step(direction);
        EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(30, 10)) << "the picture stays";
        EXPECT_EQ(Middle->BoundsRect(), before);
    }
    // One message for each of the three steps: a failed step does not silence the next.
    ASSERT_EQ(Boxes.Boxes().size(), 3u);
    EXPECT_EQ(Boxes.Boxes()[0].Text, QStringLiteral("The folder %1 cannot be read.").arg(dir));

    // Put back as a plain file, the name is still no folder to step in.
    test::WriteFile(dir, "not a folder");
    // The path exists again, so checking only for existence would let this step through. It has to
    // fail and give a fourth message.
    Middle->Viewer->Step(+1);
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(30, 10));
    EXPECT_EQ(Boxes.Boxes().size(), 4u);
}

TEST_F(HostileFolderTest, PicturesRemovedFromAShownFolderGiveTheEmptyPicture)
{
    const QString dir = Pictures.path();
    for (const char *name : {"a.png", "b.png", "c.png"})
        test::WritePng(dir + u'/' + QString::fromLatin1(name), test::QuartersPicture({20, 10}));
    test::Open(*Middle, dir + QStringLiteral("/a.png"));
    Step(+1, 1);
    QFile::remove(dir + QStringLiteral("/c.png"));
    QFile::remove(dir + QStringLiteral("/a.png"));
    // The checks inside Step do the work here, so the names it returns are not used: after each
    // step CurrentImage must hold a picture, even if the empty one, and the group must be framed.
    Step(+1, 4);
    EXPECT_TRUE(Boxes.Boxes().empty());
}

} // namespace
} // namespace orrelin
