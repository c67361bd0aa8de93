#pragma once
// Every control is a member with the designed name and the same objectName:
// layouts, tests and status texts find it by that name.
//   Command1 = createNamed<QPushButton>(this, "Command1", str(sid::Ok));
// The arguments go to the control's constructor before its parent.

#include <QLatin1String>
#include <QObject>
#include <utility>

namespace qm {

template <typename T, typename Parent, typename... Args>
T *createNamed(Parent *parent, const char *name, Args &&...args)
{
    T *control = new T(std::forward<Args>(args)..., parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

// Names an object Qt has made itself (a menu, an action, a separator).
template <typename T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace qm
