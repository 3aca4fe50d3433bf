// The print preview window: the pages of one queued file as the printer will print them.
#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "platform/drivers/printer_drivers.h"
#include "platform/printing/device_context.h"
#include "preview/file_watch.h"
#include "preview/page_counter.h"
#include "preview/page_geometry.h"
#include "preview/page_navigation.h"
#include "preview/preview_keys.h"
#include "preview/zoom.h"
#include "queue/file_queue.h"
#include "settings/listing_settings.h"

class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QPainter;
class QPushButton;
class QScrollArea;
class QSpinBox;
class PageView;

/// The printer whose pages the preview shows.
struct PreviewPrinter {
    platform::DeviceNames names;
    std::optional<platform::DeviceMode> mode;
    /// No printer is set up: these are the PDF printer's pages, which the preview says.
    bool pdfFallback = false;
};

/// What the preview window uses from the program. Each has a default but `print`.
struct PreviewServices {
    /// The printer's device context that the pages are measured on; nothing is printed on it.
    std::function<std::unique_ptr<platform::DeviceContext>(const platform::DeviceNames&,
                                                           const platform::DeviceMode*)>
        createPrinterContext;
    /// The device a page is drawn on: a page of `page` on `painter`, device units at `scale`
    /// pixels, the printable area's top left at `origin`.
    std::function<std::unique_ptr<platform::DeviceContext>(
        QPainter& painter, const PageGeometry& page, double scale, QPointF origin)>
        createScreenDC;
    /// Print in the preview: prints the file shown. Required.
    std::function<void(const QueueEntry& file)> print;

    /// Fills every service left empty with the platform's own.
    void fillDefaults();
};

/// Shows the pages of one file laid out by the print run's own steps on the printer's page,
/// one page at a time, drawn on demand: only the page shown is drawn, and the page count is
/// found on a thread of its own. Page Up/Down, Home and End move between pages, +, - and
/// Ctrl+wheel zoom, 0, 1 and 2 choose fit page, 100% and fit width, Esc closes. A file that
/// cannot be read, goes away or changes is reported in the window.
class PreviewWindow : public QWidget {
  public:
    explicit PreviewWindow(PreviewServices services, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    /// Shows `file` from its first page, laid out with `settings` for `printer`.
    void showFile(const QueueEntry& file, const ListingSettings& settings,
                  const PreviewPrinter& printer);
    /// Lays the file out again with new settings or a new printer, on the same page.
    void setSource(const ListingSettings& settings, const PreviewPrinter& printer);
    /// While the program prints, Print is greyed.
    void setPrinting(bool printing);

    /// Carries out `action` as its key or button does. True when something changed.
    bool perform(PreviewAction action);
    /// Shows page `page` (1-based), as typing it in the page box does. True when it changed.
    bool showPage(int page);

    const QueueEntry& file() const { return m_file; }
    const PageNavigation& navigation() const { return m_navigation; }
    const Zoom& zoom() const { return m_zoom; }
    /// The measured page, when the printer could be used.
    const std::optional<PageGeometry>& page() const { return m_page; }
    /// The page shown, as drawn; null when none is shown.
    const QImage& pageImage() const;
    /// Screen pixels per device unit of the page shown.
    double pageScale() const { return m_scale; }
    /// What the window says about the printer and the file; empty when all is well.
    QString notice() const;
    QString pageLabel() const;
    QPushButton* printButton() const { return m_print; }
    /// True while the page count is being found.
    bool counting() const { return m_counting; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void createControls();
    void createShortcuts();
    /// Measures the printer's page; false (and says why) when the printer cannot be used.
    bool measure();
    /// Starts finding the page count of the file as it is now.
    void startCount();
    void countDone(const LayoutOutcome& outcome);
    /// Draws the page shown at the current zoom.
    void render();
    /// Draws the page shown once the events now waiting are handled (after a resize).
    void scheduleRender();
    ZoomFrame zoomFrame() const;
    /// Asks to hear of changes to the file (again, once it was replaced or came back).
    void watchFile();
    void showUnreadable(const QString& reason);
    void updateControls();

    PreviewServices m_services;
    QueueEntry m_file;
    ListingSettings m_settings;
    PreviewPrinter m_printer;
    std::optional<PageGeometry> m_page;
    PageNavigation m_navigation;
    Zoom m_zoom;
    FileWatch m_watch;
    PageCounter m_counter;
    unsigned m_generation = 0;  // tells a finished count from one that was given up
    bool m_counting = false;
    bool m_printing = false;
    bool m_unreadable = false;
    bool m_renderPending = false;
    bool m_updatingControls = false;
    double m_scale = 0;
    QString m_printerNote;
    QString m_fileNote;

    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_countLabel = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_noticeLabel = nullptr;
    QScrollArea* m_scroll = nullptr;
    PageView* m_view = nullptr;
    QFileSystemWatcher* m_fileWatcher = nullptr;
};
