// The list window's logic on the real rich-text control, measured side by
// side in one run:
//  1. Add to List of 30,000 selected files against one insert of the same
//     text into the control (goal: within 1.5x).
//  2. 1,000 one-character edits in a document of 100,000 lines and in one of
//     1,000 lines: the memory the histories add (goal: below 50 MB) and the
//     time to record one keystroke (goal: within 2x of the small document).

#include "listing/list_window_logic.h"
#include "listing/rich_text_box.h"
#include "listing/scratch_buffer.h"
#include "shell/mouse_pointer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <array>
#include <cstdio>

using namespace qm;

namespace {

struct Window : ListWindowPort
{
    std::array<bool, kListControlCount> on{};
    void setEnabled(ListControl c, bool e) override { on[std::size_t(c)] = e; }
    bool isEnabled(ListControl c) const override { return on[std::size_t(c)]; }
    bool pictureView() const override { return false; }
    bool includePath() const override { return true; }
    void setIncludePath(bool) override {}
    bool statusBarShown() const override { return true; }
    void setStatusBarShown(bool) override {}
    void focusDocument() override {}
    void focusDummy() override {}
    void showEditMenu(QPoint) override {}
};

struct Files : FileListPort
{
    QStringList names;
    QList<bool> selected;
    QString directory() const override { return QStringLiteral("/home/user/pictures/holiday"); }
    int count() const override { return int(names.size()); }
    QString name(int i) const override { return names.at(i); }
    bool isSelected(int i) const override { return selected.at(i); }
    void clearHighlight() override { selected.fill(false); }
    void highlightAll() override { selected.fill(true); }
    void highlightRow(int row) override { selected[row] = true; }
    QString patternText() const override { return QStringLiteral("*.*"); }
    void setPatternText(const QString &) override {}
    void focus() override {}
};

struct Clipboard : ClipboardPort
{
    QString text() const override { return {}; }
    void setText(const QString &) override {}
};

struct Fonts : FontDialogPort
{
    std::optional<FontDialogState> choose(const FontDialogState &, int) override { return std::nullopt; }
};

struct Pointer : MousePointer
{
    void saveCurrent() override {}
    void setWait() override {}
    void restore() override {}
};

struct Harness
{
    Harness() : logic(ListWindowPorts{doc, scratch, window, files, clipboard, fonts, pointer})
    {
        logic.applyCreationStates();
        logic.loadStep4();
        logic.loadStep7();
        logic.loadStep8();
    }
    RichTextBox doc;
    ScratchBuffer scratch;
    Window window;
    Files files;
    Clipboard clipboard;
    Fonts fonts;
    Pointer pointer;
    ListWindowLogic logic;
};

// Resident memory of the process in bytes.
qint64 residentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLongLong() * 4096 : 0;
}

double median(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2] / 1e3;
}

void addToList()
{
    std::printf("-- Add to List of 30,000 selected files (include path on)\n");
    QStringList names;
    for (int i = 0; i < 30000; ++i)
        names << QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
    double bestAdd = 1e18, bestInsert = 1e18;
    for (int round = 0; round < 3; ++round) {
        Harness h;
        h.files.names = names;
        h.files.selected = QList<bool>(names.size(), true);
        QElapsedTimer t;
        t.start();
        h.logic.addToList();
        bestAdd = std::min(bestAdd, t.nsecsElapsed() / 1e6);
        const QString block = h.doc.text();

        RichTextBox plain;
        t.restart();
        plain.setSelText(block);
        bestInsert = std::min(bestInsert, t.nsecsElapsed() / 1e6);
        if (plain.text() != block)
            std::printf("!! the two documents differ\n");
    }
    std::printf("Add to List: %.1f ms; one insert of the same text: %.1f ms; ratio %.2f (goal <= 1.5)\n", bestAdd,
                bestInsert, bestAdd / bestInsert);
}

struct KeystrokeFigures
{
    double recordUs = 0;   // median time in the change handling
    double editUs = 0;     // median time of the whole edit, control included
    qint64 historyBytes = 0;
    qint64 residentGrowth = 0;
};

KeystrokeFigures keystrokes(int lines, bool scattered)
{
    Harness h;
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("/home/user/pictures/holiday/IMG_%1.jpg\n").arg(i, 6, 10, QLatin1Char('0'));
    h.doc.setSelText(text);
    const qint64 historyBefore = h.logic.history().memoryBytes();
    const qint64 residentBefore = residentBytes();

    // The change handling alone: the control reports the change to the
    // logic through the handler, which is timed around.
    QList<qint64> record, edit;
    QElapsedTimer inHandler;
    qint64 handlerNs = 0;
    h.doc.setChangeHandler([&] {
        inHandler.start();
        h.logic.documentChanged();
        handlerNs = inHandler.nsecsElapsed();
    });
    const int length = h.doc.textLength();
    int position = length / 2;
    for (int i = 0; i < 1000; ++i) {
        if (scattered)
            position = int((quint64(i) * 2654435761u) % quint64(length));
        h.doc.setSelStart(position);
        QElapsedTimer t;
        t.start();
        h.doc.setSelText(QStringLiteral("x"));
        edit << t.nsecsElapsed();
        record << handlerNs;
        ++position;
    }
    KeystrokeFigures f;
    f.recordUs = median(record);
    f.editUs = median(edit);
    f.historyBytes = h.logic.history().memoryBytes() - historyBefore;
    f.residentGrowth = residentBytes() - residentBefore;
    if (h.logic.UndoList().count() != 1002 || h.logic.UndoList().newest().Text != h.doc.text())
        std::printf("!! the history does not match the document\n");
    return f;
}

void keystrokeTable()
{
    std::printf("-- 1,000 one-character edits\n");
    for (bool scattered : {false, true}) {
        const KeystrokeFigures small = keystrokes(1000, scattered);
        const KeystrokeFigures large = keystrokes(100000, scattered);
        std::printf("%s:\n", scattered ? "edits scattered over the document" : "typing at one place");
        std::printf("  1,000 lines:   record %.2f us, whole edit %.2f us, histories +%.2f MB (resident +%.1f MB)\n",
                    small.recordUs, small.editUs, small.historyBytes / 1e6, small.residentGrowth / 1e6);
        std::printf("  100,000 lines: record %.2f us, whole edit %.2f us, histories +%.2f MB (resident +%.1f MB)\n",
                    large.recordUs, large.editUs, large.historyBytes / 1e6, large.residentGrowth / 1e6);
        std::printf("  record ratio large/small %.2f (goal <= 2), histories goal < 50 MB\n",
                    large.recordUs / std::max(0.001, small.recordUs));
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    addToList();
    keystrokeTable();
    return 0;
}
