#pragma once
// The start-up splash: refuses a second copy, decides the display class,
// checks the font size, shows the artwork and plays the start-up sound.

#include "shell/Form5.h"
#include "shell/layout_table.h"
#include "shell/splash_services.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace qm {

class DesktopMetrics;

class Scroll : public QWidget
{
    Q_OBJECT
public:
    explicit Scroll(const SplashServices &services, QWidget *parent = nullptr);

    static const WindowLayout &windowLayout();
    // The splash keeps its left strip of this many pixels outside its shape.
    static constexpr int kShapeLeftPixels = 40;
    static constexpr int kSoundInterval = 3500;
    static constexpr int kStartupSound = 101;

    // The start-up sequence. False when the program must end here (a second
    // copy, an unsupported screen or large fonts); the splash is then not to
    // be shown.
    bool Form_Load();
    // "Small" or "Large", the size class of the system font.
    QString gbl_GetFontRes();

    QLabel *Image1;
    QLabel *Image3;
    QLabel *Label1;
    QPushButton *Command2;
    QPushButton *Command1;
    QLineEdit *Text1;
    // The source of the desktop work area and the system font size.
    DesktopMetrics *SysInfo1;
    QTimer *Timer2;

public slots:
    void Command1_Click();
    void Command2_Click();
    void Timer2_Timer();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void shapeWindow();

    const SplashServices m_services;
};

} // namespace qm
