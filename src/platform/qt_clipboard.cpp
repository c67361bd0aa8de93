#include "platform/qt_clipboard.h"

#include "shell/text_bytes.h"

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
    // Other programs take text, not the bytes of a name that was not UTF-8.
    QGuiApplication::clipboard()->setText(shownText(text), QClipboard::Clipboard);
}

} // namespace qm
