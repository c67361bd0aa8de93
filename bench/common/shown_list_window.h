#pragma once
// The list window shown on a screen, driven as a user drives it (its buttons
// and menu actions), and its floor: a QPlainTextEdit of the document's size
// shown on the same screen. A step ends when the view has painted what the
// step put in, not when the call that asked for it returned.
//
// The benchmarks reach the window only through what a user reaches (the
// named controls and actions) and the document through DocumentBuffer, so
// that they measure whichever view the window has.

#include "browser/browser_directory_tree.h"
#include "browser/browser_file_list.h"
#include "common/browser_settled.h"
#include "document/document_buffer.h"
#include "document/rich_text_document.h"
#include "listing/aber.h"
#include "listing/document_file_commands.h"
#include "platform/platform_services.h"
#include "radical_select/frmsearch.h"
#include "shell/message_boxes.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/answered_services.h"
#include "common/paint_watch.h"
#include "common/xvfb.h"

namespace qm::bench {

// The figures mean what they say only on a screen.
inline void sayWhereItDraws()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        std::printf("drawn on the X screen %s (%dx%d)\n", qgetenv("DISPLAY").constData(),
                    QGuiApplication::primaryScreen()->size().width(), QGuiApplication::primaryScreen()->size().height());
    else
        std::printf("!! drawn on the '%s' platform, not on a screen: scripts/bench starts an Xvfb for these figures\n",
                    qPrintable(platform));
}

// Peak and current resident memory of this process, in bytes.
inline qint64 statusBytes(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const qsizetype n = qsizetype(std::strlen(field));
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field) && line.size() > n && line[n] == ':')
            return line.mid(n + 1).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}
inline qint64 peakBytes() { return statusBytes("VmHWM"); }
inline qint64 residentBytes() { return statusBytes("VmRSS"); }

inline double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// Message boxes that answer Yes or Ok at once, with when each came and what
// it said; onShow runs inside, as the real box's own event loop would.
class ScriptedBoxes : public MessageBoxes
{
public:
    MsgAnswer show(const QString &text, MsgButtons buttons, MsgIcon, const QString &) override
    {
        shownMs = nowMs();
        texts << text;
        if (onShow)
            onShow();
        return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
    void beep() override {}
    std::function<void()> onShow;
    QStringList texts;
    double shownMs = 0;
};

// The open dialog answers with a file chosen before; the save dialog is
// cancelled.
class ScriptedDialogs : public DocumentFileDialogs
{
public:
    std::optional<QString> showSave(const FileDialogRequest &) override { return std::nullopt; }
    OpenChoice showOpen(const FileDialogRequest &) override { return {openPath, false}; }
    std::optional<ExportChoice> showExport(const FileDialogRequest &) override
    {
        if (exportPath.isEmpty())
            return std::nullopt;
        return ExportChoice{exportPath, exportFilterIndex};
    }
    QString openPath;
    QString exportPath; // none: the export is cancelled
    int exportFilterIndex = 1;
};

// The size of the document area at 1024 x 768, the size both views get.
inline QSize documentArea(const aber &w)
{
    const QWidget *view = w.findChild<QWidget *>(QStringLiteral("RichTextBox2"));
    return view ? view->size() : QSize(649, 482);
}

class ShownListWindow
{
public:
    explicit ShownListWindow(PlatformServices &platform)
        : radicalSelect(answeredBy(boxes, platform.radicalSelect()))  // as the program wires it
        , services(answeredBy(boxes, dialogs, platform.listWindow(radicalSelect)))
    {
        window = std::make_unique<aber>(services);
        window->resize(1024, 768);
        window->show();
        while (!QTest::qWaitForWindowExposed(window.get())) {}
        view = window->findChild<QAbstractScrollArea *>(QStringLiteral("RichTextBox2"));
        if (!view) {
            std::fprintf(stderr, "the list window has no document view named RichTextBox2\n");
            std::exit(1);
        }
        paints = std::make_unique<PaintWatch>(view->viewport());
        QCoreApplication::processEvents();
    }

    // The document as the window's logic sees it.
    DocumentBuffer &document() { return window->document(); }

    // Shows a directory in the browser, every file highlighted.
    void showDirectory(const QString &path, bool highlight = true)
    {
        window->Dir1->setPath(path);
        QCoreApplication::processEvents();
        if (!waitForBrowser(*window->Dir1, *window->File1) || window->File1->path() != path) {
            std::fprintf(stderr, "the browser did not go to %s\n", qPrintable(path));
            std::exit(1);
        }
        if (highlight)
            window->File1->highlightAll();
        QCoreApplication::processEvents();
    }

    // Runs a command and waits until the view has painted with the document
    // at `length` (or changed at all, with -1): milliseconds from the command.
    double untilPainted(const std::function<void()> &command, int length = -1)
    {
        const int before = paints->paints;
        const int start = document().textLength();
        paints->ready = [this, length, start] {
            const int now = document().textLength();
            return length >= 0 ? now == length : now != start;
        };
        const double t0 = nowMs();
        command();
        if (!paints->waitForPaint(before)) {
            std::fprintf(stderr, "the view did not paint the document\n");
            std::exit(1);
        }
        paints->ready = nullptr;
        return paints->lastMs - t0;
    }

    // Add to List through the window's own button.
    double addToList(int expectedLength)
    {
        return untilPainted([this] { QTest::mouseClick(window->Command1, Qt::LeftButton); }, expectedLength);
    }

    // File, Open of a file, through the menu action.
    double open(const QString &path, int expectedLength)
    {
        dialogs.openPath = path;
        return untilPainted([this] { window->openss->trigger(); }, expectedLength);
    }

    void setIncludePath(bool on)
    {
        if (window->pathz->isChecked() != on)
            window->pathz->trigger();
    }

    ScriptedBoxes boxes;
    ScriptedDialogs dialogs;
    FrmsearchOpener radicalSelect;
    const ListWindowServices services;
    std::unique_ptr<aber> window;
    QAbstractScrollArea *view = nullptr;
    std::unique_ptr<PaintWatch> paints;
};

// The floor: a QPlainTextEdit as large as the document area, in the same
// font, shown on the same screen.
class ShownPlainText
{
public:
    explicit ShownPlainText(QSize size = QSize(649, 482), const QFont &font = QFont())
    {
        edit.setFont(font);
        edit.resize(size);
        edit.show();
        while (!QTest::qWaitForWindowExposed(&edit)) {}
        paints = std::make_unique<PaintWatch>(edit.viewport());
        QCoreApplication::processEvents();
    }
    double untilPainted(const std::function<void()> &command)
    {
        const int before = paints->paints;
        const int start = edit.document()->characterCount();
        paints->ready = [this, start] { return edit.document()->characterCount() != start; };
        const double t0 = nowMs();
        command();
        if (!paints->waitForPaint(before)) {
            std::fprintf(stderr, "the QPlainTextEdit did not paint\n");
            std::exit(1);
        }
        paints->ready = nullptr;
        return paints->lastMs - t0;
    }
    // Inserts at the caret, as the transfer does; the caret ends behind the
    // text, which the view scrolls to.
    double insert(const QString &lfText)
    {
        return untilPainted([&] { edit.insertPlainText(lfText); });
    }
    // Reads a text file and shows it, as Open does.
    double load(const QString &path)
    {
        return untilPainted([&] {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                std::exit(1);
            edit.setPlainText(QString::fromUtf8(f.readAll()));
        });
    }

    QPlainTextEdit edit;
    std::unique_ptr<PaintWatch> paints;
};

// The document's CR LF text as a QPlainTextEdit takes it.
inline QString withLineFeeds(QString crlf)
{
    return crlf.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// "--large" on the command line: the 1,000,000-line and 500 MB rounds.
inline bool largeRounds(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--large") == 0)
            return true;
    return qEnvironmentVariableIntValue("QM_BENCH_LARGE") != 0;
}

// Makes a directory of `count` empty files IMG_0000001.jpg and so on;
// returns their names in the order a sorted listing shows them.
inline QStringList makeFiles(const QString &dir, int count)
{
    const QByteArray d = QFile::encodeName(dir);
    if (::mkdir(d.constData(), 0755) != 0) {
        std::fprintf(stderr, "cannot make %s\n", d.constData());
        std::exit(1);
    }
    QStringList names;
    names.reserve(count);
    char name[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "IMG_%07d.jpg", i);
        const int fd = ::open((d + '/' + name).constData(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0) {
            std::fprintf(stderr, "cannot make the files in %s\n", d.constData());
            std::exit(1);
        }
        ::close(fd);
        names << QString::fromLatin1(name);
    }
    return names;
}

// Runs this program again with `arguments` and reads the numbers of the
// line "RESULT ..." it prints; empty when it did not finish within timeoutMs
// (it is then killed) or printed no result.
inline QList<double> runChild(const QStringList &arguments, int timeoutMs, bool *timedOut = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), arguments);
    const bool finished = p.waitForFinished(timeoutMs);
    if (timedOut)
        *timedOut = !finished;
    if (!finished) {
        p.kill();
        p.waitForFinished(10000);
        return {};
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const qsizetype at = out.lastIndexOf(QLatin1String("RESULT "));
    if (at < 0)
        return {};
    QList<double> v;
    for (const QString &x : out.mid(at + 7).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        v << x.toDouble();
    return v;
}

// Prints one table row per round with the ratio, then the medians.
inline void printRounds(const char *what, const char *floor, const QList<double> &figure, const QList<double> &base,
                        const char *goal)
{
    std::printf("%s  (floor: %s)\n", what, floor);
    QList<double> ratios;
    for (qsizetype i = 0; i < figure.size(); ++i) {
        ratios << (base[i] > 0 ? figure[i] / base[i] : 0);
        std::printf("  round %lld: %10.1f ms  floor %10.1f ms  ratio %6.2f\n", static_cast<long long>(i + 1),
                    figure[i], base[i], ratios.last());
    }
    std::printf("  median : %10.1f ms  floor %10.1f ms  ratio %6.2f  %s\n", median(figure), median(base),
                median(ratios), goal);
    std::fflush(stdout);
}

} // namespace qm::bench
