#include "platform/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace qm {

QString QtClipboard::text() const
{
    // Only the text format counts; a picture or rich text alone gives nothing.
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

void QtClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

} // namespace qm
