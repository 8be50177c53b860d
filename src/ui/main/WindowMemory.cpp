/*
 * Carries one place_ record from Restore to Keep: Restore reads it from the settings and applies
 * it to the window, splitter and grid, and Keep brings it up to date and writes it back. A value
 * that cannot be read at closing, such as an invalid normal geometry, thus keeps what was restored
 * or last noted.
 */
#include "ui/main/WindowMemory.h"

#include "ui/grid/GroupedView.h"
#include <QGuiApplication>

#include <QHeaderView>
#include <QMainWindow>
#include <QScreen>
#include <QSplitter>
#include <algorithm>

namespace {

// Narrower, a column could no longer be found to be widened again.
constexpr int MinColumnWidth = 24;

}  // namespace

TWindowMemory::TWindowMemory(const TSettings& settings, QMainWindow& window, QSplitter& splitter,
                             TGroupedView& grid)
    : QObject(&window), settings_(settings), window_(window), splitter_(splitter), grid_(grid) {
    connect(&splitter_, &QSplitter::splitterMoved, this, [this] { NoteSplitter(); });
}

void TWindowMemory::Restore() {
    place_ = ReadWindowPlace(settings_);
    const TWindowRect& kept = place_.Normal;
    if (kept.Width > 0) {
        QScreen* screen = QGuiApplication::screenAt(QPoint(kept.Left, kept.Top));
        // No screen holds the kept corner when, say, a second monitor is gone; the primary screen
        // then takes the window.
        if (screen == nullptr)
            screen = QGuiApplication::primaryScreen();
        const QRect free = screen != nullptr ? screen->availableGeometry() : QRect();
        TWindowRect fitted = kept;
        if (free.isValid()) {
            const QSize minimum = window_.minimumSizeHint().expandedTo(window_.minimumSize());
            fitted = FitOnScreen(kept, {free.left(), free.top(), free.width(), free.height()},
                                 minimum.width(), minimum.height());
        }
        window_.setGeometry(fitted.Left, fitted.Top, fitted.Width, fitted.Height);
    }
    // Comes after setGeometry, so that leaving the maximised state has the restored rectangle to
    // return to.
    if (place_.Maximized)
        window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
    // Sizes kept for another number of panes are ignored.
    if (place_.Splitter.size() == static_cast<std::size_t>(splitter_.count()))
        splitter_.setSizes(QList<int>(place_.Splitter.begin(), place_.Splitter.end()));
    // The grid shares its width among the columns as they were shared.
    std::vector<int> widths = place_.Columns;
    // A kept width of 0 becomes 24, one of 80 stays 80.
    for (int& w : widths)
        w = std::max(MinColumnWidth, w);
    grid_.SetColumnShares(widths);
}

void TWindowMemory::NoteSplitter() {
    const QList<int> sizes = splitter_.sizes();
    // Sizes {600, 0} leave the former ones in place, {400, 200} replace them.
    if (std::all_of(sizes.begin(), sizes.end(), [](int s) { return s > 0; }))
        place_.Splitter.assign(sizes.begin(), sizes.end());
}

void TWindowMemory::Keep() {
    const QRect normal = window_.normalGeometry();
    if (normal.isValid())
        place_.Normal = {normal.left(), normal.top(), normal.width(), normal.height()};
    place_.Maximized = window_.isMaximized();
    NoteSplitter();
    place_.Columns.clear();
    const QHeaderView* header = grid_.header();
    for (int c = 0; c < header->count(); ++c)
        place_.Columns.push_back(header->sectionSize(c));
    WriteWindowPlace(settings_, place_);
}
