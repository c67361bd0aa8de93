#pragma once
// The print confirmation dialog: "Print?" with Ok and Cancel. Ok runs the
// list window's PrintMessage and closes; Cancel and Esc only close.

#include "shell/layout_table.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace qm {

class frmPrintConfirm : public QDialog
{
    Q_OBJECT

public:
    explicit frmPrintConfirm(std::function<void()> printMessage, QWidget *parent = nullptr);

    static const WindowLayout &windowLayout();

    // Made, shown modally and discarded: every opening loads afresh.
    static void showModal(std::function<void()> printMessage, QWidget *parent);

    QLabel *Label1 = nullptr;
    QPushButton *Command1 = nullptr; // Ok
    QPushButton *Command2 = nullptr; // Cancel

    void done(int result) override;

private:
    void Form_Load();
    void Form_Unload();
    void Command1_Click();

    std::function<void()> m_printMessage;
};

} // namespace qm
