#pragma once
// The list window: a browser on the left, the document on the right, and the
// commands that write file names into the document, edit, save, open and
// print it, collect a whole tree (Radical Select) and preview pictures.

#include "listing/list_window_port.h"
#include "listing/list_window_services.h"
#include "listing/scratch_buffer.h"
#include "shell/layout_table.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressDialog;
class QPushButton;
class QStatusBar;
class QToolBar;

namespace qm {

class BrowserCoupling;
class DocumentFileCommands;
class ListPrinting;
class RichTextFormatter;
class DirectoryTree;
class DriveListBox;
class FileListBox;
class ListWindowLogic;
class MousePointer;
class AberPictureView;
class PictureViewLogic;
class RichTextBox;
class RichTextDocument;
class DocumentFileStore;
class WindowChrome;
struct FilterCommand;

// The toolbar's nine pictures, 16 x 16, with light grey as the transparent
// colour: a pixel of exactly that grey does not show.
class ImageList : public QObject
{
    Q_OBJECT
public:
    explicit ImageList(QObject *parent = nullptr);
    static constexpr int kCount = 9;
    // Picture 1 to 9; an empty pixmap for any other index.
    QPixmap picture(int index) const;
    static QColor maskColor();
    // The picture with every pixel of exactly the mask colour transparent;
    // the picture's own transparency stays.
    static QImage masked(const QImage &picture);

private:
    QList<QPixmap> m_pictures;
};

// The hidden scratch box of the block transfer. Its text goes over as plain
// text, so it holds plain text in memory: no layout for a block of 30,000
// lines that nobody sees.
class ScratchBox : public QWidget, public ScratchBuffer
{
    Q_OBJECT
public:
    explicit ScratchBox(QWidget *parent = nullptr) : QWidget(parent) {}
};

class aber : public QMainWindow
{
    Q_OBJECT
public:
    explicit aber(const ListWindowServices &services, QWidget *parent = nullptr);
    ~aber() override;

    // Opens the window as the mode chooser does: maximized, gone when closed,
    // pending events run once before it returns.
    static aber *showNew(const ListWindowServices &services);

    // The window's layout: design rectangles and the changes per display class.
    static const WindowLayout &windowLayout();

    // The toolbar's buttons: key, tooltip, picture and what a click does, in
    // position order.
    struct ToolbarButton
    {
        const char *key;
        const char *tooltip;
        int picture;  // in ImageList1
        void (*click)(aber &);
    };
    static const QList<ToolbarButton> &toolbarButtons();

    // The window's operations.
    void toolbarButtonClick(const QString &key);
    // Button 1 to 9 of the toolbar; nullptr for any other position.
    QAction *toolbarButton(int position) const;
    bool pictureView() const;
    bool includePath() const;

    // The rules behind the window: undo and redo, command states, listing.
    ListWindowLogic &logic() { return *m_logic; }
    const ListWindowLogic &logic() const { return *m_logic; }
    // Picture view: the switch and the preview.
    PictureViewLogic &pictureLogic() { return *m_pictureLogic; }
    // The control a command state addresses: a button or a menu or toolbar
    // QAction.
    QObject *control(ListControl which) const;

    // Prints the document with a header on every page.
    void PrintMessage();
    // The print preview, modal.
    void showPrintPreview();
    // Saving, opening and printing the document.
    DocumentFileCommands &fileCommands() { return *m_fileCommands; }
    ListPrinting &printing() { return *m_printing; }
    // The document RichTextBox2 shows.
    RichTextDocument &document() { return *m_document; }

    // The toolbar and the menus.
    QToolBar *Toolbar1 = nullptr;
    ImageList *ImageList1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *statusPanel = nullptr;  // the status bar's first panel

    // The banner and the user.
    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    QLabel *Label5 = nullptr;

    // The browser.
    DriveListBox *Drive1 = nullptr;
    DirectoryTree *Dir1 = nullptr;
    QLineEdit *Text2 = nullptr;
    FileListBox *File1 = nullptr;

    QPushButton *Command1 = nullptr;  // Add to List
    QCheckBox *Check1 = nullptr;      // picture view
    QLabel *Label2 = nullptr;         // file size in picture view
    QLabel *Label3 = nullptr;         // stretch state in picture view
    QLabel *Image4 = nullptr;         // thumbnail in picture view

    // The document.
    QLabel *Label1 = nullptr;
    QPushButton *cmdUndo = nullptr;
    QPushButton *cmdRedo = nullptr;
    QPushButton *cmdDummy = nullptr;  // takes the focus while undo edits
    RichTextBox *RichTextBox2 = nullptr;
    QLabel *Image3 = nullptr;         // picture preview
    ScratchBox *RichTextBox3 = nullptr;  // scratch box of the block transfer

    QPushButton *Command4 = nullptr;  // Quit
    QPushButton *Command5 = nullptr;  // Save to file
    QPushButton *Command2 = nullptr;  // Print
    QPushButton *Command3 = nullptr;  // Clear List
    QObject *CommonDialog1 = nullptr;

    // Menus.
    QMenu *File = nullptr;
    QAction *openss = nullptr, *savess = nullptr, *newss = nullptr, *printsetup = nullptr,
            *printerss = nullptr, *quitter = nullptr;
    QAction *mnuExport = nullptr;       // our own: the list as CSV or a web page
    QAction *mnuPrintPreview = nullptr; // our own: the pages as Print makes them
    QMenu *s = nullptr;
    QAction *view = nullptr, *pathz = nullptr, *statusbar = nullptr;
    QMenu *mnuEdit = nullptr;
    QAction *mnuUndo = nullptr, *mnuRedo = nullptr, *mnuCopy = nullptr, *mnuCut = nullptr,
            *mnuDelete = nullptr, *mnuPaste = nullptr, *fontss = nullptr, *ccll = nullptr,
            *mnuSelectAll = nullptr, *selectss = nullptr;
    QMenu *selecte = nullptr;
    QAction *radi = nullptr;
    QMenu *help = nullptr;
    QAction *instr = nullptr, *system = nullptr;
    QAction *mnuAbout = nullptr;  // our own: the About box, as toolbar button "g"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void createMenus();
    void installDocumentReports();
    void createToolbar();
    void connectHandlers();
    void installStatusTexts();
    void setCaptions();
    void Form_Load();

    void createLogic();
    void runFilter(const FilterCommand &command);
    void showHelp();
    void showSystemInfo();
    void showAbout();
    void showRadicalSelect();
    bool previewKey(QKeyEvent *event);

    class WindowPort;
    class FilesPort;
    class FileWindowPort;

    const ListWindowServices m_services;
    // The document RichTextBox2 shows; the logic and printing work on it
    // directly, the file commands through its store.
    std::unique_ptr<RichTextDocument> m_document;
    std::unique_ptr<DocumentFileStore> m_store;
    std::unique_ptr<WindowPort> m_windowPort;
    std::unique_ptr<FilesPort> m_filesPort;
    std::unique_ptr<ListWindowLogic> m_logic;
    std::unique_ptr<FileWindowPort> m_fileWindowPort;
    std::unique_ptr<DocumentFileCommands> m_fileCommands;
    std::unique_ptr<RichTextFormatter> m_formatter;
    std::unique_ptr<ListPrinting> m_printing;
    std::unique_ptr<AberPictureView> m_pictureView;
    std::unique_ptr<PictureViewLogic> m_pictureLogic;
    QHash<ListControl, QObject *> m_controls;
    QHash<QLabel *, QFont> m_labelFonts;  // before any fitting
    BrowserCoupling *m_browser = nullptr;
    WindowChrome *m_chrome = nullptr;  // the background, banner, status bar and hover texts
    QWidget *m_background = nullptr;
    QList<QAction *> m_toolbarButtons;
    QString m_helpFile;
    QPointer<QProgressDialog> m_progress;  // of a long transfer or load
    bool m_transferMayCancel = false;
    // Where a transfer asked for by another window reports its steps,
    // instead of the progress dialog; false from it calls the transfer off.
    using TransferSteps = std::function<bool(qint64 done, qint64 total)>;
    TransferSteps m_transferSteps;

public:
    // While one lives, a long insertion into the document (Add to List,
    // Radical Select's transfer, Open) can be cancelled: in its progress
    // dialog, or, given steps, by the window that asked for it, which shows
    // the progress itself.
    class CancellableTransfer
    {
    public:
        explicit CancellableTransfer(aber &w, TransferSteps steps = {})
            : m_w(w), m_was(w.m_transferMayCancel), m_steps(std::exchange(w.m_transferSteps, std::move(steps)))
        {
            w.m_transferMayCancel = true;
        }
        ~CancellableTransfer()
        {
            m_w.m_transferMayCancel = m_was;
            m_w.m_transferSteps = std::move(m_steps);
        }
        CancellableTransfer(const CancellableTransfer &) = delete;
        CancellableTransfer &operator=(const CancellableTransfer &) = delete;

    private:
        aber &m_w;
        bool m_was;
        TransferSteps m_steps;
    };
};

} // namespace qm
