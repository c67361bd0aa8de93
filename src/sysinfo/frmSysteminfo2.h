#pragma once
// The drive details window: the drive report in a scrolling text box inside
// a yellow frame, without border or title bar.

#include "shell/layout_table.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qm {

class frmSysteminfo2 : public QDialog
{
    Q_OBJECT

public:
    explicit frmSysteminfo2(QWidget *parent = nullptr);

    static const WindowLayout &windowLayout();

    // The report as written, with its CR LF line breaks.
    QString text() const { return m_text; }
    void setText(const QString &text);

    QFrame *Line1 = nullptr;
    QFrame *Line2 = nullptr;
    QFrame *Line3 = nullptr;
    QFrame *Line4 = nullptr;
    QLabel *Picture1 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    QPushButton *Command2 = nullptr;

    void done(int result) override;

private:
    void Form_Load();
    void Form_Unload();

    QString m_text;
};

} // namespace qm
