#pragma once
// Scripted message boxes: answers are taken from a queue (OK, or the first
// button, or No where No is the default, when the queue is empty) and every
// box shown is recorded.

#include "shell/message_boxes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qm::test {

struct ShownBox
{
    QString text;
    MsgButtons buttons;
    MsgIcon icon;
    QString title;
    QStringList choices;  // the buttons of a choose() box
};

class FakeMessageBoxes : public MessageBoxes
{
public:
    QList<MsgAnswer> answers;
    // Buttons pressed in choose() boxes, by index; closed (-1) when empty.
    QList<int> chosen;
    QList<ShownBox> shown;
    int beeps = 0;

    MsgAnswer show(const QString &text, MsgButtons buttons, MsgIcon icon,
                   const QString &title = QString()) override
    {
        shown.append({text, buttons, icon, title, {}});
        if (!answers.isEmpty())
            return answers.takeFirst();
        if (buttons == MsgButtons::YesNoDefaultNo)
            return MsgAnswer::No; // its default button
        return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
    int choose(const QString &text, const QStringList &buttons, MsgIcon icon,
               const QString &title = QString()) override
    {
        shown.append({text, MsgButtons::Ok, icon, title, buttons});
        return chosen.isEmpty() ? -1 : chosen.takeFirst();
    }
    void beep() override { ++beeps; }
};

} // namespace qm::test
