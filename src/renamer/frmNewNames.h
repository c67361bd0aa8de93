#pragma once
// The preview of the new names: a window beside the rename window with a
// table of every selection entry, in numbering order, and what RENAME would
// call it; rows that would fail say why. The rename window keeps it up to
// date as its fields, options and selection change.

#include "renamer/new_names_model.h"
#include "renamer/rename_window_services.h"
#include "shell/layout_table.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;

namespace qm {

class frmNewNames : public QWidget
{
    Q_OBJECT
public:
    // dates: where the pictures' dates taken come from; none reads none.
    explicit frmNewNames(OptionalDirectoryProbe probe, DateTakenCache *dates = nullptr, QWidget *parent = nullptr);
    ~frmNewNames() override;

    static const WindowLayout &windowLayout();
    // The window's client size for a display class, in twips.
    static QSize clientTwipsFor(DisplayClass displayClass);

    void setSelection(const SelectionList &selection, const RenameSettings &settings);
    void setSettings(const RenameSettings &settings);

    NewNamesModel *model() const { return m_model; }

    QLabel *lblSummary = nullptr;
    QTableView *tblNames = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateSummary();

    NewNamesModel *m_model = nullptr;
};

} // namespace qm
