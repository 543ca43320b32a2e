// The example preview plug-in for ".xyz" files.

#include "misc/PreviewXYZ.h"

#include "common/ProcessUntil.h"

#include <orv/lumex/XLabel.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <thread>

namespace {

using testLumex::diaSelImageExtendedPlugin_Test::PreviewXYZ;

TEST(PreviewXYZ, DescribesItselfAndHandlesOnlyXyz)
{
    PreviewXYZ preview;
    // The expected text lists the suffix with a trailing comma inside the quotes and a blank at
    // the end; the comparison is exact.
    EXPECT_EQ(preview.toString().toStdString(), "xyzViewer: can handle 'xyz,' ");
    // A fresh plug-in has no widget yet; the next test gets one after calling ini().
    EXPECT_EQ(preview.widget_preview(), nullptr);
    EXPECT_EQ(preview.get_category(), 0x10002u);
    EXPECT_TRUE(preview.is_user_defined());
    const struct
    {
        // The last suffix decides, in upper or lower case: c.xyz.txt counts as txt, and a bare xyz
        // without a dot has no suffix.
        const char* name;
        bool handled;
    } table[] = {{"a.xyz", true}, {"b.XYZ", true}, {"c.xyz.txt", false}, {"xyz", false}, {"d.png", false}};
    for (const auto& row : table)
        EXPECT_EQ(preview.can_handle_file(QFileInfo(QString::fromLatin1(row.name))), row.handled) << row.name;
}

TEST(PreviewXYZ, OpenShowsNameAndSize)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString path = QDir(tmp.path()).filePath(QStringLiteral("model.xyz"));
    {
        // The inner block closes the file, so its 2500 bytes are written out before the plug-in
        // asks for the size.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2500, 'x'));
    }
    PreviewXYZ preview;
    preview.ini();
    std::unique_ptr<QWidget> widget(preview.widget_preview());
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(preview.label(), nullptr);
    EXPECT_EQ(preview.label()->text(), QStringLiteral("placehoder"));

    // from a worker thread, as a dialog's loader may call it; the label changes in the GUI thread
    bool opened = false;
    // The join blocks the GUI thread until open_file returns, so open_file must not wait for that
    // thread; the new label text shows up when processUntil delivers events below.
    std::thread worker([&] { opened = preview.open_file(QFileInfo(path)); });
    worker.join();
    EXPECT_TRUE(opened);
    // KB stands for 1000 bytes here: 2500 / 1000 gives 2.50.
    const QString expected = QStringLiteral("Custom Preview\nmodel.xyz\n2.50 KB");
    EXPECT_TRUE(orvtest::processUntil([&] { return preview.label()->text() == expected; }))
        << preview.label()->text().toStdString();
    EXPECT_EQ(preview.file_info().absoluteFilePath(), QFileInfo(path).absoluteFilePath());
}

} // namespace
