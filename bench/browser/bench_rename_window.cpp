// Times the rename window's browser on a directory of 30,000 empty files:
// the file list refill, SELECT of every highlighted file, UNSELECT of every
// entry, and a file type command. Runs offscreen unless a platform is set.

#include "browser/browser_directory_tree.h"
#include "browser/browser_file_list.h"
#include "platform/platform_services.h"
#include "renamer/frmMain.h"
#include "shell/message_boxes.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

class SilentBoxes : public qm::MessageBoxes
{
public:
    int shown = 0;
    qm::MsgAnswer show(const QString &, qm::MsgButtons, qm::MsgIcon, const QString &) override
    {
        ++shown;
        return qm::MsgAnswer::Ok;
    }
    void beep() override {}
};

template <typename F>
double timeMs(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    QCoreApplication::processEvents();  // the view's layout and paint count too
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kFiles = 30000;

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QByteArray base = QFile::encodeName(dir.path());
    for (int i = 0; i < kFiles; ++i) {
        // Mixed case and digits, so the sort has work to do.
        const QByteArray name = base + '/' + (i % 3 ? "Photo_" : "photo_") + QByteArray::number((i * 7919) % kFiles)
                                + (i % 2 ? ".JPG" : ".txt");
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            return 1;
        ::close(fd);
    }

    // The real adapters, but boxes that count instead of waiting for a click.
    SilentBoxes boxes;
    const qm::PlatformServices platform;
    qm::AppServices services = platform.services();
    services.messageBoxes = &boxes;
    qm::frmMain w(services);
    w.resize(1024, 768);
    w.show();
    QCoreApplication::processEvents();

    const double open = timeMs([&] { w.Dir1->setPath(dir.path()); });
    const double refill = timeMs([&] { w.File1->refresh(); });
    const int listed = w.File1->count();
    const double select = timeMs([&] {
        w.File1->highlightAll();
        w.SelectFiles();
    });
    const int selected = w.selection().size();
    const double selectAgain = timeMs([&] { w.SelectFiles(); });
    const double unselect = timeMs([&] {
        w.List2->selectAll();
        w.UnselectEntries();
    });
    const double filter = timeMs([&] { w.findChild<QAction *>("TXT")->trigger(); });
    const int filtered = w.File1->count();

    std::printf("files in directory          %d\n", kFiles);
    std::printf("open directory (tree+list)  %8.1f ms  (%d listed)\n", open, listed);
    std::printf("file list refill            %8.1f ms\n", refill);
    std::printf("select all + SELECT         %8.1f ms  (%d selected)\n", select, selected);
    std::printf("SELECT again (all present)  %8.1f ms\n", selectAgain);
    std::printf("UNSELECT of all             %8.1f ms  (%d left)\n", unselect, int(w.selection().size()));
    std::printf("\"Select TXT -files\"         %8.1f ms  (%d listed and highlighted)\n", filter, filtered);
    return listed == kFiles && selected == kFiles && w.selection().isEmpty() ? 0 : 1;
}
