#pragma once
// Fakes of the list window's ports for tests of its logic: the window's
// enabled states and check marks, its file list, the clipboard, the font
// dialog and the mouse pointer, each recording what was asked of it.

#include "listing/list_window_port.h"
#include "shell/mouse_pointer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace qm::test {

class FakeListWindow : public ListWindowPort
{
public:
    FakeListWindow() { enabled.fill(true); }

    std::array<bool, kListControlCount> enabled;
    // What the logic asked of the states: whole reads, applications, and
    // per control how often an application changed it.
    mutable int stateReads = 0;
    int applications = 0;
    std::array<int, kListControlCount> changes{};
    bool picture = false;
    bool path = false;
    bool statusBar = true;
    QStringList focusLog;  // "document", "dummy"
    QList<QPoint> menusShown;

    ListControlStates enabledStates() const override
    {
        ++stateReads;
        ListControlStates states;
        for (int i = 0; i < kListControlCount; ++i)
            states.set(ListControl(i), enabled[std::size_t(i)]);
        return states;
    }
    void applyEnabled(const ListControlStates &states) override
    {
        ++applications;
        for (int i = 0; i < kListControlCount; ++i) {
            const bool on = states.enabled(ListControl(i));
            if (enabled[std::size_t(i)] != on) {
                enabled[std::size_t(i)] = on;
                ++changes[std::size_t(i)];
            }
        }
    }
    void resetCounts()
    {
        stateReads = 0;
        applications = 0;
        changes.fill(0);
    }
    bool pictureView() const override { return picture; }
    bool includePath() const override { return path; }
    void setIncludePath(bool on) override { path = on; }
    bool statusBarShown() const override { return statusBar; }
    void setStatusBarShown(bool shown) override { statusBar = shown; }
    void focusDocument() override { focusLog << QStringLiteral("document"); }
    void focusDummy() override { focusLog << QStringLiteral("dummy"); }
    void showEditMenu(QPoint at) override { menusShown << at; }
};

// File1 over a fixed directory: writing the pattern filters `all` with a simple
// extension match (the real matcher is the browser's) and clears the
// selection, as a refill does.
class FakeFileList : public FileListPort
{
public:
    QString dir = QStringLiteral("/home/anna");
    QStringList all;     // every file of the directory
    QStringList shown;   // what the pattern lets through
    QList<bool> selected;
    QString pattern = QStringLiteral("*.*");
    int focusCount = 0;
    mutable QList<FileFactSet> factsAsked; // by each selectedFiles()

    void setFiles(const QStringList &names)
    {
        all = names;
        setPattern(pattern);
    }

    QString directory() const override { return dir; }
    int count() const override { return int(shown.size()); }
    QString name(int i) const { return shown.at(i); }
    // The rows of the selected names; what was asked is kept, nothing read.
    QList<ListedFile> selectedFiles(FileFactSet facts) const override
    {
        QList<int> rows;
        for (int i = 0; i < shown.size(); ++i) {
            if (selected.at(i))
                rows << i;
        }
        factsAsked << facts;
        return listedFiles(dir, shown, rows, {}, nullptr);
    }
    void setSelected(int i, bool on) { selected[i] = on; }
    void clearHighlight() override { selected.fill(false); }
    void highlightAll() override { selected.fill(true); }
    void highlightRow(int row) override
    {
        if (row >= 0 && row < selected.size())
            selected[row] = true;
    }
    QString patternText() const override { return pattern; }
    void setPatternText(const QString &p) override { setPattern(p); }
    void setPattern(const QString &p)
    {
        pattern = p;
        shown.clear();
        const QStringList parts = p.split(QLatin1Char(';'));
        for (const QString &name : all) {
            for (const QString &part : parts) {
                const QString ext = part.mid(1); // "*.txt" -> ".txt"
                if (part == QLatin1String("*.*") || name.endsWith(ext, Qt::CaseInsensitive)) {
                    shown << name;
                    break;
                }
            }
        }
        selected = QList<bool>(shown.size(), false);
    }
    void focus() override { ++focusCount; }

    QStringList selectedNames() const
    {
        QStringList out;
        for (int i = 0; i < shown.size(); ++i)
            if (selected[i])
                out << shown[i];
        return out;
    }
};

class FakeClipboard : public ClipboardPort
{
public:
    QString content;
    int writes = 0;
    QString text() const override { return content; }
    void setText(const QString &t) override
    {
        content = t;
        ++writes;
    }
};

class FakeFontDialog : public FontDialogPort
{
public:
    // The answer: the state shown with these changes applied, or cancel.
    // Without one, OK with nothing changed (and so no colour chosen).
    std::function<std::optional<FontDialogState>(const FontDialogState &)> answer;
    QList<FontDialogState> shown;
    QList<int> flags; // the options as the dialog control's bits
    std::optional<FontDialogState> choose(const FontDialogState &state, Options options) override
    {
        shown << state;
        flags << options.toInt();
        if (answer)
            return answer(state);
        FontDialogState confirmed = state;
        confirmed.color.reset();
        return confirmed;
    }
};

class FakeMousePointer : public MousePointer
{
public:
    QStringList log;
    void saveCurrent() override { log << QStringLiteral("save"); }
    void setWait() override { log << QStringLiteral("wait"); }
    void restore() override { log << QStringLiteral("restore"); }
};

} // namespace qm::test
