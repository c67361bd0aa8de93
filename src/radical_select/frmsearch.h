#pragma once
// Radical Select: choose a directory, and every file path below it goes into
// the list window's document. Opened modally from the list window and made
// afresh at every opening.

#include "radical_select/radical_select_logic.h"
#include "radical_select/radical_select_opener.h"
#include "radical_select/radical_select_services.h"
#include "shell/layout_table.h"

#include <QDialog>

#include <memory>

class QFrame;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace qm {

class BrowserCoupling;
class DirectoryTree;
class DriveListBox;
class FileListBox;
class ListWindowLink;

class frmsearch : public QDialog
{
    Q_OBJECT
public:
    // list is the list window it works for.
    frmsearch(const RadicalSelectServices &services, ListWindowLink &list, QWidget *parent = nullptr);
    ~frmsearch() override;

    static const WindowLayout &windowLayout();

    RadicalSelectLogic &logic() { return *m_logic; }

    DriveListBox *Drive1 = nullptr;
    DirectoryTree *Dir1 = nullptr;
    FileListBox *File1 = nullptr;
    QLabel *Label4 = nullptr;  // heading
    QLabel *Label3 = nullptr;  // explanation
    QLabel *Image1 = nullptr;  // artwork
    QLabel *Label1 = nullptr;  // caption of the start directory
    QLabel *Label2 = nullptr;  // the start directory
    QPushButton *Command1 = nullptr;  // Cancel
    QPushButton *cmdgo = nullptr;     // Start
    QProgressBar *PB1 = nullptr;
    QLabel *lbltime = nullptr;
    // Kept hidden and empty for their names: the queue and the found files
    // live in the walk's own containers, not in list widgets.
    QListWidget *lstdirs = nullptr;
    QListWidget *lstfiles = nullptr;
    QFrame *Line1 = nullptr;
    QFrame *Line2 = nullptr;
    QFrame *Line3 = nullptr;

    // Esc, Cancel and the close box: during a walk they stop it first.
    void reject() override;
    // Every way the window goes (Start, Cancel, Esc) moves the list
    // window's directory box here.
    void done(int result) override;

private:
    class WindowPort;

    void Form_Load();
    void Dir1_Change();
    void cmdgo_Click();

    const RadicalSelectServices m_services;
    ListWindowLink &m_list;
    std::unique_ptr<WindowPort> m_port;
    std::unique_ptr<RadicalSelectLogic> m_logic;
    BrowserCoupling *m_browser = nullptr;
    bool m_unloaded = false;
};

// The program's way to open Radical Select: a frmsearch made afresh for
// every opening, gone when it closes.
class FrmsearchOpener : public RadicalSelectOpener
{
public:
    explicit FrmsearchOpener(const RadicalSelectServices &services) : m_services(services) {}
    void open(ListWindowLink &list, QWidget *parent) override;

private:
    const RadicalSelectServices m_services;
};

} // namespace qm
