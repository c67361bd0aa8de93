#include "shell/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace qm {

namespace {

// Asked with the most derived class name first, before Qt's own interface
// for QPushButton.
QAccessibleInterface *decorationFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String(DecorativeButton::staticMetaObject.className()))
        return nullptr;
    auto *widget = qobject_cast<QWidget *>(object);
    return widget ? new QAccessibleWidget(widget, QAccessible::Border) : nullptr;
}

} // namespace

DecorativeButton::DecorativeButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(decorationFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setFocusPolicy(Qt::NoFocus);
}

} // namespace qm
