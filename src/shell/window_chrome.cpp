#include "shell/window_chrome.h"

#include "resources/media.h"
#include "shell/apply_layout.h"
#include "shell/named_control.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QStatusBar>

namespace qm {

namespace {

const QString kBanner = QStringLiteral(":/pictures/banner.png");
const QString kBannerLit = QStringLiteral(":/pictures/banner_lit.png");

// Pointer preview: every real mouse move over the window, whichever control
// is under the pointer and whether or not that control takes moves (buttons,
// check boxes and labels pass them on to the background). Enter events do
// not count: a window opening under a still pointer writes no hint.
class PointerPreview : public QObject
{
public:
    PointerPreview(QObject *owner, QWidget *window, std::function<void(QPoint)> onMove)
        : QObject(owner), m_window(window), m_onMove(std::move(onMove))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            m_last = QCursor::pos();
            return false;
        }
        if (event->type() != QEvent::MouseMove)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != m_window)
            return false;
        // Only a move to another place is movement: not the move Qt makes up
        // when a window appears under the pointer, nor the same move passed on
        // to each parent.
        const QPoint at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        if (at != m_last) {
            m_last = at;
            m_onMove(at);
        }
        return false;
    }

private:
    QWidget *m_window;
    std::function<void(QPoint)> m_onMove;
    QPoint m_last;
};

} // namespace

WindowChrome::WindowChrome(QMainWindow *window, const char *backgroundName)
    : QObject(window)
    , m_window(window)
    , m_background(createNamed<QWidget>(window, backgroundName))
{
    m_background->setMouseTracking(true);
    window->setCentralWidget(m_background);
    // The design rectangles were made for a small 8-point face; a larger
    // default font would cut the captions.
    m_background->setFont(designFont());
    // Keyboard users see the hints too: the focus moving with Tab or the
    // arrow keys writes them as the pointer does.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusOn(now); });
}

std::pair<QLabel *, QLabel *> WindowChrome::createBanner(const char *plainName, const char *litName)
{
    m_banner = createNamed<QLabel>(m_background, plainName);
    m_litBanner = createNamed<QLabel>(m_background, litName);
    initMediaResources();
    m_banner->setPixmap(QPixmap(kBanner));
    m_litBanner->setPixmap(QPixmap(kBannerLit));
    for (QLabel *image : {m_banner, m_litBanner}) {
        image->setScaledContents(true);
        image->setMouseTracking(true);
    }
    m_litBanner->hide();
    return {m_banner, m_litBanner};
}

void WindowChrome::showBanner(bool lit)
{
    m_litBanner->setVisible(lit);
    m_banner->setVisible(!lit);
}

std::pair<QStatusBar *, QLabel *> WindowChrome::createStatusBar(const char *name, const char *panelName,
                                                                const QString &text)
{
    auto *bar = createNamed<QStatusBar>(m_window, name);
    m_panel = createNamed<QLabel>(bar, panelName, text);
    bar->addWidget(m_panel, 1);
    m_window->setStatusBar(bar);
    return {bar, m_panel};
}

void WindowChrome::addHoverTexts(const QList<HoverText> &rows, std::function<bool()> shown)
{
    for (const HoverText &row : rows) {
        row.control->setAccessibleDescription(row.text);
        m_texts.insert(row.control, [text = row.text, shown]() -> std::optional<QString> {
            if (shown && !shown())
                return std::nullopt;
            return text;
        });
    }
}

void WindowChrome::addHoverText(QWidget *control, std::function<std::optional<QString>()> text)
{
    m_texts.insert(control, std::move(text));
}

void WindowChrome::followPointer()
{
    // Owned by the chrome: gone with it, before the controls it points at.
    new PointerPreview(this, m_window, [this](QPoint global) {
        const QPoint at = m_background->mapFromGlobal(global);
        if (m_background->rect().contains(at))
            hoverOver(m_background->childAt(at));
    });
}

void WindowChrome::followControls()
{
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
        it.key()->installEventFilter(this);
    for (QWidget *watched : {static_cast<QWidget *>(m_background), static_cast<QWidget *>(m_banner),
                             static_cast<QWidget *>(m_litBanner)})
        watched->installEventFilter(this);
}

bool WindowChrome::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Enter && type != QEvent::MouseMove)
        return false;
    if (watched == m_litBanner) {
        // The lit banner is where the pointer is: its moves must not reach
        // the background, which would put the plain one back.
        event->accept();
        return true;
    }
    hoverOver(static_cast<QWidget *>(watched));
    return false;
}

void WindowChrome::focusOn(QWidget *control)
{
    if (!control || !m_panel || control->window() != m_window)
        return;
    for (QWidget *w = control; w && w != m_background; w = w->parentWidget()) {
        if (const auto it = m_texts.constFind(w); it != m_texts.cend()) {
            if (const std::optional<QString> text = it.value()())
                m_panel->setText(*text);
            return;
        }
    }
}

void WindowChrome::hoverOver(QWidget *under)
{
    if (!under || under == m_background) {
        m_panel->setText(m_backgroundText);
        showBanner(false);
        return;
    }
    for (QWidget *w = under; w && w != m_background; w = w->parentWidget()) {
        if (w == m_banner) {
            showBanner(true);
            return;
        }
        if (w == m_litBanner)
            return;  // stays lit; the background switches it back
        if (const auto it = m_texts.constFind(w); it != m_texts.cend()) {
            if (const std::optional<QString> text = it.value()())
                m_panel->setText(*text);
            return;
        }
    }
}

} // namespace qm
