#pragma once
// The mode chooser: the user picks one of the program's two jobs.

#include "shell/layout_table.h"

#include <QWidget>
#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qm {

// Opens one of the main windows (shown without waiting); both are given.
struct MainWindowOpeners
{
    std::function<void()> openList;
    std::function<void()> openRenamer;
};

class Form5 : public QWidget
{
    Q_OBJECT
public:
    explicit Form5(MainWindowOpeners openers, QWidget *parent = nullptr);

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

    MainWindowOpeners m_openers;
};

} // namespace qm
