#pragma once
// The About box: the program's artwork and a slowly scrolling credits list.

#include "shell/credits_scroller.h"
#include "shell/layout_table.h"

#include <QDialog>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace qm {

class Form2 : public QDialog
{
    Q_OBJECT
public:
    explicit Form2(QWidget *parent = nullptr);

    // Opens a fresh box modally over parent and returns when it closes.
    static void showModal(QWidget *parent);

    static const WindowLayout &windowLayout();
    // Twips the box sits above the centred position on a 640 x 480 screen.
    static constexpr int kRaise640 = 70;
    static constexpr int kScrollInterval = 5;

    const CreditsScroller &scroller() const { return m_scroller; }

    QFrame *Line1;
    QLabel *Image1;
    QFrame *Frame1;
    QListWidget *List1;
    QTimer *Timer1;
    QPushButton *Command1;

public slots:
    void Timer1_Timer();
    void Command1_Click();

protected:
    void done(int result) override;

private:
    void Form_Load();

    CreditsScroller m_scroller;
};

} // namespace qm
