#pragma once
// The page setup of the print preview: the paper and its orientation, which
// every later print of the run uses, and the margins of the list's text on
// it (one inch on every side until chosen otherwise). The printer adapter
// shows it with the papers its printer takes.

#include "printing/print_ports.h"
#include "shell/layout_table.h"

#include <QDialog>
#include <QList>
#include <QPageSize>

#include <optional>

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qm {

// A paper, its orientation and the margins on it (twips from the edges of
// the paper as it lies).
struct PageChoice
{
    QPageSize paper;
    bool landscape = false;
    PageMargins margins;
};

class frmPageSetup : public QDialog
{
    Q_OBJECT
public:
    // `papers` are those to choose from; the current one is added when it
    // is not among them.
    frmPageSetup(const QList<QPageSize> &papers, const PageChoice &current, QWidget *parent = nullptr);

    static const WindowLayout &windowLayout();
    // Shown modally: what was chosen, or nothing when cancelled.
    static std::optional<PageChoice> choose(const QList<QPageSize> &papers, const PageChoice &current, QWidget *parent);

    PageChoice choice() const;
    // Whether the margins show in millimetres (else in inches), as the
    // locale measures.
    bool metric() const { return m_metric; }

    QGroupBox *fraPaper = nullptr;
    QLabel *lblPaperSize = nullptr;
    QComboBox *cboPaperSize = nullptr;
    QGroupBox *fraOrientation = nullptr;
    QRadioButton *optPortrait = nullptr;
    QRadioButton *optLandscape = nullptr;
    QGroupBox *fraMargins = nullptr;
    QLabel *lblLeft = nullptr;
    QDoubleSpinBox *spnLeft = nullptr;
    QLabel *lblRight = nullptr;
    QDoubleSpinBox *spnRight = nullptr;
    QLabel *lblTop = nullptr;
    QDoubleSpinBox *spnTop = nullptr;
    QLabel *lblBottom = nullptr;
    QDoubleSpinBox *spnBottom = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    // The margins can at most fill the paper as it lies.
    void limitMargins();
    double toShown(int twips) const;
    int toTwips(double shown) const;

    QList<QPageSize> m_papers;
    bool m_metric = true;
};

} // namespace qm
