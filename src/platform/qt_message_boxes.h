#pragma once
// Message boxes as QMessageBox: modal over the active window.

#include "shell/message_boxes.h"

namespace qm {

class QtMessageBoxes : public MessageBoxes
{
public:
    MsgAnswer show(const QString &text, MsgButtons buttons, MsgIcon icon,
                   const QString &title = QString()) override;
    int choose(const QString &text, const QStringList &buttons, MsgIcon icon,
               const QString &title = QString()) override;
    void beep() override;

    // The text as the box shows it: a CR (alone or before an LF) breaks the line.
    static QString displayText(const QString &text);
};

} // namespace qm
