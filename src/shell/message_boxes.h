#pragma once
// Modal message boxes, as the logic asks for them. The real adapter shows a
// QMessageBox; tests script the answers.

#include <QString>
#include <QStringList>

namespace qm {

// YesNoDefaultNo: a question where Enter must not do the harmful thing.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoDefaultNo };
enum class MsgIcon { None, Information, Question, Critical, Exclamation };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// The title of a box that has none of its own.
inline QString applicationTitle() { return QStringLiteral("Quillmark 3"); }

class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    // Shows text (a lone CR breaks the line) and returns the button pressed.
    // An empty title shows the application title.
    virtual MsgAnswer show(const QString &text, MsgButtons buttons, MsgIcon icon,
                           const QString &title = QString()) = 0;
    // A question with buttons of its own, the first one the default and the
    // last one that of Esc and the close box; returns the index of the button
    // pressed. Without a real box: -1, which callers take as the last one.
    virtual int choose(const QString &text, const QStringList &buttons, MsgIcon icon,
                       const QString &title = QString())
    {
        Q_UNUSED(text) Q_UNUSED(buttons) Q_UNUSED(icon) Q_UNUSED(title)
        return -1;
    }
    // The platform's warning beep.
    virtual void beep() = 0;
};

} // namespace qm
