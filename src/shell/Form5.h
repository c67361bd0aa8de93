#pragma once
// The mode chooser: the user picks one of the program's two jobs.

#include "shell/layout_table.h"
#include "shell/main_window_opener.h"

#include <QWidget>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qm {

class Form5 : public QWidget
{
    Q_OBJECT
public:
    explicit Form5(MainWindowOpener &mainWindows, QWidget *parent = nullptr);

    static const WindowLayout &windowLayout();
    // Twips the chooser sits above the centred position on a 640 x 480 screen.
    static constexpr int kRaise640 = 90;

    QLabel *Image1;
    QGroupBox *Frame1;
    QRadioButton *Option1;
    QRadioButton *Option2;
    QFrame *Line1;
    QPushButton *Command1;

public slots:
    void Command1_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    // Opens the window of the chosen job.
    void openChosen();

    MainWindowOpener &m_mainWindows;
};

} // namespace qm
