#pragma once
// What the list window's logic needs of the window: the enabled state of its
// commands, its check marks, focus, the context menu, and its file list. The
// window implements these over its widgets; every rule stays in the logic.

#include "browser/filter_target.h"
#include "browser/listed_file.h"

#include <QFlags>
#include <QPoint>
#include <QString>

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace qm {

// The buttons, menu entries and toolbar positions whose enabled state the
// logic sets, under their control names.
enum class ListControl {
    // buttons
    Command1, // Add to List
    Command2, // Print
    Command3, // Clear List
    Command5, // Save to file
    cmdUndo,
    cmdRedo,
    // menu entries
    openss,
    savess,
    newss,
    printerss,
    mnuPrintPreview, // our own: File, Print Preview, enabled as Print is
    mnuUndo,
    mnuRedo,
    mnuCopy,
    mnuCut,
    mnuDelete,
    mnuPaste,
    fontss,
    ccll,
    mnuSelectAll,
    // toolbar buttons by position
    ToolbarButton1, // "a" Quit
    ToolbarButton2, // "i" Print
    ToolbarButton3, // "b" Save
    ToolbarButton4, // "c" Clear
    ToolbarButton5, // "d" Undo
    ToolbarButton6, // "e" Redo
    ToolbarButton7, // "f" System Info
    ToolbarButton8, // "g" About
    ToolbarButton9, // "h" Help
};

inline constexpr int kListControlCount = int(ListControl::ToolbarButton9) + 1;

// The objectName of a button or menu entry; empty for a toolbar button.
QString listControlName(ListControl control);
// The 1-based toolbar position, 0 for a button or menu entry.
int toolbarPosition(ListControl control);
ListControl toolbarButton(int position); // position 1..9
// Enabled as the window is described, before its load code runs.
bool enabledAtCreation(ListControl control);

// Which of the controls are enabled, as one value: what a command leaves the
// window in, or a set of controls.
class ListControlStates
{
public:
    bool enabled(ListControl control) const { return m_on.test(std::size_t(control)); }
    void set(ListControl control, bool on) { m_on.set(std::size_t(control), on); }
    bool none() const { return m_on.none(); }
    friend bool operator==(const ListControlStates &, const ListControlStates &) = default;

private:
    std::bitset<kListControlCount> m_on;
};

// Every control as enabledAtCreation has it.
ListControlStates creationStates();

class ListWindowPort
{
public:
    virtual ~ListWindowPort() = default;

    virtual ListControlStates enabledStates() const = 0;
    // Sets the controls whose state differs from `states` and leaves the
    // others alone, so that a command's states cost one pass and no flicker.
    virtual void applyEnabled(const ListControlStates &states) = 0;

    // One control, for the commands that set a single state of their own.
    void setEnabled(ListControl control, bool on)
    {
        ListControlStates states = enabledStates();
        states.set(control, on);
        applyEnabled(states);
    }
    bool isEnabled(ListControl control) const { return enabledStates().enabled(control); }

    // The check mark of Check1: picture view.
    virtual bool pictureView() const = 0;
    // The check marks of the Option menu's pathz and statusbar entries; the
    // status bar is shown exactly when statusbar is checked.
    virtual bool includePath() const = 0;
    virtual void setIncludePath(bool on) = 0;
    virtual bool statusBarShown() const = 0;
    virtual void setStatusBarShown(bool shown) = 0;

    // Input focus to the document RichTextBox2, or to the focus-taking
    // button cmdDummy.
    virtual void focusDocument() = 0;
    virtual void focusDummy() = 0;

    // The Edit menu as a context menu; returns once it has closed and its
    // command has run.
    virtual void showEditMenu(QPoint globalPosition) = 0;
};

// The window's file list File1 and its pattern field Text2.
class FileListPort : public FilterTarget
{
public:
    // The directory box's path, as the file name codec shows it.
    virtual QString directory() const = 0;
    virtual int count() const = 0;
    // The selected entries, in list order, as rows of the browser's lister
    // with the facts asked for (none: the names alone, nothing read).
    virtual QList<ListedFile> selectedFiles(FileFactSet facts) const = 0;
    virtual void clearHighlight() = 0;
    virtual void focus() = 0;
};

// The clipboard, plain text only.
class ClipboardPort
{
public:
    virtual ~ClipboardPort() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
};

// The font dialog's state. It outlives one showing, as the common dialog
// control does: what is not preset stays from the last time.
struct FontDialogState
{
    QString name;
    double size = 0; // points; 0 for none
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    // 0xRRGGBB. Shown: the selection's colour, none when it mixes colours.
    // Answered: the colour the user chose, none when the user left it as
    // it was, and then each run of the selection keeps its own.
    std::optional<std::uint32_t> color;
    friend bool operator==(const FontDialogState &, const FontDialogState &) = default;
};

class FontDialogPort
{
public:
    // What the dialog offers. The values are the common dialog control's own
    // bits: the font command's three together are 65795, as they always were.
    enum Option {
        ScreenFonts = 0x1,
        PrinterFonts = 0x2,
        ScreenAndPrinterFonts = ScreenFonts | PrinterFonts,
        Effects = 0x100,             // underline, strikethrough and colour
        ExistingFontsOnly = 0x10000, // no name the system lacks
    };
    Q_DECLARE_FLAGS(Options, Option)

    virtual ~FontDialogPort() = default;
    // Shows the dialog with the given state; the state as confirmed, or
    // nothing when the user cancelled.
    virtual std::optional<FontDialogState> choose(const FontDialogState &state, Options options) = 0;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(FontDialogPort::Options)

} // namespace qm
