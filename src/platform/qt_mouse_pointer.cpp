#include "platform/qt_mouse_pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace qm {

QtMousePointer::~QtMousePointer()
{
    if (QGuiApplication::instance())
        drop();
}

void QtMousePointer::saveCurrent()
{
    const QCursor *current = QGuiApplication::overrideCursor();
    if (current)
        m_saved = current->shape();
    else
        m_saved.reset();
}

void QtMousePointer::setWait() { show(Qt::WaitCursor); }

void QtMousePointer::restore()
{
    if (m_saved)
        show(*m_saved);
    else
        drop();
}

void QtMousePointer::show(Qt::CursorShape shape)
{
    if (m_overriding) {
        QGuiApplication::changeOverrideCursor(QCursor(shape));
        return;
    }
    QGuiApplication::setOverrideCursor(QCursor(shape));
    m_overriding = true;
}

void QtMousePointer::drop()
{
    if (!m_overriding)
        return;
    QGuiApplication::restoreOverrideCursor();
    m_overriding = false;
}

} // namespace qm
