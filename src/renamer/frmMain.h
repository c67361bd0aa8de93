#pragma once
// The rename window: a browser on the left, the selection list on the right,
// the new-name, index and extension settings below, and RENAME.

#include "renamer/name_recipe.h"
#include "renamer/picture_dates.h"
#include "renamer/recipe_presets.h"
#include "renamer/recipe_window_logic.h"
#include "renamer/rename_window_logic.h"
#include "renamer/rename_window_services.h"
#include "renamer/selection_entry.h"
#include "shell/layout_table.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace qm {

class BrowserCoupling;
class DirectoryTree;
class DriveListBox;
class FileListBox;
class frmNewNames;
class WindowChrome;
struct FilterCommand;

class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(const RenameWindowServices &services, QWidget *parent = nullptr);
    ~frmMain() override;

    // Opens the window as the mode chooser does: maximized, gone when closed.
    static frmMain *showNew(const RenameWindowServices &services);

    // The window's layout: design rectangles and the changes per display class.
    static const WindowLayout &windowLayout();

    // The window's operations: the controls' state handed to the rules.
    void SelectFiles();
    bool AlreadySelected(const QString &name) const { return m_logic->AlreadySelected(name); }
    void UnselectEntries();
    void ClearSelection();  // the engine empties the list through the rules too
    void RenameSelection();

    const SelectionList &selection() const { return m_logic->selection(); }
    RenameWindowLogic &logic() { return *m_logic; }
    // The settings of a rename run, as the fields hold them now.
    RenameSettings currentSettings() const;

    // The file list re-reads its directory.
    void refreshFileBrowser();
    // The running program's file name without extension.
    static QString executableName();

    // The browser.
    DriveListBox *Drive1 = nullptr;
    DirectoryTree *Dir1 = nullptr;
    FileListBox *File1 = nullptr;
    QLineEdit *Text1 = nullptr;

    QPushButton *Command1 = nullptr;  // > SELECT >
    QPushButton *Command2 = nullptr;  // < UNSELECT <
    QPushButton *Command3 = nullptr;  // RENAME
    QPushButton *Command4 = nullptr;  // Clear the list
    QPushButton *Command5 = nullptr;  // the frame behind RENAME
    QLabel *Label3 = nullptr;
    QListWidget *List2 = nullptr;

    QGroupBox *Frame3 = nullptr;
    QRadioButton *Option3 = nullptr;
    QRadioButton *Option4 = nullptr;
    QRadioButton *Option5 = nullptr;
    QRadioButton *Option6 = nullptr;
    QLineEdit *Text4 = nullptr;
    QFrame *Line2 = nullptr;

    QGroupBox *Frame2 = nullptr;
    QRadioButton *Option1 = nullptr;
    QRadioButton *Option2 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Text2 = nullptr;

    QGroupBox *Frame1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Text3 = nullptr;

    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    QFrame *Line1 = nullptr;
    QFrame *Line3 = nullptr;
    QFrame *Line4 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *statusPanel = nullptr;  // the status bar's first panel

    // Menus.
    QMenu *f = nullptr;
    QAction *clear = nullptr;
    QAction *gs = nullptr;
    QAction *quit = nullptr;
    QMenu *optionsMenu = nullptr;
    QMenu *h = nullptr;
    QAction *help = nullptr;
    QAction *ar = nullptr;
    QAction *sys = nullptr;
    // Our own, at the end of the Options menu: the numbering order and the
    // preview of the new names.
    QAction *mnuSafety = nullptr;   // the separator before them
    QMenu *mnuOrder = nullptr;
    QAction *mnuOrderSelected = nullptr;
    QAction *mnuOrderByName = nullptr;
    QAction *mnuOrderByModified = nullptr;
    QAction *mnuOrderBySize = nullptr;
    QAction *mnuOrderByTaken = nullptr;
    // Our own: the name template window; checked while a template decides
    // the names. TemplateShown stands in Text3's place meanwhile.
    QAction *mnuTemplate = nullptr;
    QLineEdit *TemplateShown = nullptr;
    QAction *mnuPreview = nullptr;
    QAction *mnuUndo = nullptr;     // "Undo Last Rename"

    // Opens the preview beside the window, or raises the open one.
    void showPreview();
    // Opens the name template window; what it decides applies at once.
    void showNameTemplate();
    // The template that decides the names; null while the original rules do.
    const std::shared_ptr<const CompiledRecipe> &nameTemplate() const { return m_template; }
    const NameRecipe &recipe() const { return m_recipe; }
    // What the template window decided: a recipe to use, or none (off).
    void setNameTemplate(const NameRecipe &recipe, std::shared_ptr<const CompiledRecipe> compiled);
    // Renames the last batch back, after asking.
    void UndoLastRenameCommand();
    // The open preview; null while none is open.
    frmNewNames *preview() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    class WindowPort;

    void createControls();
    void createMenus();
    void connectHandlers();
    void installStatusTexts();
    // Puts the caret into field after an option chose it, by mouse or keys.
    void focusAfterChoice(QWidget *field);
    void runFilter(const FilterCommand &command);
    void showHelp();
    void showSystemInfo();
    // Brings an open preview up to date; a changed selection re-reads its directories.
    void updatePreview(bool selectionChanged);
    // Label1, Text3 and the index and extension frames as the template state has them.
    void showTemplateState();
    NumberingOrder chosenOrder() const;
    void chooseOrder(NumberingOrder order);
    // The first entry in an order, for the template window's example.
    RecipeWindowLogic::FirstEntry firstEntrySource();

    const RenameWindowServices m_services;
    std::unique_ptr<WindowPort> m_port;
    std::unique_ptr<RenameWindowLogic> m_logic;
    BrowserCoupling *m_browser = nullptr;
    WindowChrome *m_chrome = nullptr;  // the background, banner, status bar and hover texts
    QWidget *m_background = nullptr;
    QString m_helpFile;
    QPointer<frmNewNames> m_preview;
    std::unique_ptr<DateTakenCache> m_dates;
    std::unique_ptr<PresetStore> m_presets;
    NameRecipe m_recipe;
    std::shared_ptr<const CompiledRecipe> m_template;
};

} // namespace qm
