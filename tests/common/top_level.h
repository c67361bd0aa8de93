#pragma once
// The visible top-level window of a type, as the end-to-end tests find the
// window the previous one opened.

#include <QApplication>
#include <QWidget>

namespace qm::test {

template <typename T>
T *topLevel()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    }
    return nullptr;
}

} // namespace qm::test
