#pragma once
// The application-wide pointer as a Qt override cursor.

#include "shell/mouse_pointer.h"

#include <Qt>
#include <optional>

namespace qm {

class QtMousePointer : public MousePointer
{
public:
    ~QtMousePointer() override;
    void saveCurrent() override;
    void setWait() override;
    void restore() override;

    // The override shape recorded by saveCurrent(); empty when none was set,
    // so that each widget shows its own pointer.
    std::optional<Qt::CursorShape> savedShape() const { return m_saved; }

private:
    // This adapter keeps at most one override cursor of its own on the stack.
    void show(Qt::CursorShape shape);
    void drop();

    std::optional<Qt::CursorShape> m_saved;
    bool m_overriding = false;
};

} // namespace qm
