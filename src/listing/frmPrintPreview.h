#pragma once
// The print preview: the pages exactly as Print makes them, one at a time,
// zoomed to the whole page, to the page's width or in steps, with the page
// count (what is known of it while the pages are still being counted),
// Print, and the page setup that every later print of the run uses. Its
// pages come from PreviewPages, which lays each out as it is looked at.

#include "printing/preview_pages.h"
#include "shell/layout_table.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;

namespace qm {

// What the preview asks of the list window: the pages as Print would make
// them now, the print, and the page setup (true when it chose something,
// and the pages are made again).
struct PrintPreviewLink
{
    std::function<std::unique_ptr<PreviewPages>()> pages;
    std::function<void()> print;
    std::function<bool()> pageSetup;
};

// The page shown, drawn in the middle of the preview's scroll area.
class PageCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit PageCanvas(QWidget *parent = nullptr);
    // The page's picture; its device pixel ratio gives its size on screen.
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    // The grey border around the page, in pixels.
    static constexpr int kBorder = 10;

signals:
    // After a paint that showed the page (the preview counts on from then).
    void painted();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};

class frmPrintPreview : public QDialog
{
    Q_OBJECT
public:
    frmPrintPreview(PrintPreviewLink link, std::unique_ptr<PreviewPages> pages, QWidget *parent = nullptr);
    ~frmPrintPreview() override;

    static const WindowLayout &windowLayout();
    // The window's client size for a display class, in twips.
    static QSize clientTwipsFor(DisplayClass displayClass);

    // How the page is zoomed: to the whole page, to its width, or by a
    // percentage of its size on paper.
    enum class ZoomMode { WholePage, PageWidth, Percent };
    ZoomMode zoomMode() const { return m_zoomMode; }
    // The page's size on screen against its size on paper (1 is 100 %).
    double zoomFactor() const;

    int currentPage() const { return m_page; }
    void showPage(int page);
    PreviewPages &pages() { return *m_pages; }

    // The navigation along the top.
    QPushButton *cmdFirstPage = nullptr;
    QPushButton *cmdPreviousPage = nullptr;
    QSpinBox *PageNumber = nullptr;
    QPushButton *cmdNextPage = nullptr;
    QPushButton *cmdLastPage = nullptr;
    QPushButton *cmdZoomOut = nullptr;
    QComboBox *ZoomBox = nullptr;
    QPushButton *cmdZoomIn = nullptr;
    // The page.
    QScrollArea *PageView = nullptr;
    PageCanvas *PageCanvas1 = nullptr;
    // The count and the commands along the bottom.
    QLabel *lblPageCount = nullptr;
    QPushButton *cmdPageSetup = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void connectHandlers();
    // Draws the shown page at the zoom and shows it.
    void render();
    void updateControls();
    void countStep();
    void startCounting();
    void zoomChosen();
    void zoomStep(int direction);
    void pageSetup();
    // The page's size in screen pixels at 100 %.
    QSizeF paperPixels() const;

    PrintPreviewLink m_link;
    std::unique_ptr<PreviewPages> m_pages;
    QTimer *m_counter = nullptr;
    int m_page = 1;
    ZoomMode m_zoomMode = ZoomMode::WholePage;
    double m_percent = 100;
    bool m_countingStarted = false;
};

} // namespace qm
