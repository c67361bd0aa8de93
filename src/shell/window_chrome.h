#pragma once
// What both main windows wear around their own controls: the background they
// sit on, the banner that lights up under the pointer, the status bar with
// its one panel, and the hover texts that panel shows for the control under
// the pointer, or for the control that takes the focus; the same text is
// what assistive tools read as the control's description. Each window names
// the controls and brings its own texts.

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QMainWindow;
class QStatusBar;
class QWidget;

namespace qm {

class WindowChrome : public QObject
{
public:
    // Makes the window's central background, with the design font and
    // mouse tracking for the hover texts.
    WindowChrome(QMainWindow *window, const char *backgroundName);

    QWidget *background() const { return m_background; }

    // The plain banner and, hidden in the same place, the lit one, on the
    // background (made where the window's stacking order wants them).
    std::pair<QLabel *, QLabel *> createBanner(const char *plainName, const char *litName);
    void showBanner(bool lit);

    // The window's status bar with one panel across it, showing text.
    std::pair<QStatusBar *, QLabel *> createStatusBar(const char *name, const char *panelName,
                                                      const QString &text);

    struct HoverText
    {
        QWidget *control;
        QString text;
    };
    // The text the panel shows over each control or anything inside it, and
    // when it takes the focus; while shown() says no, the panel keeps what it
    // has. The text is the control's accessible description too.
    void addHoverTexts(const QList<HoverText> &rows, std::function<bool()> shown = {});
    // A text made when the pointer gets there; none keeps what the panel has.
    void addHoverText(QWidget *control, std::function<std::optional<QString>()> text);
    // Over the bare background: this text, and the banner goes out.
    void setBackgroundText(const QString &text) { m_backgroundText = text; }

    // Two ways to notice the pointer. followPointer: every real move over
    // the window, by where the pointer is, whether or not the control there
    // takes moves; a window opening under a still pointer writes nothing.
    // followControls: entering and moving over each control with a text, the
    // banners and the background; moves over the lit banner stop there.
    void followPointer();
    void followControls();

    // The panel and the banner for the control under the pointer (nullptr
    // or the background: the bare background).
    void hoverOver(QWidget *under);
    // The panel for the control that has just taken the focus: its text,
    // where it has one; else the panel keeps what it has.
    void focusOn(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMainWindow *m_window;
    QWidget *m_background;
    QLabel *m_banner = nullptr;
    QLabel *m_litBanner = nullptr;
    QLabel *m_panel = nullptr;
    QHash<QWidget *, std::function<std::optional<QString>()>> m_texts;
    QString m_backgroundText;
};

} // namespace qm
