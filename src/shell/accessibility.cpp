#include "shell/accessibility.h"

#include <QAccessibleWidget>

namespace qm {

namespace {

const char *const kRole = "qmAccessibleRole";

// A widget as assistive tools should see it: its role, and whether it has
// a name and can be seen at all.
class TunedWidget : public QAccessibleWidget
{
public:
    enum class Kind { Named, Nameless, Unseen };

    TunedWidget(QWidget *widget, QAccessible::Role role, Kind kind) : QAccessibleWidget(widget, role), m_kind(kind) {}

    QString text(QAccessible::Text t) const override
    {
        if (m_kind != Kind::Named && (t == QAccessible::Name || t == QAccessible::Description))
            return {};
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (m_kind == Kind::Unseen) {
            s.invisible = true;
            s.offscreen = true;
            s.focusable = false;
            s.focused = false;
        }
        return s;
    }

    QStringList actionNames() const override
    {
        return m_kind == Kind::Unseen ? QStringList() : QAccessibleWidget::actionNames();
    }

private:
    Kind m_kind;
};

// Asked with the most derived class name first, before Qt's own interfaces.
QAccessibleInterface *tunedFactory(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    using Kind = TunedWidget::Kind;
    // Not Border: assistive tools read that as a frame, a window's.
    if (className == QLatin1String(DecorativeButton::staticMetaObject.className()))
        return new TunedWidget(widget, QAccessible::Client, Kind::Nameless);
    if (className == QLatin1String(SeparatorLine::staticMetaObject.className()))
        return new TunedWidget(widget, QAccessible::Separator, Kind::Nameless);
    if (className == QLatin1String(FocusHolder::staticMetaObject.className()))
        return new TunedWidget(widget, QAccessible::NoRole, Kind::Unseen);
    if (const QVariant role = widget->property(kRole); role.isValid())
        return new TunedWidget(widget, QAccessible::Role(role.toInt()), Kind::Named);
    return nullptr;
}

void installTunedFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(tunedFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

DecorativeButton::DecorativeButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    installTunedFactory();
    setFocusPolicy(Qt::NoFocus);
}

SeparatorLine::SeparatorLine(QWidget *parent) : QFrame(parent)
{
    installTunedFactory();
}

FocusHolder::FocusHolder(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    installTunedFactory();
    setFocusPolicy(Qt::NoFocus);
}

void setAccessibleRole(QWidget *plain, QAccessible::Role role)
{
    installTunedFactory();
    plain->setProperty(kRole, int(role));
}

} // namespace qm
