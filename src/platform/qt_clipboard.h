#pragma once
// The system clipboard, plain text only.

#include "listing/list_window_port.h"

namespace qm {

class QtClipboard : public ClipboardPort
{
public:
    QString text() const override;
    void setText(const QString &text) override;
};

} // namespace qm
