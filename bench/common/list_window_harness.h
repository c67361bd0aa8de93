#pragma once
// The list window's logic on the real rich-text control, with quiet ports in
// place of the window's controls, as the benchmarks drive it: loaded as the
// window loads (the tests' harness), with a file list of given names.

#include "common/list_window_logic_harness.h"
#include "document/rich_text_box.h"
#include "listing/list_window_logic.h"
#include "listing/scratch_buffer.h"
#include "shell/mouse_pointer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace qm::bench {

struct QuietWindow : ListWindowPort
{
    ListControlStates on;
    bool withPath = false;
    ListControlStates enabledStates() const override { return on; }
    void applyEnabled(const ListControlStates &states) override { on = states; }
    bool pictureView() const override { return false; }
    bool includePath() const override { return withPath; }
    void setIncludePath(bool on) override { withPath = on; }
    bool statusBarShown() const override { return true; }
    void setStatusBarShown(bool) override {}
    void focusDocument() override {}
    void focusDummy() override {}
    void showEditMenu(QPoint) override {}
};

struct NamedFiles : FileListPort
{
    QString dir = QStringLiteral("/home/user/pictures/holiday");
    QStringList names;
    QList<bool> selected;
    QString directory() const override { return dir; }
    int count() const override { return int(names.size()); }
    QList<ListedFile> selectedFiles(FileFactSet facts) const override
    {
        QList<int> rows;
        for (int i = 0; i < selected.size(); ++i) {
            if (selected.at(i))
                rows << i;
        }
        return listedFiles(dir, names, rows, facts, nullptr);
    }
    void clearHighlight() override { selected.fill(false); }
    void highlightAll() override { selected.fill(true); }
    void highlightRow(int row) override
    {
        if (row >= 0 && row < selected.size())
            selected[row] = true;
    }
    QString patternText() const override { return QStringLiteral("*.*"); }
    void setPatternText(const QString &) override {}
    void focus() override {}
};

struct NoClipboard : ClipboardPort
{
    QString text() const override { return {}; }
    void setText(const QString &) override {}
};

struct NoFontDialog : FontDialogPort
{
    std::optional<FontDialogState> choose(const FontDialogState &, Options) override { return std::nullopt; }
};

struct StillPointer : MousePointer
{
    void saveCurrent() override {}
    void setWait() override {}
    void restore() override {}
};

struct QuietListPorts
{
    RichTextDocument doc;
    ScratchBuffer scratch;
    QuietWindow window;
    NamedFiles files;
    NoClipboard clipboard;
    NoFontDialog fonts;
    StillPointer pointer;
};

using ListWindowHarness = test::ListWindowLogicHarness<QuietListPorts>;

} // namespace qm::bench
