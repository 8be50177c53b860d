// The yardstick of the start-time script: the least a Qt main window like the
// editor's costs to appear on this machine (a menu bar and a tree view, the
// same title), started the same way as the editor.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTreeView>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Marovane"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("E&xit"), &window, &QWidget::close);
    window.setCentralWidget(new QTreeView(&window));
    window.show();
    return QApplication::exec();
}
