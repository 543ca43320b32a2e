// Shows a folder in the directory preview of a plain window, for screenshots:
//   dirpreview_demo FOLDER [--thumb] [--select NAME]
#include "dir/PreviewDir.h"

#include "dir/TroskResources.h"

#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XTools.h>
#include "dir/FolderTable.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include <unistd.h>

// Starts the GUI kernel with a default configuration and an empty language table, shows the folder
// named by the first argument in a PreviewDir and runs the event loop. The kernel comes first,
// since the argument list is read through the application object, and the node and the table are
// set before the preview is built. Without a folder argument it prints the usage and returns 2.
int main(int argc, char** argv)
{
    orv::KernelGUI kernel(argc, argv, environ, false);
    troskar::initResources();
    std::unique_ptr<orv::Orvane> root(orv::LumexTesting::createDefaultConfig());
    // the configuration folder (search list copy, thumbnail cache) in a folder of its own
    QTemporaryDir configDir;
    root->setFile(configDir.path() + QStringLiteral("/demo-config.xml"));
    orv::KernelGUI::kernelGui().setNodeApp(root->query(QCoreApplication::applicationName()));
    std::unique_ptr<orv::XNode> table(orv::XNode::parseString(QStringLiteral("<GUI></GUI>")));
    orv::XTools::nGUI = table.get();

    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        fprintf(stderr, "usage: dirpreview_demo FOLDER [--thumb] [--select NAME]\n");
        return 2;
    }
    const QString folder = args.at(1);
    const bool thumb = args.contains(QStringLiteral("--thumb"));
    const int sel = args.indexOf(QStringLiteral("--select"));
    // Index 0 is the program itself, so a real option has an index above 0. With --select as the
    // last argument there is no name to take, and the empty string means that no row is selected.
    const QString select = sel > 0 && sel + 1 < args.size() ? args.at(sel + 1) : QString();

    auto* window = new QWidget();
    window->setWindowTitle(QStringLiteral("Directory preview"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    troskar::PreviewDir preview;
    preview.ini();
    layout->addWidget(preview.widget_preview());
    window->resize(1400, 900);
    window->move(40, 40);
    window->show();
    if (thumb)
        preview.setView(troskar::PreviewDir::VIEW_THUMB);
    preview.open_file(QFileInfo(folder));
    if (!select.isEmpty()) {
        const QList<QFileInfo> entries = preview.entries();
        for (int row = 0; row < entries.size(); ++row) {
            if (entries.at(row).fileName() == select)
                preview.table()->selectRow(row);
        }
    }
    const int rc = QApplication::exec();
    delete window;
    // Both globals point to objects that main() owns; they are cleared before table and root are
    // destroyed on return.
    orv::XTools::nGUI = nullptr;
    orv::KernelGUI::kernelGui().setNodeApp(nullptr);
    return rc;
}
